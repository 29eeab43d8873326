// The channel screens' base and navigation screen: back button and back action, title views,
// the bar, keyboard dismissal, rotation by the top screen and the back swipe.
#include "channel-sdk/ui-kit/QZBaseVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SettingsTestSupport.h"
#include "channel-sdk/ui-kit/QZBaseNav.h"
#include "foundation/Clock.h"
#include "support/ui/UITestSupport.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

// A channel screen with the orientations its subclass would answer.
class OrientedScreen : public QZBaseVC {
 public:
  // Defaults to landscape with rotation; the preferred orientation is portrait only when the mask
  // is exactly portrait, and LandscapeRight otherwise.
  explicit OrientedScreen(unsigned mask = ui::InterfaceOrientationMaskLandscape, bool rotates = true)
      : mask_(mask), rotates_(rotates) {}
  unsigned supportedInterfaceOrientations() const override { return mask_; }
  bool shouldAutorotate() const override { return rotates_; }
  ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
    return mask_ == ui::InterfaceOrientationMaskPortrait ? ui::InterfaceOrientation::Portrait
                                                         : ui::InterfaceOrientation::LandscapeRight;
  }

 private:
  unsigned mask_;
  bool rotates_;
};

class BaseScreenTest : public settingstest::ChannelSettingsTest {
 protected:
  void SetUp() override {
    settingstest::ChannelSettingsTest::SetUp();
    // The .keep file makes QZSDK.bundle exist, and a plain 30x25 black PNG serves as the back
    // arrow the screens load from it.
    writeBundleFile("QZSDK.bundle/.keep", "");
    ASSERT_TRUE(ui::Image::filled(ui::Color::black(), ui::Size{30, 25})
                    ->writePng(bundleDir() / "QZSDK.bundle" / "QZ_nav_back.png"));
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 480, 320));
    window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    // A plain controller is the window's root, so the navigation screen is presented over it and
    // its dismissal can be checked through presentedViewController.
    window_->setRootViewController(host_);
    window_->makeKeyAndVisible();
    nav_ = std::make_shared<QZBaseNav>(first_);
    // Presenting without animation and laying out makes the first screen appear, which builds its
    // title label.
    host_->presentViewController(nav_, false);
    nav_->view()->layoutIfNeeded();
  }

  // The back button of a screen: the button in its left item's container.
  std::shared_ptr<ui::Button> backButton(const std::shared_ptr<QZBaseVC>& screen) {
    // Returns null when the screen has no left item or the item has no custom view; otherwise
    // returns the first Button inside the container.
    const auto& item = screen->navigationItem()->leftBarButtonItem();
    if (!item || !item->customView()) return nullptr;
    return testsupport::findViewOfType<ui::Button>(item->customView());
  }

  testsupport::ScopedUIReset reset_;
  foundation::ScopedManualClock clock_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> host_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<OrientedScreen> first_ = std::make_shared<OrientedScreen>();
  std::shared_ptr<QZBaseNav> nav_;
};

TEST_F(BaseScreenTest, TheBackButtonIsTheBundleArrowInAClearContainer) {
  const auto& item = first_->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->customView());
  // The bar places the container; its size is the screen's.
  EXPECT_EQ(item->customView()->frame().size, (ui::Size{70, 30}));
  EXPECT_EQ(item->customView()->backgroundColor(), ui::Color::clear());
  auto back = backButton(first_);
  ASSERT_TRUE(back);
  // The 30x25 arrow sits at y 2 inside the 70x30 container, its size taken from the PNG.
  EXPECT_EQ(back->frame(), ui::Rect(0, 2, 30, 25));
  auto image = back->imageForState(ui::ControlStateNormal);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ui::Size{30, 25}));
  EXPECT_EQ(nav_->navigationBar()->leftItemView(), item->customView());
}

TEST_F(BaseScreenTest, BackOnTheFirstScreenDismissesTheWholeNavigationScreen) {
  // On the root screen, back dismisses the presented navigation screen; the second on the manual
  // clock lets the dismissal finish, and the stack is left as it was.
  ASSERT_TRUE(testsupport::tap(backButton(first_)));
  clock_.advance(1.0);
  EXPECT_EQ(host_->presentedViewController(), nullptr);
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, BackOnALaterScreenPopsOneScreenAndHidesItsButtonAtOnce) {
  auto second = std::make_shared<OrientedScreen>();
  nav_->pushViewController(second, false);
  auto back = backButton(second);
  ASSERT_TRUE(testsupport::tap(back));
  EXPECT_EQ(backButton(second), nullptr) << "the left item is an empty view now";
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_EQ(nav_->topViewController(), first_);
  clock_.advance(1.0);
  // After the pop, the navigation screen is still presented.
  EXPECT_EQ(host_->presentedViewController(), nav_);
}

TEST_F(BaseScreenTest, AScreenThatReplacesTheBackActionGetsTheButton) {
  struct AskingScreen : OrientedScreen {
    int asked = 0;
    // Overriding popAction takes the tap in place of the default pop.
    void popAction() override { ++asked; }
  };
  auto second = std::make_shared<AskingScreen>();
  nav_->pushViewController(second, false);
  ASSERT_TRUE(testsupport::tap(backButton(second)));
  EXPECT_EQ(second->asked, 1);
  EXPECT_EQ(nav_->topViewController(), second) << "the replaced action decides whether to leave";
}

TEST_F(BaseScreenTest, HidingTheBackButtonLeavesAnEmptyView) {
  first_->hiddenLeftBtn();
  const auto& item = first_->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(item && item->customView());
  EXPECT_TRUE(item->customView()->subviews().empty());
  // A plain View with no subviews replaces the button container.
  EXPECT_EQ(item->customView()->className(), "View");
}

TEST_F(BaseScreenTest, TheTitleGoesIntoANewBoldLabelEachAppearance) {
  auto label = first_->titlelable();
  ASSERT_TRUE(label);
  // The label built on appearance is 95x30, bold 20, centred and black.
  EXPECT_EQ(label->frame(), ui::Rect(0, 0, 95, 30));
  EXPECT_EQ(label->font(), ui::Font::boldSystemFont(20));
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
  EXPECT_EQ(label->textColor(), ui::Color::black());
  first_->setTitle("账号登录");
  EXPECT_EQ(label->text(), "账号登录");
  EXPECT_EQ(first_->navigationItem()->titleView(), label);
  // setTitle writes into the label and leaves the screen's own title empty.
  EXPECT_EQ(first_->title(), "") << "the screen's own title is not set";

  auto second = std::make_shared<OrientedScreen>();
  nav_->pushViewController(second, false);
  nav_->popViewController(false);
  // Pushing and popping makes first_ appear again, which builds a fresh label.
  EXPECT_NE(first_->titlelable(), label);
}

TEST_F(BaseScreenTest, ATitleBeforeTheFirstAppearanceShowsNothing) {
  auto fresh = std::make_shared<OrientedScreen>();
  fresh->setTitle("早");
  // With no appearance yet there is no label, so the title is dropped.
  EXPECT_EQ(fresh->titlelable(), nullptr);
  EXPECT_EQ(fresh->navigationItem()->titleView(), nullptr);
}

TEST_F(BaseScreenTest, TheImageTitleViewHasTheImageBesideTheTextAndTheBackActionRemovesIt) {
  auto second = std::make_shared<OrientedScreen>();
  nav_->pushViewController(second, false);
  second->SetBarTitleViewWithTitle("充值中心", ui::Image::filled(ui::Color::white(), ui::Size{20, 20}));
  auto titleView = second->navigationItem()->titleView();
  ASSERT_TRUE(titleView);
  EXPECT_EQ(titleView->tag(), QZBaseVC::kTitleViewTag);
  EXPECT_EQ(titleView->frame().size, (ui::Size{120, 30}));
  EXPECT_EQ(titleView->backgroundColor(), ui::Color::clear());
  auto label = testsupport::findViewOfType<ui::Label>(titleView);
  auto image = testsupport::findViewOfType<ui::ImageView>(titleView);
  ASSERT_TRUE(label && image);
  // The 20x20 image sits at x 0, centred by y 5 in the 30-point height, and the label starts at x
  // 25, so 25 plus 95 gives the 120 width.
  EXPECT_EQ(label->frame(), ui::Rect(25, 0, 95, 30));
  EXPECT_EQ(label->text(), "充值中心");
  EXPECT_EQ(label->font(), ui::Font::boldSystemFont(20));
  EXPECT_EQ(image->frame(), ui::Rect(0, 5, 20, 20));
  // The tagged title view is found on the bar itself, and popAction takes it off again.
  EXPECT_EQ(nav_->navigationBar()->viewWithTag(QZBaseVC::kTitleViewTag), titleView);

  second->popAction();
  EXPECT_EQ(titleView->superview(), nullptr);
}

TEST_F(BaseScreenTest, TheBarHidesAndShows) {
  first_->hiddenNavBar(true);
  EXPECT_TRUE(nav_->isNavigationBarHidden());
  first_->hiddenNavBar(false);
  EXPECT_FALSE(nav_->isNavigationBarHidden());
}

TEST_F(BaseScreenTest, ReturnClosesTheKeyboardWithoutALineBreak) {
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 200, 30));
  field->setDelegate(first_);
  first_->view()->addSubview(field);
  // type returns how many characters were entered.
  EXPECT_EQ(testsupport::type(field, "ab"), 2u);
  ASSERT_TRUE(field->isFirstResponder());
  // Return ends editing and adds no line break to the text.
  testsupport::pressReturn(field);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_FALSE(field->isFirstResponder());
  // Only a lone line break is refused.
  EXPECT_TRUE(first_->textField(*field, {2, 0}, "\n\n"));
  EXPECT_TRUE(first_->textField(*field, {2, 0}, "c"));
  EXPECT_TRUE(first_->textFieldShouldBeginEditing(*field));
}

TEST_F(BaseScreenTest, ATouchOnTheScreenEndsEditing) {
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 100, 30));
  field->setDelegate(first_);
  first_->view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  auto empty = std::make_shared<ui::View>(ui::Rect(300, 150, 40, 40));
  first_->view()->addSubview(empty);
  // A tap on any other view of the screen resigns the field.
  ASSERT_TRUE(testsupport::tap(empty));
  EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(BaseScreenTest, TheNavigationScreenHasAWhiteBarAndBlackItemTitles) {
  EXPECT_EQ(nav_->navigationBar()->barTintColor(), ui::Color::white());
  EXPECT_EQ(ui::BarButtonItem::appearanceTitleColor(), ui::Color::black());
}

TEST_F(BaseScreenTest, RotationFollowsTheTopScreenAfterAPush) {
  // The navigation screen answers with the top screen's mask and rotation flag.
  EXPECT_EQ(nav_->supportedInterfaceOrientations(), static_cast<unsigned>(ui::InterfaceOrientationMaskLandscape));
  EXPECT_TRUE(nav_->shouldAutorotate());
  nav_->pushViewController(std::make_shared<OrientedScreen>(ui::InterfaceOrientationMaskPortrait, false), false);
  EXPECT_EQ(nav_->supportedInterfaceOrientations(), static_cast<unsigned>(ui::InterfaceOrientationMaskPortrait));
  EXPECT_FALSE(nav_->shouldAutorotate());
  EXPECT_EQ(nav_->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
}

TEST_F(BaseScreenTest, TheBackSwipeBeginsOnlyWithASecondScreenAndNoTransition) {
  ui::PanGestureRecognizer pan;
  // With only the root screen there is nothing to swipe back to.
  EXPECT_FALSE(nav_->gestureRecognizerShouldBegin(pan));
  nav_->pushViewController(std::make_shared<OrientedScreen>(), true);
  EXPECT_FALSE(nav_->gestureRecognizerShouldBegin(pan)) << "still moving";
  clock_.advance(1.0);
  // Once the clock finishes the animated push, the swipe may begin.
  EXPECT_TRUE(nav_->gestureRecognizerShouldBegin(pan));
}

TEST_F(BaseScreenTest, TheBackSwipeIsInstalledOnceAndGoesBackAScreen) {
  // The install flag is process-wide, so it is cleared first; the second call then adds nothing.
  QZBaseNav::forgetGestureForTesting();
  nav_->overrideGesture();
  nav_->overrideGesture();
  ASSERT_EQ(nav_->view()->gestureRecognizers().size(), 1u);
  // A swipe on the first screen alone does nothing.
  ASSERT_TRUE(testsupport::pan(nav_->view(), ui::Point{20, 200}, ui::Point{400, 200}));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);

  nav_->pushViewController(std::make_shared<OrientedScreen>(), false);
  clock_.advance(1.0);
  // A short swipe stays; one past half the width goes back.
  ASSERT_TRUE(testsupport::pan(nav_->view(), ui::Point{20, 200}, ui::Point{120, 200}));
  EXPECT_EQ(nav_->viewControllers().size(), 2u);
  ASSERT_TRUE(testsupport::pan(nav_->view(), ui::Point{20, 200}, ui::Point{400, 200}));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);

  auto other = std::make_shared<QZBaseNav>(std::make_shared<OrientedScreen>());
  // view() loads the other navigation screen's view before the install is tried.
  other->view();
  other->overrideGesture();
  EXPECT_TRUE(other->view()->gestureRecognizers().empty()) << "once per process";
}

}  // namespace

namespace {

// The picture goes to ORVANTA_UI_SNAPSHOT_DIR when a person wants to look at it.
TEST_F(BaseScreenTest, TheBarIsWhiteWithTheBackArrowLeftAndTheTitleInTheMiddle) {
  first_->setTitle("账号登录");
  nav_->view()->layoutIfNeeded();
  // The checks below read pixels from a fresh render of the screen, not from the saved picture.
  ASSERT_TRUE(ui::snapshot(testsupport::picturePath(bundleDir(), "base-screen.png")));
  auto image = ui::Renderer().renderScreen(1);
  const auto bar = nav_->navigationBar()->frame();
  const auto back = backButton(first_);
  ASSERT_TRUE(back);
  // Converting to nullptr gives window coordinates, which the pixel reads below use directly.
  const ui::Rect arrow = back->convertRectToView(back->bounds(), nullptr);
  // Sixty points left of the bar's right end, at its middle height, is plain bar and expected
  // fully white; the arrow's centre is expected black.
  EXPECT_EQ(image->pixel(static_cast<int>(bar.maxX()) - 60, static_cast<int>(bar.midY())), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(static_cast<int>(arrow.midX()), static_cast<int>(arrow.midY())), 0xFF000000u);
  const ui::Rect title = first_->titlelable()->convertRectToView(first_->titlelable()->bounds(), nullptr);
  // The title label is centred on the bar to within a point.
  EXPECT_NEAR(title.midX(), bar.midX(), 1);
}

}  // namespace
