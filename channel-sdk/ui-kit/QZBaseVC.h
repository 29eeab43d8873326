#pragma once
// The base of the channel SDK's screens: a back button on the left of the bar, a title label
// or an image-and-text title view, and the keyboard going away on return or a touch outside.
// Main thread only.
#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

class QZBaseVC : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  // The tag of the title view of SetBarTitleViewWithTitle, which the back action removes.
  static constexpr int kTitleViewTag = 10001;

  QZBaseVC() = default;

  // The title label, made anew each time the screen is about to appear.
  const std::shared_ptr<ui::Label>& titlelable() const { return titlelable_; }
  void setTitlelable(std::shared_ptr<ui::Label> label) { titlelable_ = std::move(label); }

  void viewWillAppear(bool animated) override;
  void viewDidLoad() override;
  // Shows or hides the navigation bar, without animation.
  void hiddenNavBar(bool hidden);
  // An image beside a bold title, in the middle of the bar.
  void SetBarTitleViewWithTitle(const std::string& title, std::shared_ptr<const ui::Image> image);
  // The text goes into the title label, which becomes the bar's title view; the screen's own
  // title stays as it was. Before the first appearance there is no label and nothing shows.
  void setTitle(const std::string& title) override;
  void createLeftItem();
  void hiddenLeftBtn();
  // The back button's action: leaves the screen (dismissing the navigation when it is the
  // only screen). Screens that must tidy up or ask first (the pay centre, the web payment
  // page) replace it; the button calls it through this base.
  virtual void popAction();

  // Return closes the keyboard and inserts nothing; other changes are taken.
  bool textField(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldBeginEditing(ui::TextField& field) override;
  // A touch on the screen ends editing; it goes no further.
  void touchesBegan(const ui::Touches& touches) override;

 private:
  std::shared_ptr<ui::Label> titlelable_;
};
