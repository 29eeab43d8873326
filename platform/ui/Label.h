#pragma once
// A view that shows a text in one font and colour, on one line or several.
#include <memory>
#include <string>

#include "ui/Font.h"
#include "ui/MainThread.h"
#include "ui/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right };

// Attributes laid over a label's whole text (the part of attributed text the screens use).
struct TextAttributes {
  // 0: none; 1: one line through the middle of the text (a price that no longer holds).
  int strikethroughStyle = 0;
  bool operator==(const TextAttributes&) const = default;
};

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);
  ~Label() override;

  std::string className() const override { return "Label"; }

  const std::string& text() const { return text_; }
  // Plain text: any attributes of an earlier attributed text go.
  void setText(std::string text) {
    UI_CHECK_MAIN_THREAD();
    text_ = std::move(text);
    attributes_ = {};
  }
  // The text with attributes over all of it; text() answers the plain text.
  void setAttributedText(std::string text, const TextAttributes& attributes) {
    UI_CHECK_MAIN_THREAD();
    text_ = std::move(text);
    attributes_ = attributes;
  }
  const TextAttributes& textAttributes() const { return attributes_; }
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  // 0 means any number of lines.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n) { numberOfLines_ = n; }
  // The width at which sizeThatFits wraps a multi-line label when the proposed width is 0.
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

  // The size of the text alone, on one line for a one-line label.
  Size intrinsicContentSize() const;
  // A multi-line label wraps within the proposed width (its own width when 0).
  Size sizeThatFits(Size size) const override;
  void drawContent(cairo_t* cr) const override;

 private:
  std::string text_;
  TextAttributes attributes_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  int numberOfLines_ = 1;
  double preferredMaxLayoutWidth_ = 0;
  // The text laid out as last drawn, kept while what it was made of stays: shaping the text
  // again on every frame of an animation cost more than drawing the rest of the frame.
  struct DrawnLayout;
  mutable std::unique_ptr<DrawnLayout> drawn_;
};

}  // namespace ui
