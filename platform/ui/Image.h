#pragma once
// A bitmap with a size in points and a scale (pixels per point), held as a cairo image
// surface in premultiplied ARGB. Decoding goes through gdk-pixbuf.
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace foundation {
class Bundle;
}

namespace ui {

class Image {
 public:
  // Takes one reference of surface (an ARGB32 or RGB24 image surface).
  Image(cairo_surface_t* surface, double scale);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // PNG, JPEG, ... from a file; "name@2x.png" / "name@3x.png" get that scale. nullptr when the
  // file is missing or not an image.
  static std::shared_ptr<Image> fromFile(const std::filesystem::path& file);
  // An image of a bundle by name, the way every screen finds its pictures: "logo" finds the
  // first of "logo", "logo.png", "logo@2x.png", "logo@3x.png", "logo.jpg"; "logo.png" (or
  // ".jpg") the first of "logo.png", "logo@2x.png", "logo@3x.png"; at the top of the bundle or
  // in its language folder. A name is a file name,
  // never a path: one with "/" or "..", or an absolute one, is refused (nullptr), because some
  // names are made from server texts and must not reach files outside the bundle. The one
  // folder a name may carry is the bundle's own, in front ("QZSDK.bundle/logo" in the bundle
  // "QZSDK.bundle" is "logo"), as names made relative to the bundle around it are. nullptr too
  // when no such file is there or it is no image.
  static std::shared_ptr<Image> named(const std::string& name, const foundation::Bundle& bundle);
  // From encoded bytes; nullptr when they are not an image.
  static std::shared_ptr<Image> fromData(std::string_view bytes, double scale = 1.0);
  // A size.width x size.height image filled with the colour.
  static std::shared_ptr<Image> filled(const Color& color, Size size, double scale = 1.0);
  // A blank (transparent) image to draw into.
  static std::shared_ptr<Image> blank(Size size, double scale = 1.0);

  Size size() const;  // in points
  double scale() const { return scale_; }
  int pixelWidth() const;
  int pixelHeight() const;

  // A copy drawn at another size in points (same scale), smoothly resampled.
  std::shared_ptr<Image> drawnAtSize(Size size) const;

  // PNG bytes of the pixels; empty on failure.
  std::string pngData() const;
  bool writePng(const std::filesystem::path& file) const;

  // The pixel at (x, y) in pixels as un-premultiplied 0xAARRGGBB (0 outside).
  std::uint32_t pixel(int x, int y) const;

  cairo_surface_t* surface() const { return surface_; }

 private:
  cairo_surface_t* surface_;
  double scale_;
};

}  // namespace ui
