/*
 * Builds and runs the dotted indicator. initLoadView makes one grey dot scaled to zero and a
 * replicator that copies it kDotCount times, each copy turned and delayed a little more;
 * showLoadView starts a repeating scale pulse on the dot, so the copies pulse in turn.
 * showWithTitle adds the title label and a repeating timer that cycles its trailing dots; dismiss
 * stops the pulse, removes the replicator and label and stops the timer.
 */
#include "channel-sdk/account/QZProgressDP.h"

#include "foundation/Format.h"
#include "ui/BasicAnimation.h"
#include "ui/Font.h"

namespace {
constexpr double kDotSize = 13;
constexpr double kDotTop = 10;
constexpr double kLabelGap = 8;
constexpr double kFontSize = 15;
}  // namespace

std::shared_ptr<QZProgressDP> QZProgressDP::initWithFrame(const ui::Rect& frame) {
  auto indicator = std::make_shared<QZProgressDP>();
  indicator->setFrame(frame);
  indicator->setup();
  return indicator;
}

QZProgressDP::~QZProgressDP() {
  // A scheduled timer lives on with its run loop; it must not outlast the indicator.
  if (auto t = timer()) t->invalidate();
}

void QZProgressDP::setup() { initLoadView(); }

void QZProgressDP::initLoadView() {
  auto dot = std::make_shared<ui::View>();
  dot->setFrame(ui::Rect(0, 0, kDotSize, kDotSize));
  // Centred horizontally, kDotTop from the top, so the turned copies spread round the replicator.
  dot->setCenter({bounds().width() / 2, kDotTop});
  dot->setBackgroundColor(ui::Color::grayColor());
  dot->setCornerRadius(kDotSize / 2);
  dot->setClipsToBounds(true);
  // Starts at scale zero, so the dots stay invisible until the pulse runs.
  dot->setTransform(ui::Transform::scale(0, 0));

  auto replicator = std::make_shared<ui::ReplicatorLayer>(bounds());
  replicator->setInstanceCount(kDotCount);
  replicator->setInstanceRotation(0.6981317007977318);  // 40 degrees
  // Each copy starts 0.7 / 9 ≈ 0.078 s after the one before, so the nine copies span one pulse.
  replicator->setInstanceDelay(static_cast<float>(kPulseDuration / kDotCount));
  replicator->addSubview(dot);
  addSubview(replicator);
  setDotLayer(dot);
  setReplayer(replicator);
}

void QZProgressDP::showLoadView() {
  auto dot = dotLayer();
  // Before initLoadView there is no dot, and nothing is animated.
  if (!dot) return;
  ui::BasicAnimation pulse(kPulseKey);
  pulse.setFromValue(1);
  pulse.setToValue(0);
  pulse.setDuration(kPulseDuration);
  pulse.setRepeatCount(ui::BasicAnimation::kRepeatForever);
  pulse.setTimingFunction(ui::TimingFunction::EaseInEaseOut);
  dot->addAnimation(pulse, kPulseKey);
}

void QZProgressDP::show() { showLoadView(); }

void QZProgressDP::showWithTitle(const std::string& title) {
  setTitle(title);
  show();
  auto label = std::make_shared<ui::Label>();
  label->setTextColor(ui::Color::grayColor());
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setText(foundation::format("%s...", title_.c_str()));
  label->sizeToFit();
  // The label sits below the replicator, or below the bounds when there is none.
  const ui::Rect replicator = replayer() ? replayer()->frame() : bounds();
  ui::Rect f = label->frame();
  // Example: replicator width 100, label width 40 gives x = 30; y is the replicator's bottom plus
  // 8.
  label->setFrame(ui::Rect(replicator.width() / 2 - f.width() / 2, replicator.maxY() + kLabelGap, f.width(), f.height()));
  label->setTag(0);
  addSubview(label);
  setLabel(label);
  std::weak_ptr<QZProgressDP> weak = weakSelf<QZProgressDP>();
  // Repeats every kLabelStep seconds and holds the indicator weakly.
  setTimer(foundation::Timer::scheduledTimer(kLabelStep, true, [weak](const std::shared_ptr<foundation::Timer>&) {
    if (auto self = weak.lock()) self->changeLable();
  }));
}

void QZProgressDP::changeLable() {
  auto label = this->label();
  if (!label) return;
  const char* dots = nullptr;
  int next = 0;
  // Starting at tag 0 the ticks give "...", "..", "." and then "..." again, so the first tick
  // leaves the initial text unchanged.
  switch (label->tag()) {
    case 0: dots = "..."; next = 1; break;
    case 1: dots = ".."; next = 2; break;
    case 2: dots = "."; next = 0; break;
    // Any other tag leaves the text as it is.
    default: return;
  }
  label->setText(title_ + dots);
  label->setTag(next);
}

void QZProgressDP::dimssLoadView() {
  if (auto dot = dotLayer()) dot->removeAllAnimations();
  if (auto replicator = replayer()) replicator->removeFromSuperview();
}

void QZProgressDP::dismiss() {
  dimssLoadView();
  if (auto label = this->label()) label->removeFromSuperview();
  if (auto t = timer()) t->invalidate();
  // Forgotten once stopped, so the destructor finds no timer left to stop.
  setTimer(nullptr);
}
