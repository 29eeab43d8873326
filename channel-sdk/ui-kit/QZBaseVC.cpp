/*
 * Base screen behaviour. viewDidLoad puts a back button on the bar, viewWillAppear rebuilds the
 * title label that setTitle fills, and popAction removes the tagged title view before popping or
 * dismissing. Return in a text field and a touch on the screen both end editing.
 */
#include "channel-sdk/ui-kit/QZBaseVC.h"

#include "channel-sdk/ui-kit/BundleImage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

void QZBaseVC::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // titlelable_ now points at a new, empty label; a label set as the title view earlier stays in
  // the bar until setTitle is called again.
  titlelable_ = std::make_shared<ui::Label>(ui::Rect(0, 0, 95, 30));
  titlelable_->setTextAlignment(ui::TextAlignment::Center);
  titlelable_->setFont(ui::Font::boldSystemFont(20));
  titlelable_->setTextColor(ui::Color::black());
  view()->setNeedsLayout();
}

void QZBaseVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  createLeftItem();
}

void QZBaseVC::hiddenNavBar(bool hidden) {
  if (auto nav = navigationController()) nav->setNavigationBarHidden(hidden, false);
}

void QZBaseVC::SetBarTitleViewWithTitle(const std::string& title, std::shared_ptr<const ui::Image> image) {
  auto titleView = std::make_shared<ui::View>(ui::Rect(0, 0, 120, 30));
  titleView->setBackgroundColor(ui::Color::clear());
  titleView->setTag(kTitleViewTag);
  if (auto nav = navigationController()) {
    const ui::Rect bar = nav->navigationBar()->frame();
    // The title view is centred on the bar's middle; without a navigation controller it stays at
    // the origin.
    titleView->setCenter({bar.width() / 2, bar.height() / 2});
  }

  // The label takes x 25 to 120 of the 120-point view, which leaves x 0 to 25 for the 20-point
  // image.
  auto label = std::make_shared<ui::Label>(ui::Rect(25, 0, 95, 30));
  label->setText(title);
  label->setFont(ui::Font::boldSystemFont(20));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(ui::Color::black());
  titleView->addSubview(label);

  auto imageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 20, 20));
  imageView->setImage(std::move(image));
  // The image keeps its x centre of 10 and takes the label's y centre of 15, so the two sit on one
  // line.
  imageView->setCenter({imageView->center().x, label->center().y});
  titleView->addSubview(imageView);

  navigationItem()->setTitleView(titleView);
}

void QZBaseVC::setTitle(const std::string& title) {
  // Before the first viewWillAppear there is no label, so the call does nothing.
  if (!titlelable_) return;
  titlelable_->setText(title);
  navigationItem()->setTitleView(titlelable_);
}

void QZBaseVC::createLeftItem() {
  auto container = std::make_shared<ui::View>(ui::Rect(15, 0, 70, 30));
  container->setBackgroundColor(ui::Color::clear());
  auto back = std::make_shared<ui::Button>(ui::Rect(0, 2, 30, 25));
  back->setImage(BundleImage::named("QZ_nav_back"), ui::ControlStateNormal);
  // Through the base, so a screen that replaces the back action gets the button too.
  back->addTarget(this, "popAction", ui::ControlEventTouchUpInside, [weak = weakSelf<QZBaseVC>()](ui::Control&) {
    if (auto screen = weak.lock()) screen->popAction();
  });
  container->addSubview(back);
  navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(container));
}

void QZBaseVC::hiddenLeftBtn() {
  // An empty view as the item hides the back button while the bar still has a left item.
  navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(std::make_shared<ui::View>()));
}

void QZBaseVC::popAction() {
  // The screen may leave the stack below: keep it until the action is over.
  auto self = shared_from_this();
  hiddenLeftBtn();
  auto nav = navigationController();
  if (!nav) return;
  // Removes the view tagged kTitleViewTag found from the navigation bar, such as the one made by
  // SetBarTitleViewWithTitle.
  if (auto titleView = nav->navigationBar()->viewWithTag(kTitleViewTag)) titleView->removeFromSuperview();
  // With only one screen on the stack there is nothing to pop back to, so the whole navigation is
  // dismissed.
  if (nav->viewControllers().size() == 1) {
    nav->dismissViewController(true);
  } else {
    nav->popViewController(true);
  }
}

bool QZBaseVC::textField(ui::TextField& field, ui::TextRange, const std::string& replacement) {
  // Only a replacement that is exactly one newline counts as return; pasted text that contains a
  // newline is accepted.
  if (replacement == "\n") {
    field.resignFirstResponder();
    return false;
  }
  return true;
}

bool QZBaseVC::textFieldShouldBeginEditing(ui::TextField&) { return true; }

void QZBaseVC::touchesBegan(const ui::Touches&) {
  // Editing is ended only once the view exists.
  if (isViewLoaded()) view()->endEditing(true);
}
