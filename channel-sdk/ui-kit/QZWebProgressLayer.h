#pragma once
// The thin orange loading line of the channel's web pages. It grows by 0.01 of its length
// every 0.03 s up to 0.8, then by 0.001, and waits just past 0.97 until the page has loaded;
// then it fills, and goes a quarter of a second later. One line serves one page load.
// Its path runs from (0, 2) to (main-screen width, 2), 2 points wide; strokeEnd is how much
// of it shows.
#include <memory>

#include <foundation/Timer.h>

#include "ui/Geometry.h"
#include "ui/ShapeLayer.h"

class QZWebProgressLayer : public ui::ShapeLayer {
  struct Token {};

 public:
  // A new line with the frame (its timer made and paused).
  static std::shared_ptr<QZWebProgressLayer> layerWithFrame(const ui::Rect& frame);
  // A new line with an empty frame.
  static std::shared_ptr<QZWebProgressLayer> layer();

  QZWebProgressLayer(Token, const ui::Rect& frame);
  ~QZWebProgressLayer() override;

  std::string className() const override { return "QZWebProgressLayer"; }

  void startLoad();
  void finishedLoad();
  // One tick of the timer.
  void pathChanged(const std::shared_ptr<foundation::Timer>& timer);
  void closeTimer();

  const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }
  void setTimer(std::shared_ptr<foundation::Timer> timer) { timer_ = std::move(timer); }
  double plusWidth() const { return plusWidth_; }
  void setPlusWidth(double w) { plusWidth_ = w; }

  // The line grows from its left end, across the middle of its height.
  ui::Point anchorPoint() const { return {0, 0.5}; }

 private:
  void initialize();

  std::shared_ptr<foundation::Timer> timer_;
  double plusWidth_ = 0.01;
};
