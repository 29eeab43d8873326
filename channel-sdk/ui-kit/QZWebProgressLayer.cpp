/*
 * Animates a loading line's stroke end from a repeating timer that is paused when made. startLoad
 * resumes the timer, and each tick grows the line. finishedLoad closes the timer, fills the line
 * and removes it after a short delay.
 */
#include "channel-sdk/ui-kit/QZWebProgressLayer.h"

#include <foundation/DispatchQueue.h>

#include "channel-sdk/ui-kit/QZAddition.h"
#include "ui/Screen.h"

namespace {
constexpr double kTick = 0.03;
constexpr double kSlowAfter = 0.8;
constexpr double kSlowStep = 0.001;
constexpr double kWaitAt = 0.97;
constexpr double kRemoveAfter = 0.25;
}  // namespace

std::shared_ptr<QZWebProgressLayer> QZWebProgressLayer::layerWithFrame(const ui::Rect& frame) {
  auto layer = std::make_shared<QZWebProgressLayer>(Token{}, frame);
  // initialize runs after construction because it calls shared_from_this, which cannot be used
  // inside the constructor.
  layer->initialize();
  return layer;
}

std::shared_ptr<QZWebProgressLayer> QZWebProgressLayer::layer() { return layerWithFrame(ui::Rect()); }

QZWebProgressLayer::QZWebProgressLayer(Token, const ui::Rect& frame) : ui::ShapeLayer(frame) {}

QZWebProgressLayer::~QZWebProgressLayer() { closeTimer(); }

void QZWebProgressLayer::initialize() {
  setLineWidth(2);
  setStrokeColor(ui::Color(1.0, 127.0 / 255.0, 0, 1));
  setPath({ui::Point{0, 2}, ui::Point{ui::Screen::main()->bounds().width(), 2}});
  setStrokeEnd(0);
  plusWidth_ = 0.01;
  std::weak_ptr<QZWebProgressLayer> weak = std::static_pointer_cast<QZWebProgressLayer>(shared_from_this());
  // The callback holds the layer weakly, so the timer keeping the callback does not keep the layer
  // alive; the destructor invalidates the timer.
  timer_ = QZAddition::jr_scheduledTimerWithTimeInterval(kTick, true, [weak](const std::shared_ptr<foundation::Timer>& t) {
    if (auto layer = weak.lock()) layer->pathChanged(t);
  });
  // The timer starts paused, so the line does not grow until startLoad.
  QZAddition::pause(timer_);
}

// The first tick comes one interval, 0.03 s, from now.
void QZWebProgressLayer::startLoad() { QZAddition::resumeWithTimeInterval(timer_, kTick); }

void QZWebProgressLayer::pathChanged(const std::shared_ptr<foundation::Timer>& timer) {
  // At 0.97 or above the timer is parked but stays valid, so finishedLoad can still close it.
  if (strokeEnd() >= kWaitAt) {
    QZAddition::pause(timer);
    return;
  }
  setStrokeEnd(strokeEnd() + plusWidth_);
  // Example: growing from 0 by 0.01 a tick, the line passes 0.8 after about 81 ticks (2.4 s). At
  // 0.001 a tick it then needs about 160 more ticks (4.8 s) to reach 0.97.
  if (strokeEnd() > kSlowAfter) plusWidth_ = kSlowStep;
}

void QZWebProgressLayer::finishedLoad() {
  closeTimer();
  setStrokeEnd(1);
  std::weak_ptr<QZWebProgressLayer> weak = std::static_pointer_cast<QZWebProgressLayer>(shared_from_this());
  // Removal waits 0.25 s so the full line can show; the weak capture skips removal if the layer is
  // already gone.
  foundation::DispatchQueue::main()->after(kRemoveAfter, [weak] {
    if (auto layer = weak.lock()) {
      layer->setHidden(true);
      layer->removeFromSuperview();
    }
  });
}

void QZWebProgressLayer::closeTimer() {
  // Invalidating stops further firings, and resetting makes a second call do nothing.
  if (timer_) timer_->invalidate();
  timer_.reset();
}
