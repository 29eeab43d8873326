#pragma once
// The screen the app draws on: bounds in points, scale, orientation and safe-area insets.
// The app reads its size from the settings "ScreenWidth", "ScreenHeight" and "ScreenScale"
// (the desktop presenter sets the real window size); tests set what they need.
#include <memory>
#include <mutex>

#include "ui/Geometry.h"

namespace ui {

// The phone's orientation numbers: a mask bit is 1 << orientation.
enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

enum InterfaceOrientationMask : unsigned {
  InterfaceOrientationMaskPortrait = 1u << 1,
  InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
  InterfaceOrientationMaskLandscapeRight = 1u << 3,
  InterfaceOrientationMaskLandscapeLeft = 1u << 4,
  InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
  InterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
  InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

bool isLandscape(InterfaceOrientation o);

class Screen {
 public:
  static std::shared_ptr<Screen> main();

  Rect bounds() const;
  void setBounds(const Rect& bounds);
  double scale() const;
  void setScale(double scale);
  InterfaceOrientation orientation() const;
  // Turning between portrait and landscape swaps the bounds' width and height.
  void setOrientation(InterfaceOrientation o);
  EdgeInsets safeAreaInsets() const;
  void setSafeAreaInsets(const EdgeInsets& insets);

  // Back to the settings' values (tests call it between cases).
  void reset();

  Screen();

 private:
  mutable std::mutex mutex_;
  Rect bounds_;
  double scale_ = 1;
  InterfaceOrientation orientation_ = InterfaceOrientation::LandscapeRight;
  EdgeInsets safeArea_;
};

}  // namespace ui
