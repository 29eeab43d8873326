#pragma once
// How the screen splits into layers around native web views. Walking the windows back to front
// and each view before its subviews, every web view that shows natively ends one drawing layer
// and starts the next: the views before it are drawn below its page, the views after it (its
// own subviews, later siblings, later windows) above. Each drawing layer also knows where it
// takes touches, so a click reaches the topmost thing under the pointer.
#include <unordered_set>
#include <vector>

#include "ui/Geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace ui {
class View;
}
namespace web {
class EngineView;
}

namespace desktop {

struct DrawingLayer {
  std::unordered_set<const ui::View*> views;  // the views that paint themselves in this layer
  std::vector<ui::Rect> touchAreas;           // screen points where this layer's views take touches
  bool moving = false;                        // a view drawn in it is animated (or moves with an ancestor)
};

struct WebPlacement {
  web::EngineView* view = nullptr;
  GtkWidget* widget = nullptr;
  ui::Rect frame;      // screen points, as drawn now
  double alpha = 1.0;  // the view's and its ancestors' alpha
};

struct LayerPlan {
  std::vector<DrawingLayer> layers;  // one more than webViews: layers[i] lies below webViews[i]
  std::vector<WebPlacement> webViews;
  bool animating = false;  // a visible view is drawn animated: the next frame differs
  double movingUntil = 0;  // Clock time the last animation with an end ends (0: none)
};

// The plan of the application's visible windows and overlays as they stand now (web views where
// their animations have them on the Clock's time).
LayerPlan planLayers();

}  // namespace desktop
