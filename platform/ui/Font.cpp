#include "ui/Font.h"

#include <foundation/Format.h>

#include "ui/TextMeasurer.h"

namespace ui {

namespace {
// fontconfig picks the face; CJK text falls back to the installed CJK font.
constexpr const char* kSystemFamily = "Sans";
}  // namespace

Font Font::systemFont(double size) {
  Font f;
  f.size_ = size;
  return f;
}

Font Font::boldSystemFont(double size) {
  Font f = systemFont(size);
  f.bold_ = true;
  return f;
}

Font Font::named(std::string family, double size) {
  Font f;
  f.family_ = std::move(family);
  f.size_ = size;
  return f;
}

Font Font::withSize(double size) const {
  Font f = *this;
  f.size_ = size;
  return f;
}

double Font::lineHeight() const { return TextMeasurer::current()->lineHeight(*this); }

std::string Font::pangoDescription() const {
  // Sizes are in points of the view tree, which pango sees as device units ("px").
  return foundation::format("%s%s %gpx", isSystem() ? kSystemFamily : family_.c_str(), bold_ ? " Bold" : "", size_);
}

}  // namespace ui
