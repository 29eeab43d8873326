/*
 * Declares a spinner view in three styles, with a colour, an animating flag and a hide-on-stop
 * setting kept as plain fields.
 */
#pragma once
// The spinning wheel of a wait.
#include "ui/View.h"

namespace ui {

// WhiteLarge draws at 37 points and White at 20, both white; Gray is 20 points with a mid-grey
// wheel.
enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  std::string className() const override { return "ActivityIndicatorView"; }

  ActivityIndicatorStyle style() const { return style_; }
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h) { hidesWhenStopped_ = h; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  Size sizeThatFits(Size size) const override;
  void drawContent(cairo_t* cr) const override;

 private:
  ActivityIndicatorStyle style_;
  Color color_;
  bool animating_ = false;
  // On by default, so stopAnimating hides the view unless this is turned off.
  bool hidesWhenStopped_ = true;
};

}  // namespace ui
