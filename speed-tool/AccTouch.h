#pragma once
// The speed tool's floating ball: a small round window of its own over the game that the
// player drags anywhere and taps to open the speed panel. Let go, it snaps to the nearest
// screen side, clear of the notch, status-bar and home-indicator margins of the screen's
// orientation; three seconds later it slides half out of sight onto that side's border line.
// One ball for the process, made on first use and never destroyed. Main thread, except
// showAssistiveTouch and hideAssistiveTouch, which hop there.
#include <memory>
#include <string>

#include <foundation/Timer.h>
#include <ui/Color.h>
#include <ui/GestureRecognizer.h>
#include <ui/Image.h>
#include <ui/ImageView.h>
#include <ui/Label.h>
#include <ui/Window.h>

// Posted (no object) when the ball's theme changes; the speed panel recolours itself.
inline constexpr const char* kAccThemeChangeNotification = "Acc_ThemeChangeNotification";

class AccTouch : public ui::Window {
 public:
  // The single ball: made on first use at (0, H / 3, 50, 50) with the speed tool's icon, and
  // visible at once.
  static std::shared_ptr<AccTouch> getInstance();

  explicit AccTouch(const ui::Rect& frame);
  std::string className() const override { return "AccTouch"; }

  // The panel's window while the panel is open, else nullptr. (Named apart from the view's
  // own window(), which a window answers with itself and touch delivery relies on.)
  const std::shared_ptr<ui::Window>& panelWindow() const { return panelWindow_; }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }
  unsigned long theme() const { return theme_; }
  const std::string& imgstr() const { return imgstr_; }
  void setImgstr(std::string text) { imgstr_ = std::move(text); }
  // The countdown label, made on first read with the icon's frame; placed nowhere until
  // startTimeDown.
  const std::shared_ptr<ui::Label>& timelab();
  void setTimelab(std::shared_ptr<ui::Label> label) { timelab_ = std::move(label); }
  // The pending 3-second timer that moves the ball to its resting point, or nullptr.
  const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }
  void setTimer(std::shared_ptr<foundation::Timer> timer) { timer_ = std::move(timer); }

  // Builds the ball in frame f with the icon image (the window's own set-up is the
  // constructor's).
  void initWithFrame(const ui::Rect& f, std::shared_ptr<const ui::Image> image);
  // Stores the theme, posts kAccThemeChangeNotification, then takes the theme's colour.
  void setTheme(unsigned long theme);
  // 0 blue, 1 green, 2 yellow, 3 orange-red; any other the platform's orange.
  ui::Color theme_color() const;
  // On the single ball: the frame, a corner radius, clipping, and the icon at 60 % in the
  // middle; no snap, no timer change.
  static void setFrame(const ui::Rect& frame, double corner);

  void locationChanged(ui::GestureRecognizer& pan);
  // Snaps the ball for a released point p, in screen coordinates.
  void changBoundsabovePanPoint(ui::Point p);
  void cancelHiddenAndResetTimer();
  // The resting timer's action: slides the ball to the timer's point {"x", "y"}.
  void changeToHiddenLocationWithPoint(const std::shared_ptr<foundation::Timer>& timer);
  void onClick(ui::GestureRecognizer& tap);
  void showCenterVc();
  void hideCenterVc();
  // Make the ball if needed (on the calling thread), then show or hide it on the main thread.
  static void showAssistiveTouch();
  static void hideAssistiveTouch();
  // A ten-second countdown on the icon that hides the ball at its end.
  void startTimeDown();
  void TimeDownWithNum(const std::string& n);

  static constexpr double kSnapDuration = 0.2;
  static constexpr double kRestDelay = 3.0;
  static constexpr double kRestDuration = 0.5;

 private:
  std::shared_ptr<AccTouch> self() { return std::static_pointer_cast<AccTouch>(shared_from_this()); }

  std::shared_ptr<ui::Window> panelWindow_;
  std::shared_ptr<ui::ImageView> imageView_;
  unsigned long theme_ = 0;
  std::string imgstr_;
  std::shared_ptr<ui::Label> timelab_;
  std::shared_ptr<foundation::Timer> timer_;
};
