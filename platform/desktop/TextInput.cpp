/*
 * Routes GTK key events and input-method text to the ui text field being edited. The constructor
 * hooks the window's key signals and the input-method context's "commit" signal. Each key press
 * finds the editing field again, moves the context's focus and cursor area to follow it, and lets
 * the input method filter the key before Backspace and Return are handled directly. focused_
 * records whether the context is focused in, and key releases are filtered only while it is.
 */
#include "desktop/TextInput.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "ui/Application.h"
#include "ui/TextField.h"

namespace desktop {

TextInput::TextInput(GtkWidget* window) : window_(window), im_(gtk_im_multicontext_new()) {
  // The commit handler looks up the editing field again at commit time instead of reusing the
  // field found at the key press.
  g_signal_connect(im_, "commit", G_CALLBACK(+[](GtkIMContext*, gchar* text, gpointer self) {
                     static_cast<TextInput*>(self)->commit(text);
                   }),
                   this);
  // The input method needs the window's GdkWindow, which exists only once the widget is realized.
  g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     gtk_im_context_set_client_window(static_cast<TextInput*>(self)->im_, gtk_widget_get_window(w));
                   }),
                   this);
  // Covers a window that was already realized before this object was built, when "realize" will
  // not fire again.
  if (gtk_widget_get_realized(window_)) gtk_im_context_set_client_window(im_, gtk_widget_get_window(window_));
  // Connected handlers run before the window passes the key to its focus widget.
  g_signal_connect(window_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer self) -> gboolean {
                     return static_cast<TextInput*>(self)->keyPress(e);
                   }),
                   this);
  g_signal_connect(window_, "key-release-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer self) -> gboolean {
                     return static_cast<TextInput*>(self)->keyRelease(e);
                   }),
                   this);
}

TextInput::~TextInput() {
  // Disconnects every handler that carries this as data before the context is released, so no
  // signal reaches a destroyed TextInput.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(im_, this);
  gtk_im_context_set_client_window(im_, nullptr);
  g_object_unref(im_);
}

std::shared_ptr<ui::TextField> TextInput::editingField() {
  auto& app = ui::Application::shared();
  auto windows = app.windows();
  auto overlays = app.overlayWindows();
  windows.insert(windows.end(), overlays.begin(), overlays.end());
  // Overlay windows are appended after the ordinary windows and the walk runs backwards, so
  // overlays are checked first. With windows [A, B] and overlays [O], the order is O, B, A. A
  // visible window whose first responder is not a text field does not end the search.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->isHidden()) continue;
    if (auto field = std::dynamic_pointer_cast<ui::TextField>((*it)->firstResponder())) return field;
  }
  return nullptr;
}

bool TextInput::keyboardIsOurs() const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  // A missing focus widget counts as ours; only a focused WebKitWebView, matched by its type name,
  // takes the keyboard away from the fields.
  return !focus || !g_type_is_a(G_OBJECT_TYPE(focus), g_type_from_name("WebKitWebView"));
}

void TextInput::followField(const std::shared_ptr<ui::TextField>& field) {
  // The context is focused in or out only when the state changes. Losing the field also resets it,
  // which drops any unfinished composition.
  if (field && !focused_) {
    gtk_im_context_focus_in(im_);
    focused_ = true;
  } else if (!field && focused_) {
    gtk_im_context_focus_out(im_);
    gtk_im_context_reset(im_);
    focused_ = false;
  }
  if (!field) return;
  // The input method's candidate window opens beside the field.
  ui::Rect r = field->convertRectToView(field->bounds(), nullptr);
  if (auto window = field->window()) r = r.offsetBy(window->frame().x(), window->frame().y());
  GdkRectangle area{static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height())};
  gtk_im_context_set_cursor_location(im_, &area);
}

bool TextInput::keyPress(GdkEventKey* event) {
  auto field = keyboardIsOurs() ? editingField() : nullptr;
  followField(field);
  // Returning false lets GTK pass the key on to its focus widget, such as an embedded web view.
  if (!field) return false;
  // The input method sees the key first, so a composition in progress consumes Backspace and
  // Return before the field does.
  if (gtk_im_context_filter_keypress(im_, event)) return true;
  switch (event->keyval) {
    case GDK_KEY_BackSpace:
      field->deleteBackward();
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      field->returnKey();
      return true;
    // Any other key is left to GTK.
    default:
      return false;
  }
}

bool TextInput::keyRelease(GdkEventKey* event) {
  // Without focus the context has no key press of its own to pair the release with.
  if (!focused_) return false;
  return gtk_im_context_filter_keypress(im_, event);
}

void TextInput::commit(const char* text) {
  // Text committed while no field is editing is dropped.
  if (auto field = editingField()) field->insertText(text);
}

}  // namespace desktop
