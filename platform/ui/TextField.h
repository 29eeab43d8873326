#pragma once
// A one-line editable text. Keyboard input (insertText, deleteBackward, the return key) asks
// the delegate first, with the range and replacement counted in UTF-16 units as the phone
// does; changes made by code (setText) do not ask.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace ui {

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Join, Next, Route, Search, Send, Done, Continue };
// When the clear button or the left view shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // textField:shouldChangeCharactersInRange:replacementString:
  virtual bool textField(TextField&, TextRange /*range*/, const std::string& /*replacement*/) { return true; }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control {
 public:
  TextField();
  explicit TextField(const Rect& frame);

  std::string className() const override { return "TextField"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
  // Placeholder colour; unset draws it in a light grey.
  const std::optional<Color>& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(std::optional<Color> c) { placeholderColor_ = std::move(c); }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s) { borderStyle_ = s; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool s) { secure_ = s; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; }
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> v);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m; }

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

  bool isEditing() const { return editing_; }
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  // Begins editing (asks the delegate); needs the field to be in a window.
  bool becomeFirstResponder() override;
  // Ends editing (asks the delegate unless forced by endEditing(true)).
  bool resignFirstResponder() override;

  // --- the keyboard. Each edit replaces the selection, which is the caret at the end of the
  // text; it goes through the delegate and answers whether the text changed.
  bool insertText(const std::string& text);
  bool deleteBackward();
  // The return key: asks the delegate's shouldChange with "\n" (a refusal ends there), then
  // textFieldShouldReturn; sends EditingDidEndOnExit. A one-line field never takes a line break.
  void returnKey();
  // The clear button: asks textFieldShouldClear, then empties the text.
  bool clearButtonTapped();

  // Whether the clear button / left view shows in the current editing state.
  bool isClearButtonVisible() const;
  bool isLeftViewVisible() const;

  Rect textRect() const;         // where the text is drawn
  Rect clearButtonRect() const;  // where the clear button is (empty when it does not show)

  void layoutSubviews() override;
  void drawContent(cairo_t* cr) const override;
  void touchesEnded(const Touches& touches) override;

 protected:
  bool resignFirstResponderForced() override;

 private:
  bool replace(TextRange range, const std::string& replacement);
  bool modeShows(TextFieldViewMode mode) const;

  std::string text_;
  std::string placeholder_;
  std::optional<Color> placeholderColor_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  bool secure_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace ui
