#pragma once
// A modal alert with a title, a message, a cancel button and other buttons. Button indexes:
// the cancel button first (0) when there is one, then the others in order. show() puts the
// alert in a window of its own at the alert level, which is key while it shows; tapping a
// button tells the delegate (clicked, will dismiss, did dismiss) and takes the alert away.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void alertViewWillDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void alertViewDidDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

class AlertView : public View {
 public:
  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
            std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
  ~AlertView() override;

  std::string className() const override { return "AlertView"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string t);
  const std::string& message() const { return message_; }
  void setMessage(std::string m);
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
  // Called after the delegate's clickedButtonAtIndex, for code that keeps no delegate.
  void setClickHandler(std::function<void(AlertView&, int)> handler) { clickHandler_ = std::move(handler); }

  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  int cancelButtonIndex() const { return cancelIndex_; }
  std::string buttonTitleAtIndex(int index) const;

  void show();
  bool isVisible() const { return window_ != nullptr; }
  // Takes the alert away as if that button ended it: the delegate hears will and did dismiss
  // (did: when the clock passes the fade-out, if animated), not clicked.
  void dismissWithClickedButtonIndex(int index, bool animated);

  // The alerts on screen, oldest first (the last is the one in front).
  static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

  // A text field in the box, under the message and above the buttons (fields stack in the
  // order added).
  void addTextField(std::shared_ptr<TextField> field);
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

  // The title's and the message's font and colour (unset: the alert's own).
  struct TextStyle {
    std::optional<Font> font;
    std::optional<Color> color;
  };
  const TextStyle& titleStyle() const { return titleStyle_; }
  void setTitleStyle(TextStyle style);
  const TextStyle& messageStyle() const { return messageStyle_; }
  void setMessageStyle(TextStyle style);
  // The labels showing the title and the message (once the box is built), or nullptr.
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }

  // The box's buttons, in index order (tests tap them).
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

  void layoutSubviews() override;

 private:
  void rebuild();
  void buttonTapped(int index);
  std::weak_ptr<Window> previousKeyWindow_;
  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::function<void(AlertView&, int)> clickHandler_;
  std::vector<std::string> buttonTitles_;
  int cancelIndex_ = -1;
  std::shared_ptr<Window> window_;
  std::shared_ptr<View> box_;
  TextStyle titleStyle_;
  TextStyle messageStyle_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::vector<std::shared_ptr<TextField>> textFields_;
};

}  // namespace ui
