/*
 * Frame helpers for views: each frame setter reads the whole frame, changes one part and writes it
 * back through changeFrame, so the other parts stay as they were. Centre setters work through the
 * view's centre. ViewFromXib loads a view from an interface file in the SDK bundle.
 */
#include "channel-sdk/ui-kit/Extension.h"

#include <foundation/Log.h>

#include "channel-sdk/core/URLEncode.h"
#include "ui/InterfaceFile.h"

namespace Extension {

namespace {
template <typename Change>
void changeFrame(ui::View& view, Change change) {
  // frame() is copied into a local, so the edit only takes effect once setFrame writes it back.
  ui::Rect frame = view.frame();
  change(frame);
  view.setFrame(frame);
}
}  // namespace

double x(const ui::View& view) { return view.frame().origin.x; }
void setX(ui::View& view, double x) { changeFrame(view, [x](ui::Rect& f) { f.origin.x = x; }); }
double y(const ui::View& view) { return view.frame().origin.y; }
void setY(ui::View& view, double y) { changeFrame(view, [y](ui::Rect& f) { f.origin.y = y; }); }
double width(const ui::View& view) { return view.frame().size.width; }
// For example, setWidth(v, 50) on a frame (10, 20, 100, 40) gives (10, 20, 50, 40); the origin is
// kept, so the view narrows from its right edge.
void setWidth(ui::View& view, double width) { changeFrame(view, [width](ui::Rect& f) { f.size.width = width; }); }
double height(const ui::View& view) { return view.frame().size.height; }
void setHeight(ui::View& view, double height) {
  changeFrame(view, [height](ui::Rect& f) { f.size.height = height; });
}
ui::Size size(const ui::View& view) { return view.frame().size; }
void setSize(ui::View& view, ui::Size size) { changeFrame(view, [size](ui::Rect& f) { f.size = size; }); }
ui::Point origin(const ui::View& view) { return view.frame().origin; }
void setOrigin(ui::View& view, ui::Point origin) { changeFrame(view, [origin](ui::Rect& f) { f.origin = origin; }); }

double centerX(const ui::View& view) { return view.center().x; }
// The view moves sideways, keeping its centre's y; its size is untouched.
void setCenterX(ui::View& view, double centerX) { view.setCenter({centerX, view.center().y}); }
double centerY(const ui::View& view) { return view.center().y; }
void setCenterY(ui::View& view, double centerY) { view.setCenter({view.center().x, centerY}); }

void setLayerBorderWidth(ui::View& view, double width, const ui::Color& borderColor) {
  view.setBorderWidth(width);
  view.setBorderColor(borderColor);
}

void setLayerCornerRadius(ui::View& view, double radius) {
  view.setCornerRadius(radius);
  // Clipping is turned on too, so subviews are cut to the rounded corners.
  view.setClipsToBounds(true);
}

std::shared_ptr<ui::View> ViewFromXib(const std::string& className) {
  std::string error;
  // The interface file is named after the class and looked up in the SDK bundle; on failure its
  // reason comes back through error and is logged.
  auto file = ui::InterfaceFile::named(className, URLEncode::getBundlePath(), &error);
  if (!file) {
    foundation::log("{}:{}", "ViewFromXib", error);
    return nullptr;
  }
  // The last top-level view in the file is made and returned.
  return file->instantiateLastView();
}

}  // namespace Extension
