#pragma once
// The thin orange loading line of the channel's web pages. It grows by 0.01 of its length
// every 0.03 s up to 0.8, then by 0.001, and waits just past 0.97 until the page has loaded;
// then it fills, and goes a quarter of a second later. One line serves one page load.
//
// The screen layer has no separate layer tree, so the line is a view that strokes its own
// path: from (0, 2) to (main-screen width, 2), 2 points wide, drawn up to strokeEnd.
#include <memory>

#include <foundation/Timer.h>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/View.h"

class QZWebProgressLayer : public ui::View {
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

  // The shape.
  ui::Point anchorPoint() const { return {0, 0.5}; }
  double lineWidth() const { return 2; }
  const ui::Color& strokeColor() const { return strokeColor_; }
  ui::Point pathStart() const { return pathStart_; }
  ui::Point pathEnd() const { return pathEnd_; }
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double end) { strokeEnd_ = end; }

  void drawContent(cairo_t* cr) const override;

 private:
  void initialize();

  std::shared_ptr<foundation::Timer> timer_;
  double plusWidth_ = 0.01;
  double strokeEnd_ = 0;
  ui::Color strokeColor_{1.0, 127.0 / 255.0, 0, 1};
  ui::Point pathStart_;
  ui::Point pathEnd_;
};
