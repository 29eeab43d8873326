#include "DesktopTestSupport.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "ui/Window.h"

namespace desktoptest {
namespace {

Display* xDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

}  // namespace

void DesktopTest::SetUp() {
  web::setBackend(web::Backend::WebKit);
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 360, 480));
  presenter = std::make_unique<desktop::Presenter>();
  ASSERT_TRUE(waitFor([&] { return gtk_widget_get_mapped(presenter->window()); })) << "the presenter's window is mapped";
  // The keyboard goes to this test's window, whatever an earlier program left focused.
  XSetInputFocus(xDisplay(), GDK_WINDOW_XID(gtk_widget_get_window(presenter->window())), RevertToParent,
                 CurrentTime);
  ASSERT_TRUE(waitFor([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(presenter->window())); }))
      << "the presenter's window has the keyboard focus";
}

void DesktopTest::TearDown() {
  for (auto& window : windows) window->setHidden(true);
  windows.clear();
  presenter.reset();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool DesktopTest::waitFor(const std::function<bool()>& pred) { return desktop::MainLoop::runUntil(pred, 20); }

void DesktopTest::settle() {
  presenter->update();
  // A round trip answers once the X server has handled every request sent before it (the
  // window's own changes, the fake input), and by then the events that came of them are queued
  // on this connection; the main context then handles them, and the work they post, until
  // nothing is left.
  XSync(xDisplay(), False);
  ASSERT_TRUE(waitFor([] { return !g_main_context_pending(nullptr); })) << "the main loop ran dry";
}

std::shared_ptr<ui::Window> DesktopTest::showWindow(double level) {
  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setWindowLevel(level);
  window->makeKeyAndVisible();
  windows.push_back(window);
  return window;
}

void DesktopTest::click(double x, double y) {
  ASSERT_NO_FATAL_FAILURE(settle());
  int originX = 0, originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(presenter->window()), &originX, &originY);
  Display* display = xDisplay();
  XTestFakeMotionEvent(display, -1, originX + static_cast<int>(x), originY + static_cast<int>(y), CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  ASSERT_NO_FATAL_FAILURE(settle());
}

void DesktopTest::pressKey(unsigned keysym) {
  Display* display = xDisplay();
  KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
  ASSERT_NO_FATAL_FAILURE(settle());
}

void DesktopTest::typeText(const std::string& asciiText) {
  for (char c : asciiText) ASSERT_NO_FATAL_FAILURE(pressKey(static_cast<unsigned char>(c))) << "typing " << c;
}

}  // namespace desktoptest
