#pragma once
// An RGBA colour with components in 0...1, or a pattern that tiles an image.
#include <cstdint>
#include <memory>

namespace ui {

class Image;

class Color {
 public:
  Color() = default;  // clear
  Color(double red, double green, double blue, double alpha = 1.0)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  // 0...255 components.
  static Color fromRGB255(int red, int green, int blue, double alpha = 1.0);
  static Color white(double alpha = 1.0) { return {1, 1, 1, alpha}; }
  static Color black(double alpha = 1.0) { return {0, 0, 0, alpha}; }
  static Color gray(double white, double alpha = 1.0) { return {white, white, white, alpha}; }
  static Color clear() { return {0, 0, 0, 0}; }
  // The platform's named colours.
  static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
  static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  // A colour that paints by tiling the image from the view's top-left corner.
  static Color patternImage(std::shared_ptr<const Image> image);

  double red() const { return red_; }
  double green() const { return green_; }
  double blue() const { return blue_; }
  double alpha() const { return alpha_; }
  const std::shared_ptr<const Image>& pattern() const { return pattern_; }

  Color withAlpha(double alpha) const;
  // 0xAARRGGBB of the components (pattern colours answer their alpha over black).
  std::uint32_t argb() const;
  bool isClear() const { return !pattern_ && alpha_ <= 0; }

  friend bool operator==(const Color& a, const Color& b) {
    return a.red_ == b.red_ && a.green_ == b.green_ && a.blue_ == b.blue_ && a.alpha_ == b.alpha_ &&
           a.pattern_ == b.pattern_;
  }

 private:
  double red_ = 0;
  double green_ = 0;
  double blue_ = 0;
  double alpha_ = 0;
  std::shared_ptr<const Image> pattern_;
};

}  // namespace ui
