#pragma once
// Frame and centre accessors of views, layer border and corner helpers, and views made from
// the channel bundle's interface file of their class. Each setter replaces one component and
// keeps the others.
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/View.h"

namespace Extension {

double x(const ui::View& view);
void setX(ui::View& view, double x);
double y(const ui::View& view);
void setY(ui::View& view, double y);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double centerX);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double centerY);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
ui::Size size(const ui::View& view);
void setSize(ui::View& view, ui::Size size);
ui::Point origin(const ui::View& view);
void setOrigin(ui::View& view, ui::Point origin);

// The layer's border width and colour.
void setLayerBorderWidth(ui::View& view, double width, const ui::Color& borderColor);
// The layer's corner radius; the view clips to its bounds.
void setLayerCornerRadius(ui::View& view, double radius);

// The last top-level view of the channel bundle's interface file named exactly like the
// class (no owner), or nullptr when there is no such file or it makes no view.
std::shared_ptr<ui::View> ViewFromXib(const std::string& className);
// The same, as the class: nullptr when the file's last view is of another class.
template <typename T>
std::shared_ptr<T> ViewFromXib(const std::string& className) {
  return std::dynamic_pointer_cast<T>(ViewFromXib(className));
}

}  // namespace Extension
