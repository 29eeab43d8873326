#include "speed-tool/AccController.h"

#include <foundation/Format.h>
#include <foundation/Log.h>
#include <ui/Application.h>
#include <ui/Font.h>
#include <ui/Screen.h>

#include "speed-tool/AccClockFeed.h"
#include "speed-tool/AccIcons.h"
#include "speed-tool/AccTool.h"
#include "speed-tool/AccTouch.h"
#include "speed-tool/acc.h"

namespace {

constexpr double kTrackTravel = 135;  // the knob's travel along the 160-point track

std::string rateText(float rate) { return foundation::format("X %.f", static_cast<double>(rate)); }

// A round step button of the card: a two-line title over a pale ground.
std::shared_ptr<ui::Button> stepButton(const ui::Rect& frame, const std::string& title) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setTitle(title, ui::ControlStateNormal);
  button->titleLabel()->setNumberOfLines(0);
  button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
  button->setTitleColor(ui::Color::black(), ui::ControlStateNormal);
  button->titleLabel()->setFont(ui::Font::boldSystemFont(10));
  button->setBackgroundColor(ui::Color::fromRGB255(245, 247, 250));
  button->setCornerRadius(17.5);
  button->setClipsToBounds(true);
  return button;
}

std::shared_ptr<ui::View> roundView(const ui::Rect& frame, const ui::Color& color, double radius) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(color);
  view->setCornerRadius(radius);
  view->setClipsToBounds(true);
  return view;
}

}  // namespace

AccController::~AccController() {
  for (auto token : observers_) foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

void AccController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::clear());
  setupUI();
  changeTheme();
  updateViewsShow();
  auto weak = weakSelf();
  auto& center = foundation::NotificationCenter::defaultCenter();
  observers_.push_back(center.addObserver(ui::kDeviceOrientationDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                            if (auto self = weak.lock()) self->changeRotate();
                                          }));
  observers_.push_back(center.addObserver(kAccThemeChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->changeTheme();
  }));
}

void AccController::setupUI() {
  const ui::Rect screen = ui::Screen::main()->bounds();
  const auto& root = view();
  auto weak = weakSelf();
  // Each control holds its screen weakly and keeps it for the whole action.
  auto on = [weak](void (AccController::*step)()) {
    return [weak, step](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*step)();
    };
  };

  auto background = std::make_shared<ui::Button>(ui::Rect(0, 0, screen.width(), screen.height()));
  background->setBackgroundColor(ui::Color::clear());
  background->addAction(ui::ControlEventTouchUpInside, on(&AccController::topBtnClick));
  root->addSubview(background);

  auto card = std::make_shared<ui::View>(ui::Rect(0, 0, 315, 140));
  card->setCenter(root->center());
  card->setBackgroundColor(ui::Color::white());
  card->setCornerRadius(5);
  card->setClipsToBounds(true);
  root->addSubview(card);
  operationView_ = card;

  auto down = stepButton(ui::Rect(10, 20, 35, 35), "－\n减速");
  down->addAction(ui::ControlEventTouchUpInside, on(&AccController::downBtnClick));
  card->addSubview(down);
  downBtn_ = down;

  auto track = roundView(ui::Rect(55, 25, 160, 25), ui::Color::gray(0.9), 12.5);
  card->addSubview(track);
  sliderBackView_ = track;

  auto fill = roundView(ui::Rect(0, 0, 25, 25), ui::Color(0, 0, 1), 12.5);
  track->addSubview(fill);
  sliderMoveView_ = fill;

  // The knob goes into the track, takes its dot, and goes in once more: above the fill.
  auto knob = roundView(ui::Rect(2.5, 2.5, 20, 20), ui::Color::white(0.8), 10);
  track->addSubview(knob);
  knob->addSubview(roundView(ui::Rect(5, 5, 10, 10), ui::Color::white(), 5));
  track->addSubview(knob);
  sliderIconView_ = knob;

  auto slider = std::make_shared<ui::Slider>(ui::Rect(2.5, -0.5, 155, 25));
  slider->setMinimumTrackTintColor(ui::Color::clear());
  slider->setMaximumTrackTintColor(ui::Color::clear());
  slider->setThumbTintColor(ui::Color::clear());
  slider->addAction(ui::ControlEventValueChanged, [weak](ui::Control& control) {
    if (auto self = weak.lock()) self->sliderChanged(static_cast<ui::Slider&>(control));
  });
  track->addSubview(slider);
  slider_ = slider;

  auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 100, 25));
  label->setCenter(track->center());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(ui::Color::black());
  card->addSubview(label);
  numLab_ = label;

  auto add = stepButton(ui::Rect(225, 20, 35, 35), "＋\n加速");
  add->addAction(ui::ControlEventTouchUpInside, on(&AccController::addBtnClick));
  card->addSubview(add);
  addBtn_ = add;

  auto go = std::make_shared<ui::Button>(ui::Rect(270, 20, 35, 35));
  go->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
  go->setTitle("开始", ui::ControlStateNormal);
  go->setTitle("暂停", ui::ControlStateSelected);
  go->setSelected(AccTool::share()->do_rating());
  go->titleLabel()->setFont(ui::Font::systemFont(12));
  go->setBackgroundColor(ui::Color(1, 0, 0));  // the platform's red
  go->setCornerRadius(17.5);
  go->setClipsToBounds(true);
  go->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control& control) {
    if (auto self = weak.lock()) self->goBtnClick(static_cast<ui::Button&>(control));
  });
  card->addSubview(go);

  const ui::Rect placed = card->frame();
  auto close = std::make_shared<ui::Button>(ui::Rect(placed.x() + placed.width() - 10, placed.y() - 10, 20, 20));
  close->setImage(closeImage(), ui::ControlStateNormal);
  close->addAction(ui::ControlEventTouchUpInside, on(&AccController::closeClick));
  root->addSubview(close);

  auto notice = std::make_shared<ui::Label>(ui::Rect(15, 75, 285, 50));
  notice->setFont(ui::Font::systemFont(12));
  notice->setTextColor(ui::Color::fromRGB255(102, 102, 102));
  notice->setNumberOfLines(0);
  notice->setText(kNotice);
  card->addSubview(notice);
}

void AccController::changeTheme() {
  const ui::Color c = AccTouch::getInstance()->theme_color();
  if (auto track = sliderBackView()) track->setBackgroundColor(c.withAlpha(0.2));
  if (auto fill = sliderMoveView()) fill->setBackgroundColor(c);
  if (auto add = addBtn()) add->setTitleColor(c, ui::ControlStateNormal);
  if (auto down = downBtn()) down->setTitleColor(c, ui::ControlStateNormal);
}

void AccController::updateViewsShow() {
  auto tool = AccTool::share();
  const float rate = tool->rate();
  if (auto label = numLab()) label->setText(rateText(rate));
  auto slider = this->slider();
  if (!slider) return;
  slider->setValue(rate == 1.0f ? 0.0f : rate / static_cast<float>(tool->max()));
  placeKnob(slider->value());
}

void AccController::placeKnob(float v) {
  const float travel = static_cast<float>(kTrackTravel) * v;
  if (auto fill = sliderMoveView()) fill->setFrame(ui::Rect(0, 0, 25.0f + travel, 25));
  if (auto knob = sliderIconView()) knob->setFrame(ui::Rect(2.5f + travel, 2.5, 20, 20));
}

void AccController::sliderChanged(ui::Slider& slider) {
  const float v = slider.value();
  const float t = static_cast<float>(AccTool::share()->max()) * v;
  AccClockFeed::setRate(t <= 1.0f ? 1.0f : t);
  placeKnob(v);
  if (auto label = numLab()) label->setText(rateText(AccTool::share()->rate()));
}

void AccController::addBtnClick() {
  foundation::log("点击加");
  auto tool = AccTool::share();
  const double r = tool->rate();
  float next = tool->rate();
  if (r >= 0 && r <= 9) next = static_cast<float>(r + 1);
  else if (r > 9 && r <= 29) next = static_cast<float>(r + 5);
  else if (r > 29 && r <= 49) next = static_cast<float>(r + 20);
  else if (r > 49) next = static_cast<float>(r + 50);
  const float max = static_cast<float>(tool->max());
  if (next >= max) next = max;
  AccClockFeed::setRate(next);
  updateViewsShow();
}

void AccController::downBtnClick() {
  foundation::log("点击减");
  auto tool = AccTool::share();
  const double r = tool->rate();
  float next = tool->rate();
  if (r >= 0 && r <= 10) next = static_cast<float>(r - 1);
  else if (r > 10 && r <= 30) next = static_cast<float>(r - 5);
  else if (r > 30 && r <= 50) next = static_cast<float>(r - 10);
  else if (r > 50) next = static_cast<float>(r - 50);
  if (next <= 1.0f) next = 1.0f;
  AccClockFeed::setRate(next);
  updateViewsShow();
}

void AccController::goBtnClick(ui::Button& button) {
  button.setSelected(!button.isSelected());
  AccClockFeed::setRunning(button.isSelected());
}

void AccController::closeClick() { acc::acc_hiddenOperation(); }

void AccController::topBtnClick() {
  AccTouch::getInstance()->hideCenterVc();
  AccTouch::showAssistiveTouch();
}

void AccController::changeRotate() {
  if (auto card = operationView()) card->setCenter(view()->center());
}

std::shared_ptr<ui::Image> AccController::closeImage() { return AccTool::stringToImage(AccIcons::closeIcon); }
