/*
 * Measures a label's text and draws it with Pango and cairo. Sizing asks the thread's current
 * TextMeasurer. Drawing keeps the shaped layout in a DrawnLayout and builds a new one only when
 * the label, its width or the drawing thread has changed. The layout is then centred vertically in
 * the bounds.
 */
#include "ui/Label.h"

#include <algorithm>
#include <thread>

#include "ui/TextLayout.h"
#include "ui/TextMeasurer.h"

namespace ui {

// Keeps the inputs a layout was shaped from, next to the layout and its pixel height.
struct Label::DrawnLayout {
  std::string text;
  Font font;
  double width = 0;
  int lines = 0;
  TextAlignment alignment = TextAlignment::Left;
  TextAttributes attributes;
  std::thread::id thread;  // layouts belong to their thread's text context
  LayoutPtr layout;
  int height = 0;

  // The layout is reused only if every input matches the label's current state and the width being
  // drawn. A change to any of them, or a draw from another thread, makes drawContent shape the
  // text again.
  bool fits(const Label& label, double w) const {
    return text == label.text_ && font == label.font_ && width == w && lines == label.numberOfLines_ &&
           alignment == label.alignment_ && attributes == label.attributes_ && thread == std::this_thread::get_id();
  }
};

Label::~Label() = default;

Label::Label() {
  setOpaque(false);
  setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame) : View(frame) {
  setOpaque(false);
  setUserInteractionEnabled(false);
}

Size Label::intrinsicContentSize() const {
  if (text_.empty()) return {};
  // A one-line label is measured without a width limit (0). A multi-line label wraps at
  // preferredMaxLayoutWidth_.
  double width = numberOfLines_ == 1 ? 0 : preferredMaxLayoutWidth_;
  return TextMeasurer::current()->measure(text_, font_, width, numberOfLines_);
}

Size Label::sizeThatFits(Size size) const {
  if (text_.empty()) return {};
  if (numberOfLines_ == 1) return TextMeasurer::current()->measure(text_, font_, 0, 1);
  // A proposed width of 0 or less falls back to preferredMaxLayoutWidth_.
  double width = size.width > 0 ? size.width : preferredMaxLayoutWidth_;
  return TextMeasurer::current()->measure(text_, font_, width, numberOfLines_);
}

void Label::drawContent(cairo_t* cr) const {
  if (text_.empty()) return;
  const Rect& b = bounds();
  if (!drawn_ || !drawn_->fits(*this, b.width())) {
    LayoutPtr layout = makeTextLayout(text_, font_, b.width(), numberOfLines_);
    setLayoutAlignment(layout.get(), alignment_);
    // Any nonzero style draws a single strikethrough over the whole text. The list is unreferenced
    // after it is set because the layout keeps its own reference.
    if (attributes_.strikethroughStyle != 0) {
      PangoAttrList* list = pango_attr_list_new();
      pango_attr_list_insert(list, pango_attr_strikethrough_new(TRUE));
      pango_layout_set_attributes(layout.get(), list);
      pango_attr_list_unref(list);
    }
    // Only the height is kept; the vertical centring in the next lines needs nothing else.
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    drawn_ = std::make_unique<DrawnLayout>(DrawnLayout{text_, font_, b.width(), numberOfLines_, alignment_, attributes_,
                                                       std::this_thread::get_id(), std::move(layout), h});
  }
  // Centred vertically, as a label shows its text; taller text starts at the top.
  double y = b.minY() + std::max(0.0, (b.height() - drawn_->height) / 2);
  cairo_set_source_rgba(cr, textColor_.red(), textColor_.green(), textColor_.blue(), textColor_.alpha());
  // The move sets the layout's top-left corner. With a bounds height of 44 and a text height of
  // 20, y is minY + 12.
  cairo_move_to(cr, b.minX(), y);
  pango_cairo_show_layout(cr, drawn_->layout.get());
}

}  // namespace ui
