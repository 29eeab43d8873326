#pragma once
// A top-level view with a level, a root controller and key status. Every window is listed by
// the application (weakly: whoever shows a window keeps it alive) from creation to
// destruction; windows start hidden.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class ViewController;

using WindowLevel = double;
inline constexpr WindowLevel WindowLevelNormal = 0;
inline constexpr WindowLevel WindowLevelStatusBar = 1000;
inline constexpr WindowLevel WindowLevelAlert = 2000;

class Window : public View {
 public:
  Window();
  explicit Window(const Rect& frame);
  ~Window() override;

  // The window's class name as the key-window query compares it.
  std::string className() const override { return "Window"; }

  WindowLevel windowLevel() const { return level_; }
  void setWindowLevel(WindowLevel level);

  const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
  // Installs the controller's view filling the window (the old root's view goes); a visible
  // window tells both controllers of the change of appearance.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  // Unhides the window (bringing it to the front of its level) and makes it key.
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  virtual void becomeKeyWindow() {}
  virtual void resignKeyWindow() {}

  // The view editing now, or nullptr.
  std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }

  // Delivers a touch at a point in window coordinates: Began hit-tests and the touch stays
  // with that view until it ends. The gesture recognisers on the view's way up to the window
  // see each phase first (see GestureRecognizer). Answers whether a view took it.
  bool sendTouch(Touch::Phase phase, Point location);

  void setHidden(bool hidden) override;
  // Stands in front of the other windows of its level, as if it had just come up, without
  // hiding it first (its screens hear no appearance calls).
  void orderFront();
  std::shared_ptr<Window> window() const override;
  std::shared_ptr<View> hitTest(Point p) override;
  Responder* nextResponder() const override { return nullptr; }
  EdgeInsets safeAreaInsets() const override;

  // Overlay windows (the HUD) stand above every listed window and are not in the
  // application's window list.
  bool isOverlay() const { return overlay_; }

  // Front-to-back order inside one level: bumped when the window is shown.
  std::uint64_t orderStamp() const { return orderStamp_; }

 protected:
  struct OverlayTag {};
  Window(const Rect& frame, OverlayTag);

 private:
  friend class View;
  friend class Application;
  void setFirstResponder(const std::shared_ptr<View>& view) { firstResponder_ = view; }

  WindowLevel level_ = WindowLevelNormal;
  std::shared_ptr<ViewController> root_;
  std::weak_ptr<View> firstResponder_;
  std::weak_ptr<View> touchView_;
  std::vector<std::shared_ptr<GestureRecognizer>> touchRecognizers_;
  bool touchBeganInView_ = false;   // the view has had touchesBegan
  bool touchHeld_ = false;          // touchesBegan waits for delaying recognisers to fail
  bool touchCancelled_ = false;     // a recogniser took the touch from the view
  Touch heldTouch_;
  Point lastTouch_;
  bool overlay_ = false;
  std::uint64_t orderStamp_ = 0;
};

}  // namespace ui
