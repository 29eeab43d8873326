/*
 * Wraps an AlertView as a full-screen modal screen. The first cancel action is moved to the front,
 * the alert view is built from the action titles and text fields, and taps map back by button
 * index to actions through a click handler. performAction dismisses before running the handler,
 * and appear and disappear callbacks keep a main-thread list of shown controllers.
 */
#include "ui/AlertController.h"

#include <algorithm>

#include "ui/Screen.h"

namespace ui {

namespace {
std::vector<std::weak_ptr<AlertController>>& shownControllers() {
  static std::vector<std::weak_ptr<AlertController>> shown;  // main thread only
  return shown;
}
}  // namespace

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
  setTitle(std::move(title));
  // Over-full-screen presentation keeps the presenter visible beneath the alert.
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void AlertController::setTitleStyle(AlertView::TextStyle style) {
  titleStyle_ = std::move(style);
  if (alert_) alert_->setTitleStyle(titleStyle_);
}

void AlertController::setMessageStyle(AlertView::TextStyle style) {
  messageStyle_ = std::move(style);
  if (alert_) alert_->setMessageStyle(messageStyle_);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
  if (!action) return;
  actions_.push_back(std::move(action));
  if (alert_) {
    // Actions added after the view loaded show too.
    alert_.reset();
    loadView();
  }
}

std::vector<std::shared_ptr<AlertAction>> AlertController::buttonOrder() const {
  std::vector<std::shared_ptr<AlertAction>> order;
  // Only the first Cancel action moves to the front, and later Cancel actions keep their added
  // order among the rest; for example, [OK, Cancel, Delete] becomes [Cancel, OK, Delete].
  auto cancel = std::find_if(actions_.begin(), actions_.end(),
                             [](const auto& a) { return a->style() == AlertActionStyle::Cancel; });
  if (cancel != actions_.end()) order.push_back(*cancel);
  for (const auto& a : actions_) {
    // When there is no cancel action this compares against null, so every action passes.
    if (a != (cancel != actions_.end() ? *cancel : nullptr)) order.push_back(a);
  }
  return order;
}

void AlertController::loadView() {
  const auto order = buttonOrder();
  std::optional<std::string> cancelTitle;
  std::vector<std::string> others;
  for (const auto& a : order) {
    // A second Cancel action becomes an ordinary button, so title positions stay aligned with
    // order and with the view's button indexes.
    if (a->style() == AlertActionStyle::Cancel && !cancelTitle) cancelTitle = a->title();
    else others.push_back(a->title());
  }
  // No delegate is given: taps reach the controller only through the click handler set below.
  alert_ = std::make_shared<AlertView>(title(), message_, std::weak_ptr<AlertViewDelegate>(), cancelTitle, others);
  for (const auto& field : textFields_) alert_->addTextField(field);
  alert_->setTitleStyle(titleStyle_);
  alert_->setMessageStyle(messageStyle_);
  alert_->setFrame(Screen::main()->bounds());
  alert_->layoutIfNeeded();
  auto weak = weakSelf<AlertController>();
  const auto& buttons = alert_->buttons();
  // Bounded by both sizes; button i stands for order[i] because AlertView puts the cancel title at
  // 0 and the rest after it.
  for (std::size_t i = 0; i < buttons.size() && i < order.size(); ++i) {
    const auto& action = order[i];
    if (action->titleTextColor()) buttons[i]->setTitleColor(*action->titleTextColor());
    else if (action->style() == AlertActionStyle::Destructive) buttons[i]->setTitleColor(Color(1, 0.23, 0.19));
    buttons[i]->setEnabled(action->isEnabled());
  }
  // The box's own handling would take the alert view away by itself: the screen does it here.
  alert_->setClickHandler([weak, order](AlertView&, int index) {
    auto self = weak.lock();
    if (self && index >= 0 && static_cast<std::size_t>(index) < order.size()) self->performAction(order[static_cast<std::size_t>(index)]);
  });
  setView(alert_);
}

void AlertController::addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure) {
  auto field = std::make_shared<TextField>();
  if (configure) configure(*field);
  textFields_.push_back(field);
}

std::shared_ptr<Button> AlertController::buttonForAction(const std::shared_ptr<AlertAction>& action) {
  view();
  const auto order = buttonOrder();
  const auto& buttons = alert_->buttons();
  for (std::size_t i = 0; i < order.size() && i < buttons.size(); ++i) {
    if (order[i] == action) return buttons[i];
  }
  return nullptr;
}

void AlertController::performAction(const std::shared_ptr<AlertAction>& action) {
  if (!action || !action->isEnabled()) return;
  // Keeps the controller alive through dismissal, which may drop the last outside reference, and
  // through the handler call.
  auto keep = shared_from_this();
  dismissViewController(true);
  if (action->handler()) action->handler()(*action);
}

void AlertController::viewDidAppear(bool) {
  auto& shown = shownControllers();
  // Drops entries whose controllers are gone before adding this one, so the list does not collect
  // dead entries.
  std::erase_if(shown, [](const auto& w) { return w.expired(); });
  shown.push_back(std::static_pointer_cast<AlertController>(shared_from_this()));
}

void AlertController::viewDidDisappear(bool) {
  std::erase_if(shownControllers(), [this](const auto& w) {
    auto c = w.lock();
    return !c || c.get() == this;
  });
}

std::vector<std::shared_ptr<AlertController>> AlertController::visibleAlertControllers() {
  std::vector<std::shared_ptr<AlertController>> out;
  for (const auto& w : shownControllers()) {
    if (auto c = w.lock()) out.push_back(c);
  }
  return out;
}

}  // namespace ui
