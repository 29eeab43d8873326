/*
 * Sends fake pointer and key events through the XTest extension to the X display that GDK opened.
 * Each call flushes, so the events leave at once instead of waiting in Xlib's buffer.
 */
#include "sandbox/demo/XInput.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace demo {
namespace {

Display* display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

}  // namespace

void clickOnScreen(int x, int y) {
  Display* d = display();
  // Screen -1 means the pointer's current screen.
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

void typeOnKeyboard(const std::string& text) {
  Display* d = display();
  for (char c : text) {
    // Each byte is used as a keysym, which for ASCII matches its character code.
    KeyCode code = XKeysymToKeycode(d, static_cast<KeySym>(static_cast<unsigned char>(c)));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
  }
  XFlush(d);
}

}  // namespace demo
