#pragma once
// Objects that take touches: views, view controllers and windows. A touch that an object does
// not handle goes up the chain (view -> its controller -> superview ... -> window).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/WeakSelf.h"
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

  // --- actions named in interface files
  // A control of an interface file names its action ("doGo:"); the object that should answer
  // it (the file's owner, or one up the control's responder chain) registers a handler under
  // that name once, usually in its constructor, LibGUI style:
  //   onAction("doGo", [this] { doGo(); });
  // so no screen compares action texts. A trailing ":" is only how the file spells a name
  // that takes the sender: "doGo" and "doGo:" are one action (see actionName).
  using ActionHandler = std::function<void(Control& sender)>;
  template <typename F>
  void onAction(std::string_view action, F handler) {
    if constexpr (std::is_invocable_v<F&, Control&>) {
      setActionHandler(action, ActionHandler(std::move(handler)));
    } else {
      setActionHandler(action, [handler = std::move(handler)](Control&) mutable { handler(); });
    }
  }
  void setActionHandler(std::string_view action, ActionHandler handler);
  bool hasActionHandler(std::string_view action) const;
  // Runs the handler registered for the action; answers whether there was one.
  bool performAction(std::string_view action, Control& sender);
  // "doGo:" -> "doGo": the one place where a file's spelling of an action becomes its name.
  static std::string_view actionName(std::string_view action);

  // A weak reference to this object as its own class T (see foundation/WeakSelf.h): what a
  // callback that must not keep it alive captures. Empty when the object is no T (or, in a
  // constructor, not owned yet).
  template <typename T>
  std::weak_ptr<T> weakSelf() {
    return foundation::weakSelf(dynamic_cast<T*>(this));
  }

 private:
  std::map<std::string, ActionHandler, std::less<>> actions_;
};

}  // namespace ui
