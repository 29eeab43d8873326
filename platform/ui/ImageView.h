#pragma once
// A view that shows an image, placed by its content mode.
#include <memory>

#include "ui/Image.h"
#include "ui/MainThread.h"
#include "ui/View.h"

namespace ui {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  explicit ImageView(std::shared_ptr<const Image> image);  // frame = image size at the origin

  std::string className() const override { return "ImageView"; }

  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) {
    UI_CHECK_MAIN_THREAD();
    image_ = std::move(image);
  }

  Size sizeThatFits(Size size) const override;  // the image's size
  void drawContent(cairo_t* cr) const override;

 private:
  std::shared_ptr<const Image> image_;
};

// Draws an image into rect of a cairo context by a content mode (used by image views and
// buttons alike).
void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode, double alpha = 1.0);

}  // namespace ui
