#include "AssistantPanelFixture.h"

#include "channel-sdk/core/ShareVale.h"
#include "foundation/Settings.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "web/Backend.h"

namespace paneltest {

void AssistantPanelTest::SetUp() {
  ListPageTest::SetUp();
  // The ScopedEnv sits in an optional so it can be made here, after the base SetUp, and undone
  // when the fixture goes away.
  chatPage_.emplace("ORVANTA_CUSTOMER_SERVICE_PAGE", server.customerServicePage());
  foundation::Settings::reload();
  web::setBackend(web::Backend::Headless);
  ShareVale::sharedInstance()->setChanelid(std::string(postlogin::kAgent));
  // Each URL is recorded and reported as opened, so a link tap lands in opened and never reaches
  // the system.
  ui::Application::shared().setURLOpener([this](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // A phone held upright, as the panel is mostly seen.
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 320, 568));
  window_->setFrame(ui::Screen::main()->bounds());
  window_->setRootViewController(game_);
}

void AssistantPanelTest::TearDown() {
  if (game_->presentedViewController()) game_->dismissViewController(false);
  panel_.reset();
  // The opener captures this, so it is cleared before the fixture can be destroyed.
  ui::Application::shared().setURLOpener(nullptr);
  ui::Application::shared().setCanOpenURLQuery(nullptr);
  ListPageTest::TearDown();
}

std::shared_ptr<QZSuspendVC> AssistantPanelTest::openPanel(bool wait) {
  auto screen = sceneController("QZSuspendVC");
  // The cast gives null when the scene's class is not QZSuspendVC. The failure is non-fatal, so
  // the caller's ASSERT_TRUE stops the test.
  panel_ = std::dynamic_pointer_cast<QZSuspendVC>(screen);
  if (!panel_) {
    ADD_FAILURE() << "the storyboard has no assistant panel";
    return nullptr;
  }
  game_->presentViewController(panel_, false);
  // The layout pass loads the panel's view and its child pages before home() looks for the first
  // of them.
  window_->layoutIfNeeded();
  if (!home()) {
    ADD_FAILURE() << "the panel has no home page";
    return nullptr;
  }
  if (wait) {
    // settle says what it waited for when it fails.
    settle("Home/number");
    // An ASSERT inside settle only returns from settle, so the fatal failure is checked here
    // before going on.
    if (HasFatalFailure()) return nullptr;
    settle("News/lists");
    if (HasFatalFailure()) return nullptr;
    window_->layoutIfNeeded();
  }
  return panel_;
}

std::shared_ptr<QZSuHomeVC> AssistantPanelTest::home() const {
  // The home page is the panel's first child. It is null while no panel is presented or the panel
  // has no children yet.
  if (!panel_ || panel_->childViewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<QZSuHomeVC>(panel_->childViewControllers().front());
}

void AssistantPanelTest::slide() {
  // The extra 0.01 s takes the clock past the slide's end rather than exactly onto it.
  clock_.advance(QZSubPage::kSlideDuration + 0.01);
  ASSERT_NO_FATAL_FAILURE(idle()) << "after a slide";
  window_->layoutIfNeeded();
}

}  // namespace paneltest
