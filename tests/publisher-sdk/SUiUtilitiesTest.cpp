/*
 * Tests the SDK's UI helpers on the ui layer: SHUD's wrappers over ui::HUD, SWindowManager's own
 * window above the game's, and SUtils' image lookup, empty-text check, alert and screen openers.
 * WithGameWindow resets SDataCenter, sets a 667x375 landscape screen and shows a key game window
 * before each test. SUtilsOpeners swaps the web-page and real-name factories for lambdas that
 * record each request and return one shared ViewController. Afterwards it restores the factories
 * it found at construction, so the last test can still find the program's own openers registered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SUtils.h"
#include "publisher-sdk/SWindowManager.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/HUD.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// The game's window, shown and key, as the app has it when the SDK opens a screen.
class WithGameWindow : public testing::Test {
 protected:
  void SetUp() override {
    SDataCenter::resetInstanceForTests();
    // Landscape bounds, so the SDK window's frame can be compared with the game window's bounds.
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 667, 375));
    game_ = std::make_shared<ui::Window>();
    game_->makeKeyAndVisible();
  }
  void TearDown() override { SDataCenter::resetInstanceForTests(); }

  // Declared before game_, so it is destroyed after the game window is released.
  testsupport::ScopedUIReset ui_;
  std::shared_ptr<ui::Window> game_;
};

// Keeps the application's window order and leaves hidden windows out; tests compare the result
// with the expected stack, game first.
std::vector<ui::Window*> visibleWindows() {
  std::vector<ui::Window*> out;
  for (auto& w : ui::Application::shared().windows()) {
    if (!w->isHidden()) out.push_back(w.get());
  }
  return out;
}

}  // namespace

// --- SHUD

TEST(SHUD, DefaultsAreADarkHUDWhoseMaskBlocksTouches) {
  // The reset puts the global HUD settings back for later tests.
  testsupport::ScopedUIReset ui;
  // defaultSettings writes the global ui::HUD style and mask type, which the next two lines read
  // back.
  SHUD::defaultSettings();
  EXPECT_EQ(ui::HUD::style(), ui::HUDStyle::Dark);
  EXPECT_EQ(ui::HUD::maskType(), ui::HUDMaskType::Clear);
}

TEST(SHUD, EachOperationShowsItsKindOfHUD) {
  testsupport::ScopedUIReset ui;
  // A manual clock lets the info HUD's self-dismissal be driven without real waiting.
  foundation::ScopedManualClock clock;
  // Each SHUD function is paired with the HUD kind it must show; each call replaces the HUD shown
  // before it.
  const std::pair<void (*)(const std::string&), ui::HUDKind> cases[] = {
      {&SHUD::showWithStatus, ui::HUDKind::Spinner},
      {&SHUD::showSuccessWithStatus, ui::HUDKind::Success},
      {&SHUD::showErrorWithStatus, ui::HUDKind::Error},
      {&SHUD::showInfoWithStatus, ui::HUDKind::Info},
  };
  for (const auto& [show, kind] : cases) {
    show("验证中···");
    EXPECT_EQ(ui::HUD::kind(), kind);
    EXPECT_EQ(ui::HUD::status(), "验证中···");
  }
  // After 10 s on the manual clock the info HUD, which was shown last, is gone; the spinner shown
  // next is then closed by an explicit dismiss.
  clock.advance(10);
  EXPECT_FALSE(ui::HUD::isVisible()) << "the info mark went away by itself";
  SHUD::showWithStatus("加载中···");
  SHUD::dismiss();
  EXPECT_FALSE(ui::HUD::isVisible());
}

TEST(SHUD, WorksFromTheScriptThread) {
  testsupport::ScopedUIReset ui;
  // The call runs on another thread that is joined at once; the kind is then awaited, because the
  // change may reach the UI afterwards.
  std::thread([] { SHUD::showErrorWithStatus("网络错误"); }).join();
  ASSERT_TRUE(testsupport::waitFor([] { return ui::HUD::kind() == ui::HUDKind::Error; })) << "the error HUD showed";
}

// --- SWindowManager

TEST_F(WithGameWindow, AnSDKScreenGetsAWindowOfItsOwnAboveTheGame) {
  auto manager = std::make_shared<SWindowManager>();
  // Before any screen opens, keyWindow is the game's window and the manager owns no window.
  EXPECT_EQ(manager->keyWindow(), game_);
  EXPECT_EQ(manager->window(), nullptr);
  auto form = std::make_shared<ui::ViewController>();
  // setRootController creates the SDK window at the game's bounds, puts the controller in it and
  // makes it key, stacked above the game.
  manager->setRootController(form);
  auto sdk = manager->window();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(sdk->frame(), game_->bounds());
  EXPECT_EQ(sdk->rootViewController(), form);
  EXPECT_TRUE(sdk->isKeyWindow());
  EXPECT_EQ(visibleWindows(), (std::vector<ui::Window*>{game_.get(), sdk.get()}));
}

TEST_F(WithGameWindow, ASecondScreenReplacesTheFirstInTheSameWindow) {
  auto manager = std::make_shared<SWindowManager>();
  auto first = std::make_shared<ui::ViewController>(), second = std::make_shared<ui::ViewController>();
  manager->setRootController(first);
  auto sdk = manager->window();
  ASSERT_NE(sdk, nullptr);
  // A second controller reuses the same window, and the first one's view leaves the hierarchy; two
  // windows stay visible.
  manager->setRootController(second);
  EXPECT_EQ(manager->window(), sdk);
  EXPECT_EQ(sdk->rootViewController(), second);
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(visibleWindows().size(), 2u);
}

TEST_F(WithGameWindow, RemovingTheTopWindowGivesTheGameBackItsKeyStatus) {
  auto manager = std::make_shared<SWindowManager>();
  manager->setRootController(std::make_shared<ui::ViewController>());
  auto sdk = manager->window();
  // removeTopWindow hides the SDK window, clears its root, forgets it and makes the game key
  // again; the next setRootController builds a new window.
  manager->removeTopWindow();
  EXPECT_EQ(manager->window(), nullptr);
  EXPECT_TRUE(sdk->isHidden());
  EXPECT_EQ(sdk->rootViewController(), nullptr);
  EXPECT_TRUE(game_->isKeyWindow());
  manager->setRootController(std::make_shared<ui::ViewController>());
  EXPECT_NE(manager->window(), sdk) << "the next screen gets a fresh window";
}

TEST_F(WithGameWindow, RemovingWithNoSDKWindowOnlyMakesTheGameKey) {
  auto manager = std::make_shared<SWindowManager>();
  auto other = std::make_shared<ui::Window>();
  other->makeKeyAndVisible();
  // With no SDK window, the other key window stays shown; only key status moves back to the game.
  manager->removeTopWindow();
  EXPECT_TRUE(game_->isKeyWindow());
  EXPECT_FALSE(other->isHidden());
  EXPECT_EQ(manager->window(), nullptr);
}

TEST(SWindowManager, IsOneManagerForTheProcess) {
  // getInstance returns the same object on every call.
  EXPECT_EQ(SWindowManager::getInstance(), SWindowManager::getInstance());
}

// --- SUtils

TEST(SUtils, ImagesComeFromTheSDKResourceBundle) {
  // "close" resolves in the resource bundle; an unknown name and a path that climbs out with ..
  // both give nullptr.
  auto close = SUtils::imageFromBundle("close");
  ASSERT_NE(close, nullptr);
  EXPECT_GT(close->size().width, 0);
  EXPECT_EQ(SUtils::imageFromBundle("no_such_image"), nullptr);
  EXPECT_EQ(SUtils::imageFromBundle("../Info"), nullptr);
}

TEST(SUtils, EmptyTextTest) {
  // nullopt and the empty string count as empty; a single space does not, so no trimming is done.
  EXPECT_TRUE(SUtils::isNilOrEmptyString(std::nullopt));
  EXPECT_TRUE(SUtils::isNilOrEmptyString(std::string()));
  EXPECT_FALSE(SUtils::isNilOrEmptyString(std::string(" ")));
  EXPECT_FALSE(SUtils::isNilOrEmptyString(std::string("a")));
}

TEST_F(WithGameWindow, TheAlertHasOneConfirmButtonThatOnlyClosesIt) {
  // The alert has a single button; tapping it removes the alert and leaves the game window key.
  SUtils::showAlert("提示", "支付失败");
  auto alert = testsupport::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "支付失败");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_TRUE(testsupport::tapAlertButton(0));
  EXPECT_EQ(testsupport::topAlert(), nullptr);
  EXPECT_TRUE(game_->isKeyWindow());
}

class SUtilsOpeners : public WithGameWindow {
 protected:
  void SetUp() override {
    WithGameWindow::SetUp();
    // The shared manager is given the game window as key, so removing the SDK window can hand key
    // status back to it.
    manager_ = SWindowManager::getInstance();
    manager_->setKeyWindow(game_);
    // Each factory records its request and returns screen_, so tests can check both what was asked
    // for and that screen_ lands in the SDK window.
    SUtils::setWebViewFactory([this](const SUtils::WebViewRequest& r) {
      webRequests_.push_back(r);
      return screen_;
    });
    SUtils::setCertificationFactory([this](const SUtils::CertificationRequest& r) {
      certificationRequests_.push_back(r);
      return screen_;
    });
  }
  void TearDown() override {
    // Closes any screen a test opened and clears the key window before the factories are restored
    // and SDataCenter is reset.
    manager_->removeTopWindow();
    manager_->setKeyWindow(nullptr);
    // Later tests find the screens' own factories, as the program does.
    SUtils::setWebViewFactory(foundWebViewFactory_);
    SUtils::setCertificationFactory(foundCertificationFactory_);
    WithGameWindow::TearDown();
  }

  // These are initialised at construction, before SetUp replaces the factories, so they hold the
  // program's registered openers.
  const SUtils::WebViewFactory foundWebViewFactory_ = SUtils::webViewFactory();
  const SUtils::CertificationFactory foundCertificationFactory_ = SUtils::certificationFactory();
  std::shared_ptr<SWindowManager> manager_;
  std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
  std::vector<SUtils::WebViewRequest> webRequests_;
  std::vector<SUtils::CertificationRequest> certificationRequests_;
};

TEST_F(SUtilsOpeners, TheWebPageOpensInTheSDKWindowWithItsConfiguration) {
  auto image = ui::Image::filled(ui::Color::white(), {30, 30});
  // There are three calls: one with no config, one with an image and a frame string, and one with
  // neither. configured is set whenever a config is passed, even an empty one. The frame string
  // parses to Rect(10, 20, 300, 200), and no frame gives the null rectangle.
  SUtils::openWebView("https://pay.example/p?id=1");
  SUtils::openWebView("https://pay.example/a", SUtils::WebViewConfig{image, "{{10, 20}, {300, 200}}"});
  SUtils::openWebView("https://pay.example/b", SUtils::WebViewConfig{nullptr, std::nullopt});
  ASSERT_EQ(webRequests_.size(), 3u);
  EXPECT_EQ(webRequests_[0].url, "https://pay.example/p?id=1");
  EXPECT_FALSE(webRequests_[0].configured);
  EXPECT_TRUE(webRequests_[1].configured);
  EXPECT_EQ(webRequests_[1].closeButtonNormalImage, image);
  EXPECT_EQ(webRequests_[1].webViewFrame, ui::Rect(10, 20, 300, 200));
  EXPECT_TRUE(webRequests_[2].configured);
  EXPECT_TRUE(webRequests_[2].webViewFrame.isNull()) << "no frame in the configuration: the null rectangle";
  ASSERT_NE(manager_->window(), nullptr);
  EXPECT_EQ(manager_->window()->rootViewController(), screen_);
  EXPECT_TRUE(manager_->window()->isKeyWindow());
}

TEST_F(SUtilsOpeners, TheRealNameFormOpensWithItsUserAndDelegate) {
  // The uid reaches the factory unchanged; the second argument is default-constructed.
  SUtils::showCertificationViewWithUid("10086", {});
  ASSERT_EQ(certificationRequests_.size(), 1u);
  EXPECT_EQ(certificationRequests_[0].uid, "10086");
  ASSERT_NE(manager_->window(), nullptr);
  EXPECT_EQ(manager_->window()->rootViewController(), screen_);
}

TEST_F(SUtilsOpeners, WithoutTheScreensNothingOpens) {
  // With both factories null, each opener logs its own unavailable line and no window opens.
  SUtils::setWebViewFactory(nullptr);
  SUtils::setCertificationFactory(nullptr);
  foundation::LogCapture log;
  SUtils::openWebView("https://pay.example/p");
  SUtils::showCertificationViewWithUid("1", {});
  EXPECT_EQ(manager_->window(), nullptr);
  EXPECT_TRUE(log.contains("KDSDK:the SDK web page is not available"));
  EXPECT_TRUE(log.contains("KDSDK:the real-name form is not available"));
}

// The screens register their openers when the program starts. Run as one program, this comes
// after the opener tests above, whose stand-ins must leave the screens' own openers behind.
TEST(SUtilsScreens, HaveTheirOpenersFromStartUp) {
  // These pass only if the earlier fixture put the startup factories back.
  EXPECT_TRUE(SUtils::webViewFactory());
  EXPECT_TRUE(SUtils::certificationFactory());
}
