/*
 * Drives the loading line: a repeating timer, created paused, raises strokeEnd on each tick, and
 * drawContent strokes that fraction of the path. finishedLoad stops the timer, fills the line, and
 * later hides and detaches the view. Instances come only from layerWithFrame, because initialize
 * needs shared_from_this and so cannot run in the constructor.
 */
#include "channel-sdk/core/QZWebProgressLayer.h"

#include <foundation/DispatchQueue.h>

#include "channel-sdk/core/QZAddition.h"
#include "ui/Screen.h"

#include <algorithm>

namespace {
constexpr double kTick = 0.03;
constexpr double kSlowAfter = 0.8;
constexpr double kSlowStep = 0.001;
constexpr double kWaitAt = 0.97;
constexpr double kRemoveAfter = 0.25;
}  // namespace

std::shared_ptr<QZWebProgressLayer> QZWebProgressLayer::layerWithFrame(const ui::Rect& frame) {
  auto layer = std::make_shared<QZWebProgressLayer>(Token{}, frame);
  layer->initialize();
  return layer;
}

std::shared_ptr<QZWebProgressLayer> QZWebProgressLayer::layer() { return layerWithFrame(ui::Rect()); }

QZWebProgressLayer::QZWebProgressLayer(Token, const ui::Rect& frame) : ui::View(frame) {
  setOpaque(false);
  setUserInteractionEnabled(false);
}

QZWebProgressLayer::~QZWebProgressLayer() { closeTimer(); }

void QZWebProgressLayer::initialize() {
  pathStart_ = {0, 2};
  pathEnd_ = {ui::Screen::main()->bounds().width(), 2};
  strokeEnd_ = 0;
  plusWidth_ = 0.01;
  // The tick closure holds only a weak pointer, so the timer does not keep the line alive.
  std::weak_ptr<QZWebProgressLayer> weak = std::static_pointer_cast<QZWebProgressLayer>(shared_from_this());
  timer_ = QZAddition::jr_scheduledTimerWithTimeInterval(kTick, true, [weak](const std::shared_ptr<foundation::Timer>& t) {
    if (auto layer = weak.lock()) layer->pathChanged(t);
  });
  QZAddition::pause(timer_);
}

void QZWebProgressLayer::startLoad() { QZAddition::resumeWithTimeInterval(timer_, kTick); }

void QZWebProgressLayer::pathChanged(const std::shared_ptr<foundation::Timer>& timer) {
  // The check comes before the step, so the line stops at the first value at or just past 0.97.
  if (strokeEnd_ >= kWaitAt) {
    QZAddition::pause(timer);
    return;
  }
  strokeEnd_ += plusWidth_;
  if (strokeEnd_ > kSlowAfter) plusWidth_ = kSlowStep;
}

void QZWebProgressLayer::finishedLoad() {
  // Stopping the timer first ends the ticks before the fill.
  closeTimer();
  strokeEnd_ = 1;
  std::weak_ptr<QZWebProgressLayer> weak = std::static_pointer_cast<QZWebProgressLayer>(shared_from_this());
  foundation::DispatchQueue::main()->after(kRemoveAfter, [weak] {
    if (auto layer = weak.lock()) {
      layer->setHidden(true);
      layer->removeFromSuperview();
    }
  });
}

void QZWebProgressLayer::closeTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void QZWebProgressLayer::drawContent(cairo_t* cr) const {
  // Nothing is drawn before the first tick, and a strokeEnd set past 1 is drawn as 1.
  if (strokeEnd_ <= 0) return;
  const double end = std::min(strokeEnd_, 1.0);
  cairo_set_source_rgba(cr, strokeColor_.red(), strokeColor_.green(), strokeColor_.blue(), strokeColor_.alpha());
  cairo_set_line_width(cr, lineWidth());
  cairo_move_to(cr, pathStart_.x, pathStart_.y);
  cairo_line_to(cr, pathStart_.x + (pathEnd_.x - pathStart_.x) * end, pathStart_.y + (pathEnd_.y - pathStart_.y) * end);
  cairo_stroke(cr);
}
