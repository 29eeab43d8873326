#pragma once
// A font: a family (empty = the system font), a size in points and a weight.
#include <string>

namespace ui {

// The weights screens ask for; pango draws each with the face of that weight (fontconfig takes
// the nearest face the family has, so a family without a medium face shows regular or bold).
enum class FontWeight { Regular, Medium, Bold };

class Font {
 public:
  Font() = default;
  static Font systemFont(double size);
  static Font systemFont(double size, FontWeight weight);
  static Font boldSystemFont(double size);
  // A named family ("Arial"); fontconfig substitutes a close face when it is not installed,
  // and CJK text falls back to the system's CJK font.
  static Font named(std::string family, double size);

  const std::string& family() const { return family_; }
  double pointSize() const { return size_; }
  bool isBold() const { return weight_ == FontWeight::Bold; }
  FontWeight weight() const { return weight_; }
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
  FontWeight weight_ = FontWeight::Regular;
};

}  // namespace ui
