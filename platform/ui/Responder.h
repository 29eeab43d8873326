#pragma once
// Objects that take touches: views, view controllers and windows. A touch that an object does
// not handle goes up the chain (view -> its controller -> superview ... -> window).
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Control;
class View;
class Window;

struct Touch {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  std::weak_ptr<View> view;      // the view the touch started in (hit-test result)
  std::weak_ptr<Window> window;  // the window it happens in
  Point windowLocation;          // in window coordinates
  Point previousWindowLocation;
  int tapCount = 1;

  // The location in a view's own coordinates, whichever window the view is in (coordinates of
  // the touch's window when view is null).
  Point locationInView(const View* view) const;
};

using Touches = std::vector<Touch>;

class Responder {
 public:
  virtual ~Responder() = default;

  virtual Responder* nextResponder() const { return nullptr; }

  // By default each passes the touches on to nextResponder().
  virtual void touchesBegan(const Touches& touches);
  virtual void touchesMoved(const Touches& touches);
  virtual void touchesEnded(const Touches& touches);
  virtual void touchesCancelled(const Touches& touches);

  // An action named in an interface file ("doGo:"), sent by a control. Answers whether this
  // object handled it; the file's owner is asked first, then the control's responder chain.
  virtual bool performAction(const std::string& /*action*/, Control& /*sender*/) { return false; }
};

}  // namespace ui
