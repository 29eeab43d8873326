/*
 * Keeps per-state maps of title, title colour, image and background image; each setter updates its
 * map and refresh() pushes the current state's values into the label and image view. lookup falls
 * back from the exact state to selected, then to normal. layoutSubviews attaches the two parts
 * lazily, shrinks an oversized image, limits the title's width and places the pair by alignment
 * and insets. drawContent draws only the background image, since title and image are subviews.
 */
#include "ui/Button.h"
#include "ui/MainThread.h"

#include <algorithm>

namespace ui {

namespace {
// Default title colour of System buttons that have no colour for the state or for normal.
const Color kSystemTint = Color::fromRGB255(0, 122, 255);
}

Button::Button(ButtonType type) : Button(Rect(), type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
  setOpaque(false);
  imageView_ = std::make_shared<ImageView>();
  titleLabel_ = std::make_shared<Label>();
  // System buttons get a 15-point font, Custom ones 18.
  titleLabel_->setFont(Font::systemFont(type == ButtonType::System ? 15 : 18));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  // The label ignores touches so taps land on the button itself.
  titleLabel_->setUserInteractionEnabled(false);
  // The parts are attached when the button is first given a superview (weak_from_this is
  // not ready inside the constructor), see refresh().
  refresh();
}

template <typename T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
  // Example: highlighted|selected with only a selected value yields that value; highlighted alone
  // with only a normal value yields normal.
  if (auto it = values.find(state); it != values.end()) return it->second;
  // Highlighted + selected falls back to selected, everything to normal.
  if (state & ControlStateSelected) {
    if (auto it = values.find(ControlStateSelected); it != values.end()) return it->second;
  }
  if (auto it = values.find(ControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  UI_CHECK_MAIN_THREAD();
  // nullopt removes the state's own value, so that state falls back again.
  if (title) titles_[state] = std::move(*title);
  else titles_.erase(state);
  refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  UI_CHECK_MAIN_THREAD();
  if (color) titleColors_[state] = *color;
  else titleColors_.erase(state);
  refresh();
}

std::optional<Color> Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state); }

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
  UI_CHECK_MAIN_THREAD();
  if (image) images_[state] = std::move(image);
  else images_.erase(state);
  refresh();
}

std::shared_ptr<const Image> Button::imageForState(unsigned state) const {
  return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
  UI_CHECK_MAIN_THREAD();
  if (image) backgroundImages_[state] = std::move(image);
  else backgroundImages_.erase(state);
  refresh();
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned state) const {
  return lookup(backgroundImages_, state).value_or(nullptr);
}

// With no title for the state or for normal the result is empty, and refresh then hides the label.
std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

Color Button::currentTitleColor() const {
  if (auto c = titleColorForState(state())) return *c;
  // Custom buttons fall back to white, System buttons to the tint.
  return type_ == ButtonType::System ? kSystemTint : Color::white();
}

std::shared_ptr<const Image> Button::currentImage() const { return imageForState(state()); }

std::shared_ptr<const Image> Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

void Button::setContentEdgeInsets(const EdgeInsets& i) {
  contentInsets_ = i;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& i) {
  titleInsets_ = i;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& i) {
  imageInsets_ = i;
  setNeedsLayout();
}

void Button::stateDidChange() { refresh(); }

void Button::refresh() {
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(currentTitleColor());
  imageView_->setImage(currentImage());
  // A part with nothing to show is hidden; layout gives it zero size too.
  imageView_->setHidden(!imageView_->image());
  titleLabel_->setHidden(titleLabel_->text().empty());
  setNeedsLayout();
}

Size Button::sizeThatFits(Size) const {
  Size is = currentImage() ? currentImage()->size() : Size{};
  Size ts = titleLabel_->sizeThatFits({});
  return {is.width + ts.width + contentInsets_.left + contentInsets_.right,
          std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
  // Attach the parts on first layout: the image below the title, both under any subviews
  // that code added.
  if (!imageView_->superview()) insertSubview(imageView_, 0);
  if (!titleLabel_->superview()) insertSubview(titleLabel_, 1);

  const Rect content = bounds().inset(contentInsets_);
  Size is = currentImage() ? currentImage()->size() : Size{};
  // As on the phone, an image larger than the content box shrinks to fit it, in proportion.
  if (is.width > content.width() || is.height > content.height()) {
    // Example: content 40x30 and image 80x40 give fit min(0.5, 0.75) = 0.5, an image of 40x20. The
    // fit > 0 check keeps the size unchanged when the content box has no positive size.
    const double fit = std::min(content.width() / is.width, content.height() / is.height);
    if (fit > 0) is = {is.width * fit, is.height * fit};
  }
  Size ts = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({});
  // The title gets at most the width left beside the image, never less than 0.
  ts.width = std::min(ts.width, std::max(0.0, content.width() - is.width));
  const double total = is.width + ts.width;

  // Centred by default: content minX 10, width 100 and total 60 give x 30.
  double x = content.minX() + (content.width() - total) / 2;
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left: x = content.minX(); break;
    case ContentHorizontalAlignment::Right: x = content.maxX() - total; break;
    default: break;
  }
  auto yFor = [&](double h) {
    switch (contentVerticalAlignment()) {
      case ContentVerticalAlignment::Top: return content.minY();
      case ContentVerticalAlignment::Bottom: return content.maxY() - h;
      default: return content.minY() + (content.height() - h) / 2;
    }
  };
  // Edge insets move a part inside the content box: by half their difference when the part
  // is centred, by the near edge's inset when it is aligned to an edge.
  auto shift = [&](const EdgeInsets& in) {
    // Centred example: insets left 10, right 0 give dx 5.
    double dx = (in.left - in.right) / 2, dy = (in.top - in.bottom) / 2;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Left) dx = in.left;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) dx = -in.right;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top) dy = in.top;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Bottom) dy = -in.bottom;
    return Point{dx, dy};
  };
  Point si = shift(imageInsets_), st = shift(titleInsets_);
  imageView_->setFrame(Rect(x + si.x, yFor(is.height) + si.y, is.width, is.height));
  // The title starts after the image's unshifted width, so the image insets do not move the title.
  titleLabel_->setFrame(Rect(x + is.width + st.x, yFor(ts.height) + st.y, ts.width, ts.height));
}

void Button::drawContent(cairo_t* cr) const {
  // Only the background is drawn here; title and image draw as subviews.
  if (auto bg = currentBackgroundImage()) drawImage(cr, *bg, bounds(), ContentMode::ScaleToFill);
}

}  // namespace ui
