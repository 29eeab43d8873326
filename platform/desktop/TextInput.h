#pragma once
// Keyboard and input-method text for the text field being edited. Keys reach the field only
// while no embedded web page has the keyboard; typed and composed text (GtkIMContext, so an
// input method can enter Chinese) goes through the field, which asks its delegate.
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkIMContext GtkIMContext;
typedef struct _GdkEventKey GdkEventKey;

namespace ui {
class TextField;
}

namespace desktop {

class TextInput {
 public:
  explicit TextInput(GtkWidget* window);
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The text field that is first responder in the frontmost window that has one, or null.
  static std::shared_ptr<ui::TextField> editingField();

  // Answers whether the key went to a field.
  bool keyPress(GdkEventKey* event);
  bool keyRelease(GdkEventKey* event);
  void commit(const char* text);

 private:
  bool keyboardIsOurs() const;
  void followField(const std::shared_ptr<ui::TextField>& field);

  GtkWidget* window_;
  GtkIMContext* im_;
  bool focused_ = false;
};

}  // namespace desktop
