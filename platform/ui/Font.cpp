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

Font Font::systemFont(double size, FontWeight weight) {
  Font f = systemFont(size);
  f.weight_ = weight;
  return f;
}

Font Font::boldSystemFont(double size) { return systemFont(size, FontWeight::Bold); }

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
  const char* weight = weight_ == FontWeight::Bold ? " Bold" : weight_ == FontWeight::Medium ? " Medium" : "";
  return foundation::format("%s%s %gpx", isSystem() ? kSystemFamily : family_.c_str(), weight, size_);
}

}  // namespace ui
