/*
 * Draws and edits a one-line text field. Every keyboard edit goes through replace, which asks the
 * delegate, rewrites text_ by a UTF-16 range and sends EditingChanged; setText skips both the
 * delegate and the event. editing_ is set by becomeFirstResponder and cleared by either resign
 * path, and modeShows turns it into the visibility of the clear button and the left view. textRect
 * and clearButtonRect divide the bounds, and drawContent and touchesEnded use the same rects, so a
 * tap lands where the button is drawn.
 */
#include "ui/TextField.h"

#include <algorithm>

#include <foundation/Text.h>

#include "ui/MainThread.h"
#include "ui/TextLayout.h"

namespace ui {

namespace {
constexpr double kClearButtonWidth = 28;
constexpr double kClearGlyph = 16;
constexpr double kBorderPadding = 7;
const Color kPlaceholderGrey = Color::gray(0.78);
}  // namespace

TextField::TextField() { setOpaque(false); }

TextField::TextField(const Rect& frame) : Control(frame) { setOpaque(false); }

void TextField::setText(std::string text) {
  UI_CHECK_MAIN_THREAD();
  text_ = std::move(text);
  setNeedsLayout();
}

// The old left view is removed only while it is still our subview, so a view that was moved into
// another parent stays there.
void TextField::setLeftView(std::shared_ptr<View> v) {
  if (leftView_ && leftView_->superview().get() == this) leftView_->removeFromSuperview();
  leftView_ = std::move(v);
  if (leftView_) addSubview(leftView_);
  setNeedsLayout();
}

// Already editing answers true without asking the delegate again. The delegate's veto comes before
// Control takes first responder, and editing_ is set before DidBegin so the delegate already sees
// isEditing() as true.
bool TextField::becomeFirstResponder() {
  if (editing_) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  auto d = delegate();
  if (d && !d->textFieldShouldBeginEditing(*this)) return false;
  if (!Control::becomeFirstResponder()) return false;
  editing_ = true;
  setNeedsLayout();
  if (d) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidBegin);
  return true;
}

// When not editing, this is Control's plain resign. Otherwise the delegate may refuse, which keeps
// the field editing.
bool TextField::resignFirstResponder() {
  if (!editing_) return Control::resignFirstResponder();
  if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
  return resignFirstResponderForced();
}

// The forced path skips textFieldShouldEndEditing. editing_ is cleared before DidEnd and
// EditingDidEnd are sent.
bool TextField::resignFirstResponderForced() {
  if (!editing_) return Control::resignFirstResponder();
  editing_ = false;
  Control::resignFirstResponder();
  setNeedsLayout();
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  return true;
}

// location and length count UTF-16 units. A refusal leaves text_ unchanged and sends no event.
bool TextField::replace(TextRange range, const std::string& replacement) {
  if (auto d = delegate(); d && !d->textField(*this, range, replacement)) return false;
  text_ = foundation::utf16Replace(text_, range.location, range.length, replacement);
  setNeedsLayout();
  sendActionsForControlEvents(ControlEventEditingChanged);
  return true;
}

// A lone "\n" takes the return-key path and answers false, since the text did not change. Other
// breaks are stripped: "a\nb" appends "ab", and "\r\n" becomes empty and returns false without
// asking the delegate.
bool TextField::insertText(const std::string& text) {
  if (text == "\n") {
    returnKey();
    return false;
  }
  std::string oneLine = text;
  std::erase_if(oneLine, [](char c) { return c == '\n' || c == '\r'; });
  if (oneLine.empty()) return false;
  return replace({foundation::utf16Length(text_), 0}, oneLine);
}

bool TextField::deleteBackward() {
  const std::size_t length = foundation::utf16Length(text_);
  if (length == 0) return false;
  // A character outside the basic plane is two units and goes as one.
  std::size_t n = 1;
  // For example, "a" followed by U+1F600 is 3 units. The last unit, 0xDE00, follows 0xD83D, so n
  // is 2 and the range is {1, 2}.
  char16_t last = foundation::utf16At(text_, length - 1);
  if (length >= 2 && last >= 0xDC00 && last <= 0xDFFF) {
    char16_t before = foundation::utf16At(text_, length - 2);
    if (before >= 0xD800 && before <= 0xDBFF) n = 2;
  }
  return replace({length - n, n}, "");
}

void TextField::returnKey() {
  auto d = delegate();
  if (d && !d->textField(*this, {foundation::utf16Length(text_), 0}, "\n")) return;
  // The delegate is read again because the first callback may have replaced or released it.
  d = delegate();
  if (d && !d->textFieldShouldReturn(*this)) return;
  sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

bool TextField::clearButtonTapped() {
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
  // Empty text still counts as cleared, but no EditingChanged is sent because nothing changed.
  if (text_.empty()) return true;
  text_.clear();
  setNeedsLayout();
  sendActionsForControlEvents(ControlEventEditingChanged);
  return true;
}

bool TextField::modeShows(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::Always: return true;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
  }
  return false;
}

// Whatever the mode, an empty field never shows the clear button.
bool TextField::isClearButtonVisible() const { return !text_.empty() && modeShows(clearButtonMode_); }

bool TextField::isLeftViewVisible() const { return leftView_ && modeShows(leftViewMode_); }

Rect TextField::clearButtonRect() const {
  if (!isClearButtonVisible()) return Rect();
  const Rect& b = bounds();
  // For bounds 200 wide at x 0, the button is x 172, width 28, full height.
  return Rect(b.maxX() - kClearButtonWidth, b.minY(), kClearButtonWidth, b.height());
}

Rect TextField::textRect() const {
  Rect r = bounds();
  double pad = borderStyle_ == TextBorderStyle::None ? 0 : kBorderPadding;
  // A visible left view ends the inset at its frame's maxX, so no border padding is added beside
  // it.
  double left = isLeftViewVisible() ? leftView_->frame().maxX() : pad;
  double right = isClearButtonVisible() ? kClearButtonWidth : pad;
  // For example, with bounds 200x30, a border, no left view and the clear button showing: left 7,
  // right 28, width 165. The width is clamped at 0.
  return Rect(r.minX() + left, r.minY(), std::max(0.0, r.width() - left - right), r.height());
}

// The left view keeps its own size. It is pinned to the left edge and centred vertically, and
// hidden rather than removed when its mode hides it.
void TextField::layoutSubviews() {
  if (!leftView_) return;
  leftView_->setHidden(!isLeftViewVisible());
  Rect f = leftView_->frame();
  leftView_->setFrame(Rect(bounds().minX(), bounds().minY() + (bounds().height() - f.height()) / 2, f.width(), f.height()));
}

void TextField::drawContent(cairo_t* cr) const {
  const Rect b = bounds();
  if (borderStyle_ != TextBorderStyle::None) {
    cairo_set_source_rgba(cr, 0.75, 0.75, 0.75, 1);
    cairo_set_line_width(cr, 1);
    // The 0.5 offset centres the 1-point stroke on pixel rows, so the line stays crisp.
    cairo_rectangle(cr, b.minX() + 0.5, b.minY() + 0.5, b.width() - 1, b.height() - 1);
    cairo_stroke(cr);
  }
  const Rect tr = textRect();
  const bool showPlaceholder = text_.empty();
  std::string shown = showPlaceholder ? placeholder_ : text_;
  // One bullet per UTF-16 unit, so a surrogate pair shows as two bullets.
  if (!showPlaceholder && secure_) {
    shown.clear();
    for (std::size_t i = 0, n = foundation::utf16Length(text_); i < n; ++i) shown += "\u2022";
  }
  // Laid out at the text rect's width and cut to one line with an ellipsis. A width of 0 turns
  // wrapping off.
  LayoutPtr layout = makeTextLayout(shown, font_, tr.width(), 1);
  setLayoutAlignment(layout.get(), alignment_);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout.get(), &w, &h);
  const double y = tr.minY() + (tr.height() - h) / 2;
  cairo_save(cr);
  // The clip keeps both the text and the caret out of the clear button's area.
  cairo_rectangle(cr, tr.minX(), tr.minY(), tr.width(), tr.height());
  cairo_clip(cr);
  if (!shown.empty()) {
    const Color c = showPlaceholder ? placeholderColor_.value_or(kPlaceholderGrey) : textColor_;
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
    cairo_move_to(cr, tr.minX(), y);
    pango_cairo_show_layout(cr, layout.get());
  }
  if (editing_) {
    // The caret after the text (at the start over a placeholder).
    double x = tr.minX() + (showPlaceholder ? 0 : std::min<double>(w, tr.width() - 1)) + 0.5;
    // The caret is 2 points wide and one font line tall, centred on the text rect. Its x is
    // clamped to width - 1 so it stays inside the clip.
    const double lh = font_.lineHeight();
    cairo_set_source_rgba(cr, 0, 0.48, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, tr.midY() - lh / 2);
    cairo_line_to(cr, x, tr.midY() + lh / 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Drawn after cairo_restore, so the text clip does not cut the button. The cross arms reach 0.4
  // r, which is 3.2 for r = 8.
  if (isClearButtonVisible()) {
    const Rect cb = clearButtonRect();
    const double cx = cb.midX(), cy = cb.midY(), r = kClearGlyph / 2;
    cairo_set_source_rgba(cr, 0.7, 0.7, 0.72, 1);
    cairo_arc(cr, cx, cy, r, 0, 2 * G_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    const double k = r * 0.4;
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
    cairo_stroke(cr);
  }
}

void TextField::touchesEnded(const Touches& touches) {
  Control::touchesEnded(touches);
  if (touches.empty() || !isEnabled()) return;
  // Only the first touch counts. A tap on the clear button clears the text without starting
  // editing.
  const Point p = touches.front().locationInView(this);
  if (clearButtonRect().contains(p)) {
    clearButtonTapped();
    return;
  }
  if (pointInside(p)) becomeFirstResponder();
}

}  // namespace ui
