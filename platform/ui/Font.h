#pragma once
// A font: a family (empty = the system font), a size in points and a weight.
#include <string>

namespace ui {

class Font {
 public:
  Font() = default;
  static Font systemFont(double size);
  static Font boldSystemFont(double size);
  // A named family ("Arial"); fontconfig substitutes a close face when it is not installed,
  // and CJK text falls back to the system's CJK font.
  static Font named(std::string family, double size);

  const std::string& family() const { return family_; }
  double pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  bool isSystem() const { return family_.empty(); }
  Font withSize(double size) const;

  // The height of one line of text in this font, from the installed text measurer.
  double lineHeight() const;

  // The pango description string ("Sans Bold 16px").
  std::string pangoDescription() const;

  friend bool operator==(const Font&, const Font&) = default;

 private:
  std::string family_;
  double size_ = 17;
  bool bold_ = false;
};

}  // namespace ui
