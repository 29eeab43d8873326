#pragma once
// A modal alert screen with a title, a message and actions. It is presented from a screen
// over the presenter (which stays visible underneath); tapping an action dismisses it and then
// runs the action's handler. A cancel action stands first, as on the alert view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { ActionSheet, Alert };

class AlertAction {
 public:
  using Handler = std::function<void(AlertAction&)>;
  AlertAction(std::string title, AlertActionStyle style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
  static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = nullptr) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
  }

  const std::string& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  // The colour of the action's title (unset: the platform's).
  const std::optional<Color>& titleTextColor() const { return titleColor_; }
  void setTitleTextColor(std::optional<Color> c) { titleColor_ = std::move(c); }
  const Handler& handler() const { return handler_; }

 private:
  std::string title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
  std::optional<Color> titleColor_;
};

class AlertController : public ViewController {
 public:
  AlertController(std::string title, std::string message, AlertControllerStyle style = AlertControllerStyle::Alert);

  const std::string& message() const { return message_; }
  void setMessage(std::string m) { message_ = std::move(m); }
  AlertControllerStyle preferredStyle() const { return style_; }
  // The font and colour of the title and of the message, over their whole text (unset: the
  // alert's own).
  const AlertView::TextStyle& titleStyle() const { return titleStyle_; }
  void setTitleStyle(AlertView::TextStyle style);
  const AlertView::TextStyle& messageStyle() const { return messageStyle_; }
  void setMessageStyle(AlertView::TextStyle style);
  void addAction(std::shared_ptr<AlertAction> action);
  // In the order added.
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }

  // A text field shown under the message; configure may set it up before it shows.
  void addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure = nullptr);
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

  // What tapping the action's button does: dismiss, then the handler.
  void performAction(const std::shared_ptr<AlertAction>& action);
  // The button standing for an action (after the view loaded), or nullptr.
  std::shared_ptr<Button> buttonForAction(const std::shared_ptr<AlertAction>& action);

  // The alert screens being shown, oldest first.
  static std::vector<std::shared_ptr<AlertController>> visibleAlertControllers();

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  // The actions in the order of the view's buttons (the cancel action first).
  std::vector<std::shared_ptr<AlertAction>> buttonOrder() const;

  std::string message_;
  AlertControllerStyle style_;
  AlertView::TextStyle titleStyle_;
  AlertView::TextStyle messageStyle_;
  std::vector<std::shared_ptr<TextField>> textFields_;
  std::vector<std::shared_ptr<AlertAction>> actions_;
  std::shared_ptr<AlertView> alert_;
};

}  // namespace ui
