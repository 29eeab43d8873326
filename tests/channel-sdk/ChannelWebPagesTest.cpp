// The channel's web pages in the assistant panel, on the headless engine against the channel
// stand-in: sliding in and out over the card, loading lines, titles, back, the web cache, the
// identity-check rule, QQ and copy links, and the two web pages of the login screens.
#include <gtest/gtest.h>

#include <ostream>

#include "AssistantPanelFixture.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/usercenter/panel/QZLoginWebPages.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuServiceVC.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Pasteboard.h"
#include "foundation/UserDefaults.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFile.h"
#include "ui/NavigationController.h"
#include "web/Engine.h"
namespace {

using paneltest::AssistantPanelTest;

// Builds on the assistant panel fixture, which supplies openPanel, home(), panel_, server,
// slide(), idle(), opened and window_ as these tests use them.
class ChannelWebPagesTest : public AssistantPanelTest {
 protected:
  // The newest page over the panel's card.
  std::shared_ptr<QZSuWebVC> webPage() const {
    // Walks the child controllers from the last added backwards, so the most recently added web
    // page wins.
    for (auto it = panel_->childViewControllers().rbegin(); it != panel_->childViewControllers().rend(); ++it) {
      if (auto page = std::dynamic_pointer_cast<QZSuWebVC>(*it)) return page;
    }
    return nullptr;
  }
  // The card is the view tagged kSubPageHostTag inside the panel's view. Web pages are placed into
  // it.
  std::shared_ptr<ui::View> card() const { return panel_->view()->viewWithTag(QZSuspendVC::kSubPageHostTag); }
  // Waits until the page's title label shows something.
  static testing::AssertionResult titled(const std::shared_ptr<QZSuWebVC>& page) {
    // Returning an AssertionResult lets ASSERT_TRUE print which of the two reasons stopped the
    // wait.
    if (!page) return testing::AssertionFailure() << "no web page to wait for";
    if (testsupport::waitFor([&] { return !page->titleL()->text().empty(); })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited for the web page's title";
  }
  std::shared_ptr<QZSuServiceVC> servicePage() {
    // Tab button 14 opens the service tab. Its controller is expected as the fifth child, index 4,
    // and the result is nullptr if the tap fails or fewer than five children exist.
    if (!testsupport::tap(panel_->tabButton(14))) return nullptr;
    const auto& pages = panel_->childViewControllers();
    return pages.size() > 4 ? std::dynamic_pointer_cast<QZSuServiceVC>(pages[4]) : nullptr;
  }
};

TEST_F(ChannelWebPagesTest, TheUserPageSlidesInShowsItsTitleAndItsBackSlidesItOut) {
  ASSERT_TRUE(openPanel());
  home()->goToUserVC();
  auto page = webPage();
  ASSERT_TRUE(page);
  // rfind(prefix, 0) == 0 is a starts-with test: the address must be the user-centre URL followed
  // by a query.
  EXPECT_EQ(page->url().rfind(QZApiConstants::userCenterURL() + "?", 0), 0u) << page->url();
  EXPECT_EQ(page->view()->superview(), card());
  // The page's view fills the card exactly.
  EXPECT_EQ(page->view()->frame().size, card()->bounds().size);
  // On its way in: its web view hidden, as the card does not clip a native web view.
  EXPECT_TRUE(page->webView()->isHidden());
  ASSERT_NO_FATAL_FAILURE(slide());
  EXPECT_EQ(page->view()->transform(), ui::Transform::identity());
  EXPECT_FALSE(page->webView()->isHidden());
  ASSERT_TRUE(titled(page));
  EXPECT_EQ(page->titleL()->text(), "个人中心") << "no title given: the page's own";
  // Exactly one request reached the user page path, so the page loaded once.
  EXPECT_EQ(server.requests(sandbox::ChannelApiServer::kUserPagePath).size(), 1u);
  // Back on the first page slides it out and takes it away.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(page->view(), "关闭")) ||
              (page->goBack(), true));
  EXPECT_TRUE(page->webView()->isHidden()) << "hidden as the slide-out starts";
  // The transform already holds the slide-out's end value while the view stays in the card until
  // slide() runs the animation to completion.
  EXPECT_EQ(page->view()->transform(), ui::Transform::translation(QZSubPage::kSlideDistance, 0));
  EXPECT_EQ(page->view()->superview(), card()) << "still sliding";
  ASSERT_NO_FATAL_FAILURE(slide());
  // Once the slide ends the page leaves both the view tree and its parent controller.
  EXPECT_EQ(page->view()->superview(), nullptr);
  EXPECT_EQ(page->parentViewController(), nullptr);
}

// given is the title passed when opening the page; shown is the title expected on the label.
struct TitleCase {
  const char* name;
  const char* given;
  const char* shown;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class Titles : public ChannelWebPagesTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(Titles, AGivenTitleWinsOverThePagesOwn) {
  ASSERT_TRUE(openPanel());
  // The news page at id=7 sets a title of its own, which shows only when the given title is empty.
  home()->loadWebVcWithUrl(server.channelHost() + sandbox::ChannelApiServer::kNewsPagePath + "?id=7", GetParam().given);
  auto page = webPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(titled(page));
  EXPECT_EQ(page->titleL()->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(WebPage, Titles,
                         testing::Values(TitleCase{"Given", "消息详情", "消息详情"}, TitleCase{"Empty", "", "消息7"}),
                         testsupport::CaseName());

TEST_F(ChannelWebPagesTest, AMessageRowOpensItsPageTitledAsAMessage) {
  ASSERT_TRUE(openPanel());
  // Selecting row 0 of the home table opens the first message's address under a fixed name rather
  // than the page's own.
  ASSERT_TRUE(testsupport::selectRow(home()->tableView(), 0, 0));
  auto page = webPage();
  ASSERT_TRUE(page);
  ASSERT_FALSE(home()->msgData().empty());
  EXPECT_EQ(page->url(), home()->msgData()[0]->url());
  EXPECT_EQ(page->name(), "消息详情");
}

TEST_F(ChannelWebPagesTest, EachLoadStartGetsALineAndOnlyTheNewestIsFinished) {
  ASSERT_TRUE(openPanel());
  // about:blank keeps the server out of it, and idle() lets the first load settle before the
  // existing progress lines are counted.
  home()->loadWebVcWithUrl("about:blank", "x");
  auto page = webPage();
  ASSERT_TRUE(page);
  ASSERT_NO_FATAL_FAILURE(idle());
  auto web = page->webView();
  const auto before = testsupport::findViews(page->view(), [](const ui::View& v) {
    return dynamic_cast<const QZWebProgressLayer*>(&v) != nullptr;
  }).size();
  // Calling the delegate directly twice adds two lines, and progressLayer() follows the newest.
  page->webViewDidStartLoad(*web);
  auto first = page->progressLayer();
  page->webViewDidStartLoad(*web);
  auto second = page->progressLayer();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The newest line is 2 points tall across the 300-point page, placed 44 points down.
  EXPECT_EQ(second->frame(), ui::Rect(0, 44, 300, 2));
  EXPECT_EQ(first->superview(), page->view());
  EXPECT_EQ(testsupport::findViews(page->view(), [](const ui::View& v) {
              return dynamic_cast<const QZWebProgressLayer*>(&v) != nullptr;
            }).size(),
            before + 2);
  // A failed load counts as finishing, but only the newest line is run to strokeEnd 1; the older
  // one is left unfinished.
  page->webViewDidFailLoad(*web, web::LoadError{});
  EXPECT_EQ(second->strokeEnd(), 1);
  EXPECT_LT(first->strokeEnd(), 1);
}

TEST_F(ChannelWebPagesTest, AFinishedLoadSwitchesTheWebCachesOffAndAGonePageEmptiesTheSharedCache) {
  auto defaults = foundation::UserDefaults::standard();
  // Switching the cache keys on beforehand shows the page turns them off rather than merely
  // finding them off.
  defaults->setObject("WebKitCacheModelPreferenceKey", 2);
  defaults->setObject("WebKitDiskImageCacheEnabled", true);
  ASSERT_TRUE(openPanel());
  home()->goToUserVC();
  auto page = webPage();
  ASSERT_TRUE(titled(page));
  // After a finished load the cache model is 0 and the disk image cache key is present and false.
  // The offline application cache key is also written.
  EXPECT_EQ(defaults->integerForKey("WebKitCacheModelPreferenceKey"), 0);
  EXPECT_TRUE(defaults->hasKey("WebKitDiskImageCacheEnabled"));
  EXPECT_FALSE(defaults->boolForKey("WebKitDiskImageCacheEnabled"));
  EXPECT_TRUE(defaults->hasKey("WebKitOfflineWebApplicationCacheEnabled"));
  const auto clears = web::Engine::sharedCacheClears();
  // removeClick starts the slide-out and slide() finishes it. The shared cache count rises by one
  // only after the test drops its own pointer to the page.
  page->removeClick();
  ASSERT_NO_FATAL_FAILURE(slide());
  page.reset();
  EXPECT_EQ(web::Engine::sharedCacheClears(), clears + 1);
}

TEST_F(ChannelWebPagesTest, ClosingThePanelAfterTheServiceTabEmptiesTheSharedCache) {
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(servicePage());
  const auto clears = web::Engine::sharedCacheClears();
  panel_->goBackGameVC();
  panel_.reset();
  ASSERT_NO_FATAL_FAILURE(idle());
  // At least one clear is required; the test does not fix how many happen as the panel goes.
  EXPECT_GE(web::Engine::sharedCacheClears(), clears + 1);
}

// --- the identity check

struct IdentifyCase {
  const char* name;
  std::string address;  // "{host}" stands for the channel's host and port
  // marks says whether this navigation must mark the player real-named.
  bool marks;
};

void PrintTo(const IdentifyCase& c, std::ostream* os) { *os << c.name; }

class IdentifyRule : public ChannelWebPagesTest, public testing::WithParamInterface<IdentifyCase> {};

TEST_P(IdentifyRule, OnlyTheChannelsWebHostMarksThePlayerRealNamed) {
  const IdentifyCase& c = GetParam();
  // Starting unmarked means a mark can only come from the navigation under test.
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  home()->goToUserVC();
  auto page = webPage();
  ASSERT_TRUE(page);
  std::string address = c.address;
  const std::string hostAndPort = server.channelHost().substr(std::string("http://").size());
  if (auto at = address.find("{host}"); at != std::string::npos) address.replace(at, 6, hostAndPort);
  int posts = 0;
  // The observer counts rz notifications and is removed before posts goes out of scope.
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      QZSuWebVC::kRzNotification, nullptr, [&](const foundation::Notification&) { ++posts; });
  EXPECT_TRUE(page->webViewShouldStartLoad(*page->webView(), web::NavigationAction{address}))
      << "every navigation is let through";
  foundation::NotificationCenter::defaultCenter().removeObserver(token);
  // A mark posts the notification once, sets isRz to "1" and disables the home screen's identity
  // button.
  EXPECT_EQ(posts, c.marks ? 1 : 0);
  EXPECT_EQ(ShareVale::sharedInstance()->isRz(), c.marks ? "1" : "0");
  EXPECT_EQ(home()->rzBtn()->isEnabled(), !c.marks);
}

INSTANTIATE_TEST_SUITE_P(
    WebPage, IdentifyRule,
    testing::Values(IdentifyCase{"UserPage", "http://{host}/appview/User/sdkuser?identifySuccess=1", true},
                    IdentifyCase{"UpperCaseHost", "HTTP://{host}/identifySuccess", true},
                    IdentifyCase{"Https", "https://{host}/identifySuccess", true},
                    IdentifyCase{"OtherHost", "http://evil.example/identifySuccess", false},
                    IdentifyCase{"ChannelHostInTheQuery", "http://evil.example/?next=http://{host}/identifySuccess", false},
                    IdentifyCase{"ChannelHostAsUserInfo", "http://{host}@evil.example/identifySuccess", false},
                    IdentifyCase{"QQLink", "mqqapi://{host}/identifySuccess", false},
                    IdentifyCase{"ScriptAddress", "javascript:location='http://{host}/identifySuccess'", false},
                    IdentifyCase{"FileAddress", "file:///tmp/identifySuccess", false},
                    IdentifyCase{"NoMark", "http://{host}/appview/User/sdkuser", false}),
    testsupport::CaseName());

TEST_F(ChannelWebPagesTest, TheUserPagesIdentifyLinkMarksThePlayerRealNamed) {
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  home()->goToUserVC();
  auto page = webPage();
  ASSERT_TRUE(titled(page));
  // Loading through the web view sends the address through the engine's navigation hook instead of
  // a direct delegate call.
  page->webView()->loadRequest(server.channelHost() + sandbox::ChannelApiServer::kUserPagePath + "?identifySuccess=1");
  ASSERT_TRUE(testsupport::waitFor([] { return ShareVale::sharedInstance()->isRz() == "1"; }))
      << "waited for the identify link to mark the player";
  EXPECT_FALSE(home()->rzBtn()->isEnabled());
}

TEST_F(ChannelWebPagesTest, QQLinksGoToTheSystem) {
  ASSERT_TRUE(openPanel());
  home()->goToUserVC();
  auto page = webPage();
  ASSERT_TRUE(page);
  // The mqq address lands in opened, the fixture's record of addresses handed to the system, and
  // the navigation is still allowed.
  EXPECT_TRUE(page->webViewShouldStartLoad(*page->webView(), web::NavigationAction{"mqq://im/chat?uin=1"}));
  EXPECT_EQ(opened, std::vector<std::string>{"mqq://im/chat?uin=1"});
}

// --- the customer-service tab

TEST_F(ChannelWebPagesTest, TheServiceTabShowsTheChatPageAndOpensFeedbackOverThePanel) {
  ASSERT_TRUE(openPanel());
  auto service = servicePage();
  ASSERT_TRUE(service);
  // The service tab shows no back button.
  EXPECT_TRUE(service->backBtn()->isHidden());
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requests(sandbox::ChannelApiServer::kChatPagePath).size() == 1; }))
      << "waited for the chat page's request";
  const auto chat = server.requests(sandbox::ChannelApiServer::kChatPagePath);
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0].field("sysNum"), "10000000000000001");
  // Feedback opens as a web page in the panel's card under its fixed name, with an address on the
  // API base.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(service->view(), "问题反馈")));
  auto page = webPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->name(), "问题反馈");
  EXPECT_EQ(page->url().rfind(QZApiConstants::baseURL() + "Servicesdk/feedback?", 0), 0u) << page->url();
  EXPECT_EQ(page->view()->superview(), card());
}

struct CopyCase {
  const char* name;
  // address is the navigated link; copied is what the pasteboard must hold afterwards.
  const char* address;
  const char* copied;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyLinks : public ChannelWebPagesTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyLinks, CopyTheTextAfterTheLastQuestionMark) {
  ASSERT_TRUE(openPanel());
  auto service = servicePage();
  ASSERT_TRUE(service);
  // Seeding the pasteboard with other text proves a copy really happened.
  foundation::Pasteboard::general()->setString("before");
  EXPECT_TRUE(service->webViewShouldStartLoad(*service->webView(), web::NavigationAction{GetParam().address}));
  // The text after the last '?' is copied with escapes left as they are, or the whole address when
  // there is no '?'. A toast appears, and nothing is handed to the system.
  EXPECT_EQ(foundation::Pasteboard::general()->string(), GetParam().copied);
  EXPECT_TRUE(testsupport::findViewByText(service->view(), "复制成功"));
  EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Service, CopyLinks,
                         testing::Values(CopyCase{"One", "qeltcopy://copy?QZ-GIFT-2026", "QZ-GIFT-2026"},
                                         CopyCase{"Two", "qeltcopy://copy?a=1?KEEP", "KEEP"},
                                         CopyCase{"EscapesKept", "qeltcopy://copy?a%20b", "a%20b"},
                                         CopyCase{"None", "qeltcopy://copyall", "qeltcopy://copyall"}),
                         testsupport::CaseName());

TEST_F(ChannelWebPagesTest, TheChatPagesCopyLinkReachesThePasteboard) {
  ASSERT_TRUE(openPanel());
  auto service = servicePage();
  ASSERT_TRUE(service);
  // Waiting for the chat page to finish makes the copy link a fresh navigation through the engine.
  // Its text is the server's own chat copy text.
  ASSERT_TRUE(testsupport::waitFor([&] { return !service->webView()->isLoading(); })) << "waited for the chat page to load";
  service->webView()->loadRequest(std::string("qeltcopy://copy?") + sandbox::ChannelApiServer::kChatCopyText);
  ASSERT_TRUE(testsupport::waitFor([] {
    return foundation::Pasteboard::general()->string() == sandbox::ChannelApiServer::kChatCopyText;
  })) << "waited for the copy link to reach the pasteboard";
}

// --- the login screens' pages

TEST_F(ChannelWebPagesTest, TheAgreementAndForgottenPasswordPagesLoadTheirAddresses) {
  // A navigation controller with a plain root lets each login page be pushed, and popped back to
  // the one before.
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window_->setRootViewController(nav);
  auto agreement = std::make_shared<QZShowHTMLVC>();
  nav->pushViewController(agreement, false);
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requests("Agreement/xieyi").size() == 1; }))
      << "waited for the agreement page's request";
  // The spinner is found by its tag and must stop animating once the agreement page has loaded.
  auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(agreement->view()->viewWithTag(QZShowHTMLVC::kIndicatorTag));
  ASSERT_TRUE(spinner);
  ASSERT_TRUE(testsupport::waitFor([&] { return !spinner->isAnimating(); })) << "stopped once the page loaded";
  auto forget = std::make_shared<QZForgetPasswordVC>();
  nav->pushViewController(forget, false);
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requests(sandbox::ChannelApiServer::kForgetPasswordPath).size() == 1; }))
      << "waited for the forgotten-password page's request";
  // popAction pops the forgotten-password page, leaving the agreement page on top.
  forget->popAction();
  EXPECT_EQ(nav->topViewController(), agreement);
}

TEST_F(ChannelWebPagesTest, TheAgreementAndForgottenPasswordTitlesShowTheirIcons) {
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window_->setRootViewController(nav);
  const std::pair<std::shared_ptr<QZBaseVC>, const char*> pages[] = {
      {std::make_shared<QZShowHTMLVC>(), "QZ_User_Protocol"}, {std::make_shared<QZForgetPasswordVC>(), "QZ_ForgetPwd_Icon"}};
  for (const auto& [page, iconName] : pages) {
    nav->pushViewController(page, false);
    // The icon is searched for anywhere under the navigation item's title view.
    auto icon = ui::findViewOfType<ui::ImageView>(page->navigationItem()->titleView());
    ASSERT_TRUE(icon) << iconName << ": the title view has no image view";
    ASSERT_TRUE(icon->image()) << iconName << ": the title view shows no icon";
    auto shipped = BundleImage::named(iconName);
    ASSERT_TRUE(shipped) << iconName;
    // Icons are compared by their PNG bytes against the images the bundle ships under the same
    // names.
    EXPECT_EQ(icon->image()->pngData(), shipped->pngData()) << iconName;
  }
}

}  // namespace
