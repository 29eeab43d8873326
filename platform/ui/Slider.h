#pragma once
// A control choosing a value between a minimum and a maximum by dragging along a track. The
// value follows the finger from where it went down (a touch that does not move changes
// nothing); a continuous slider sends value-changed on every move, another one when the finger
// lifts. Values outside the range are kept at its ends.
#include <map>
#include <memory>
#include <optional>

#include "ui/Control.h"
#include "ui/Image.h"

namespace ui {

class Slider : public Control {
 public:
  Slider();
  explicit Slider(const Rect& frame);

  std::string className() const override { return "Slider"; }

  float value() const { return value_; }
  void setValue(float value, bool animated = false);
  float minimumValue() const { return min_; }
  void setMinimumValue(float v);
  float maximumValue() const { return max_; }
  void setMaximumValue(float v);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }

  void setThumbImage(std::shared_ptr<const Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<const Image> thumbImageForState(unsigned state) const;
  std::shared_ptr<const Image> currentThumbImage() const;
  // Track colours and thumb tint; a clear colour draws nothing.
  const Color& minimumTrackTintColor() const { return minTrack_; }
  void setMinimumTrackTintColor(const Color& c) { minTrack_ = c; }
  const Color& maximumTrackTintColor() const { return maxTrack_; }
  void setMaximumTrackTintColor(const Color& c) { maxTrack_ = c; }
  const Color& thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(const Color& c) { thumbTint_ = c; }

  // The thumb's frame in the slider's bounds for the current value.
  Rect thumbRect() const;

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void drawContent(cairo_t* cr) const override;

 private:
  Size thumbSize() const;
  float clampedValue(float v) const;

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool continuous_ = true;
  std::map<unsigned, std::shared_ptr<const Image>> thumbImages_;
  Color minTrack_ = Color(0, 0.478, 1);
  Color maxTrack_ = Color::gray(0.72);
  Color thumbTint_ = Color::white();
  bool dragging_ = false;
  float startValue_ = 0;
  double startX_ = 0;
  bool changed_ = false;
};

}  // namespace ui
