// The assistant panel and its home page against the channel stand-in: red dots and the seen
// counts, tabs, the card's layouts and a rotation, the home page's data, the rebate text's
// folding, the home buttons (box links, real-name form, logout), and pictures of every tab.
#include <gtest/gtest.h>

#include <ostream>

#include "AssistantPanelFixture.h"
#include "channel-sdk/account/BVORealNameView.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/usercenter/panel/QZSuHomeCell.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "foundation/NotificationCenter.h"
#include "net/ImageLoader.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
namespace {

using foundation::Value;
using paneltest::AssistantPanelTest;

// --- red dots

struct DotCase {
  // The seen* fields are the counts stored before the panel opens, and reply is the Home/number
  // answer. homeDot and welfareDot say which red dots should show.
  const char* name;
  std::int64_t seenHome, seenGifts, seenCoupons;
  Value reply;
  bool homeDot, welfareDot;
};

// The case prints by name alone, so gtest's failure messages name the case instead of dumping its
// fields.
void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

// Builds a Home/number reply. The status goes under "a", and "c" holds posts.log (compared with
// the seen home count), card.total (compared with the seen gift count) and card.log (compared with
// the seen voucher count).
Value counts(const Value& status, const Value& posts, const Value& total, const Value& log) {
  return {{"a", status}, {"c", {{"posts", {{"log", posts}}}, {"card", {{"total", total}, {"log", log}}}}}};
}

class RedDots : public AssistantPanelTest, public testing::WithParamInterface<DotCase> {};

TEST_P(RedDots, ShowWhatThePlayerHasNotSeen) {
  const DotCase& c = GetParam();
  auto share = ShareVale::sharedInstance();
  share->setSuHomeCount(c.seenHome);
  share->setSuGiftCount(c.seenGifts);
  share->setSuCouponCount(c.seenCoupons);
  // This is scripted before openPanel, whose settle waits for exactly this request.
  server.scriptJson("Home/number", c.reply);
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(!panel->homeRed()->isHidden(), c.homeDot);
  EXPECT_EQ(!panel->welfareRed()->isHidden(), c.welfareDot);
  // The counts are asked for once per opening, with the player and game from the post-login
  // fixture.
  const auto asked = server.receivedFields("Home/number");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Value{{"username", postlogin::kPlayer}, {"gid", postlogin::kGameId}}));
}

// A dot shows when a reply count exceeds its stored count. In MoreMessages, a stored 4 against a
// reply of 5 lights the home dot. In CountsAsTexts, "2" and "1" against 0 light both dots. A
// numeric status 1, a status "0", or counts of the wrong kind light none.
INSTANTIATE_TEST_SUITE_P(
    Panel, RedDots,
    testing::Values(DotCase{"AllSeen", 5, 6, 3, counts("1", 5, 6, 3), false, false},
                    DotCase{"MoreMessages", 4, 6, 3, counts("1", 5, 6, 3), true, false},
                    DotCase{"MoreGifts", 5, 5, 3, counts("1", 5, 6, 3), false, true},
                    DotCase{"GiftsSeenMoreVoucherRecords", 5, 6, 2, counts("1", 5, 6, 3), false, true},
                    DotCase{"CountsAsTexts", 0, 0, 0, counts("1", "2", "1", "0"), true, true},
                    DotCase{"StatusAsANumberChangesNothing", 0, 0, 0, counts(1, 5, 6, 3), false, false},
                    DotCase{"FailedStatusChangesNothing", 0, 0, 0, counts("0", 5, 6, 3), false, false},
                    DotCase{"CountsOfTheWrongKindReadZero", 0, 0, 0,
                            Value{{"a", "1"}, {"c", {{"posts", Value::array({1})}, {"card", "6"}}}}, false, false},
                    DotCase{"NoCountsAtAll", 0, 0, 0, Value{{"a", "1"}, {"c", "none"}}, false, false}),
    testsupport::CaseName());

// The stored gift count 5 is below the reply's 6, which lights the welfare dot. The stored home
// count 0 is below the reply's 9, which lights the home dot.
TEST_F(AssistantPanelTest, ChoosingTheWelfareTabStoresTheCountsAndClearsItsDot) {
  ShareVale::sharedInstance()->setSuGiftCount(5);
  server.scriptJson("Home/number", counts("1", 9, 6, 4));
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  ASSERT_FALSE(panel->welfareRed()->isHidden());
  ASSERT_FALSE(panel->homeRed()->isHidden());
  // Choosing welfare stores both card counts (6 and 4) and hides only its own dot. The home count
  // stays 0 until home is tapped, which stores 9.
  ASSERT_TRUE(testsupport::tap(panel->tabButton(QZSuspendVC::kWelfareTabTag)));
  auto share = ShareVale::sharedInstance();
  EXPECT_EQ(share->suGiftCount(), 6);
  EXPECT_EQ(share->suCouponCount(), 4);
  EXPECT_TRUE(panel->welfareRed()->isHidden());
  // The home dot stays until home is chosen again.
  EXPECT_EQ(share->suHomeCount(), 0);
  EXPECT_FALSE(panel->homeRed()->isHidden());
  ASSERT_TRUE(testsupport::tap(panel->homeBtn()));
  EXPECT_EQ(share->suHomeCount(), 9);
  EXPECT_TRUE(panel->homeRed()->isHidden());
}

// The five children are in tag order: tag 10 + i picks children[i]. The chosen tab's button is
// disabled, so tapping it again fails.
TEST_F(AssistantPanelTest, EachTabShowsItsPageAndStaysChosen) {
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  const auto& children = panel->childViewControllers();
  ASSERT_EQ(children.size(), 5u);
  const char* classes[] = {"QZSuHomeVC", "QZSuKaiFuVC", "QZSuWelfareVC", "QZSuTradeVC", "QZSuServiceVC"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(children[static_cast<std::size_t>(i)]->storyboardIdentifier(), classes[i]);
  EXPECT_EQ(panel->chooseBtn(), panel->homeBtn());
  EXPECT_FALSE(panel->homeBtn()->isEnabled());
  // Only the home page is loaded on opening. The others load when their tab is first chosen.
  EXPECT_FALSE(children[1]->isViewLoaded()) << "a tab's page loads when chosen";
  // Tapping the chosen tab does nothing.
  EXPECT_FALSE(testsupport::tap(panel->homeBtn()));
  EXPECT_EQ(panel->addView(), nullptr);
  // The tag order goes back to home (10) and chooses 13 a second time, so switching back and
  // re-choosing are both covered.
  for (int tag : {11, 12, 13, 14, 10, 13}) {
    auto button = panel->tabButton(tag);
    ASSERT_TRUE(testsupport::tap(button)) << tag;
    // A tab's page is its tag minus 10 in the child list.
    auto page = children[static_cast<std::size_t>(tag - 10)];
    EXPECT_EQ(panel->chooseBtn(), button);
    for (int other = 10; other < 15; ++other) EXPECT_EQ(panel->tabButton(other)->isEnabled(), other != tag);
    EXPECT_EQ(page->view()->superview(), panel->tempView());
    EXPECT_EQ(panel->tempView()->subviews().back(), page->view()) << "the chosen page is in front";
    EXPECT_EQ(page->view()->frame(), panel->tempView()->bounds());
    // Only the home page stays behind the chosen one.
    for (int other = 11; other < 15; ++other) {
      if (other != tag) {
        EXPECT_NE(children[static_cast<std::size_t>(other - 10)]->view()->superview(), panel->tempView());
      }
    }
  }
}

// --- the card

struct CardCase {
  // flag is the screen flag set on the panel. top, width, left and bar are the expected constants
  // of the card's constraints and the bottom bar's height.
  const char* name;
  bool notched;
  std::int32_t flag;
  double top, width, left, bar;
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardLayouts : public AssistantPanelTest, public testing::WithParamInterface<CardCase> {};

TEST_P(CardLayouts, FollowTheScreensShape) {
  const CardCase& c = GetParam();
  auto panel = openPanel(false);
  ASSERT_TRUE(panel);
  // The setters update the constraint constants at once; the frames follow only after the layout
  // pass further down.
  panel->setIsX(c.notched);
  panel->setScreenFlag(c.flag);
  EXPECT_EQ(panel->top()->constant(), c.top);
  EXPECT_EQ(panel->width()->constant(), c.width);
  EXPECT_EQ(panel->left()->constant(), c.left);
  EXPECT_EQ(panel->bottomH()->constant(), c.bar);
  window_->layoutIfNeeded();
  auto card = panel->view()->viewWithTag(QZSuspendVC::kSubPageHostTag);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->frame().minX(), c.left);
  EXPECT_EQ(card->frame().minY(), c.top);
  EXPECT_EQ(card->frame().width(), c.width);
  EXPECT_EQ(panel->bottomView()->frame().height(), c.bar);
  // The page host ends where the bar begins. For a plain card with a 49-point bar, that is the
  // card height minus 49.
  EXPECT_EQ(panel->tempView()->frame().height(), card->bounds().height() - c.bar) << "the pages end at the bar";
}

// A notched landscape card moves 44 points in from the left and widens from 300 to 344. A notched
// portrait card drops 44 from the top, where a plain one drops 22. A flag of 7 behaves like 0.
INSTANTIATE_TEST_SUITE_P(Panel, CardLayouts,
                         testing::Values(CardCase{"NotchedPortrait", true, 1, 44, 300, 0, 83},
                                         CardCase{"NotchedLandscape", true, 0, 0, 344, 44, 83},
                                         CardCase{"PlainPortrait", false, 1, 22, 300, 0, 49},
                                         CardCase{"PlainLandscape", false, 0, 0, 300, 0, 49},
                                         CardCase{"AnyOtherFlagIsLandscape", true, 7, 0, 344, 44, 83}),
                         testsupport::CaseName());

// The fixture's 320 by 568 screen is portrait, so the flag starts at 1 and the top at 22. A
// rotation to landscape sets 0 and 0, and rotating back restores both.
TEST_F(AssistantPanelTest, TheCardFollowsARotation) {
  auto panel = openPanel(false);
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->screenFlag(), 1);
  EXPECT_EQ(panel->top()->constant(), 22);
  ui::Application::shared().rotateTo(ui::InterfaceOrientation::LandscapeRight);
  EXPECT_EQ(panel->screenFlag(), 0);
  EXPECT_EQ(panel->top()->constant(), 0);
  ui::Application::shared().rotateTo(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(panel->screenFlag(), 1);
  EXPECT_EQ(panel->top()->constant(), 22);
  // The panel declines autorotation, yet it still rearranges the card when the application
  // rotates.
  EXPECT_FALSE(panel->shouldAutorotate());
}

// --- the home page

TEST_F(AssistantPanelTest, TheHomePageShowsThePlayersDataAndNewestMessages) {
  // "0" leaves the player not real-named, so the real-name button is enabled.
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  auto page = home();
  const auto homeAsked = server.receivedFields("Home/index");
  ASSERT_EQ(homeAsked.size(), 1u);
  EXPECT_EQ(homeAsked[0], (Value{{"username", postlogin::kPlayer}, {"gid", postlogin::kGameId}}));
  const auto messagesAsked = server.receivedFields("News/lists");
  ASSERT_EQ(messagesAsked.size(), 1u);
  // The newest-messages request asks for three posts, with the count sent as the string "3". The
  // table shows all three.
  EXPECT_EQ(messagesAsked[0], (Value{{"gid", postlogin::kGameId}, {"num", "3"}}));
  EXPECT_EQ(page->nameL()->text(), std::string("玩家:") + postlogin::kPlayer);
  EXPECT_EQ(page->ptbL()->text(), "平台币:128个");
  EXPECT_EQ(page->djqL()->text(), "代金券:35元");
  EXPECT_NE(page->activityL()->text().find("双旦狂欢"), std::string::npos);
  EXPECT_TRUE(page->rzBtn()->isEnabled());
  ASSERT_EQ(page->msgData().size(), 3u);
  auto table = page->tableView();
  // The table's frame is fixed inside the bottom view: 300 wide and 120 high, 37 points down.
  EXPECT_EQ(table->frame(), ui::Rect(0, 37, 300, 120));
  EXPECT_EQ(table->superview(), page->bottomView());
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  auto first = cellAt<QZSuHomeCell>(table, 0, 0);
  auto second = cellAt<QZSuHomeCell>(table, 0, 1);
  ASSERT_TRUE(first && second);
  // Each cell's tag label takes its text and background colour from the message's kind; the first
  // two messages are of different kinds.
  EXPECT_EQ(first->tagL()->text(), "活动");
  EXPECT_EQ(first->tagL()->backgroundColor(), ui::Color::fromRGB255(239, 86, 81));
  EXPECT_EQ(second->tagL()->text(), "公告");
  EXPECT_EQ(second->tagL()->backgroundColor(), ui::Color::fromRGB255(90, 185, 253));
  EXPECT_EQ(first->contentL()->text(), page->msgData()[0]->post_title());
  // The avatar from the channel's host.
  ASSERT_TRUE(testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
      << "waited for the pictures to load";
  EXPECT_TRUE(page->userBtn()->backgroundImageForState(ui::ControlStateNormal));
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_F(AssistantPanelTest, AnAvatarThatCannotBeLoadedLeavesTheUserIcon) {
  // The avatar is scripted to fail with a 404 before the panel opens and asks for it.
  server.script(sandbox::ChannelApiServer::kAvatarPath, sandbox::Reply::text("no such picture", "text/plain", 404));
  ASSERT_TRUE(openPanel());
  // Waiting for both the one answered request and an empty loader queue ensures the failure has
  // reached the home page before the icon is checked.
  ASSERT_TRUE(testsupport::waitFor([&] {
    return server.answeredCount(sandbox::ChannelApiServer::kAvatarPath) == 1 &&
           net::ImageLoader::shared()->pendingCount() == 0;
  })) << "the avatar's 404 reached the home page";
  auto icon = home()->userBtn()->backgroundImageForState(ui::ControlStateNormal);
  ASSERT_TRUE(icon) << "the failed download wiped the avatar";
  auto userIcon = BundleImage::named("QZ_Helper_UserIcon.png");
  ASSERT_TRUE(userIcon);
  // The PNG bytes match the bundle's user icon, so the failed download left the default icon in
  // place.
  EXPECT_EQ(icon->pngData(), userIcon->pngData());
}

TEST_F(AssistantPanelTest, AFailedOrMalformedHomeReplyChangesNothing) {
  // A numeric status 0 counts as failure, so the player's name stays empty and no messages are
  // asked for.
  server.scriptJson("Home/index", Value{{"a", 0}, {"c", {{"uinfo", {{"nicename", "x"}}}}}});
  // The panel opens without settling, because the settle on News/lists would wait for a request
  // that never comes.
  ASSERT_TRUE(openPanel(false));
  ASSERT_NO_FATAL_FAILURE(settle("Home/index"));
  EXPECT_EQ(home()->nameL()->text(), "");
  EXPECT_EQ(server.requestCount("News/lists"), 0u) << "the messages follow a successful reply only";
  // Nested values of the wrong kind count as missing.
  server.scriptJson("Home/index", Value{{"a", "1"}, {"c", {{"uinfo", "x"}, {"post", Value::array()}, {"ginfo", 3}}}});
  home()->loadData();
  ASSERT_NO_FATAL_FAILURE(settle("News/lists"));
  EXPECT_EQ(home()->activityL()->text(), "");
  EXPECT_EQ(home()->fanliL()->text(), "");
}

struct RebateCase {
  const char* name;
  int lines;
};

void PrintTo(const RebateCase& c, std::ostream* os) { *os << c.name; }

class RebateText : public AssistantPanelTest, public testing::WithParamInterface<RebateCase> {};

TEST_P(RebateText, FoldsPastThreeLines) {
  ASSERT_TRUE(openPanel());
  auto page = home();
  std::string text;
  // Builds a text of the given number of lines, joined by newlines; zero lines give an empty
  // string.
  for (int i = 0; i < GetParam().lines; ++i) text += (i ? "\n" : "") + std::string("返利说明第") + std::to_string(i) + "行";
  page->initUIWithData(Value{{"uinfo", Value::object()}, {"ginfo", {{"fanli", text}}}});
  const float height = page->realHeight();
  auto scroll = page->scrollView();
  // A short text is not folded. The space it leaves below the folded height is taken off the
  // middle view (160) and the scroll content (597). If the space left is 20, they become 140 and
  // 577.
  if (height < QZSuHomeVC::kFoldedRebateHeight) {
    const float spare = QZSuHomeVC::kFoldedRebateHeight - height;
    EXPECT_TRUE(page->checkBtn()->isHidden());
    EXPECT_EQ(page->fanH()->constant(), height);
    EXPECT_EQ(page->midViewH()->constant(), 160 - spare);
    EXPECT_EQ(scroll->contentSize().height, 597 - spare);
    return;
  }
  // A long text is folded to 47 points with the fold button shown, and the middle view and the
  // content keep their full sizes.
  EXPECT_FALSE(page->checkBtn()->isHidden());
  EXPECT_EQ(page->fanH()->constant(), 47);
  EXPECT_EQ(page->midViewH()->constant(), 160);
  EXPECT_EQ(scroll->contentSize().height, 597);
  // Unfolding grows the rebate area to its full height and the middle view and content by the same
  // extra. At a height of 100, the middle view becomes 213 and the content 650.
  ASSERT_TRUE(testsupport::tap(page->checkBtn()));
  EXPECT_TRUE(page->checkBtn()->isSelected());
  EXPECT_EQ(page->fanH()->constant(), height);
  EXPECT_EQ(page->midViewH()->constant(), height - 47 + 160);
  EXPECT_EQ(scroll->contentSize().height, height - 47 + 597);
  window_->layoutIfNeeded();
  EXPECT_EQ(page->fanliL()->frame().height(), height) << "the whole text shows";
  // A second tap folds the text back to the base sizes.
  ASSERT_TRUE(testsupport::tap(page->checkBtn()));
  EXPECT_EQ(page->midViewH()->constant(), 160);
  EXPECT_EQ(scroll->contentSize().height, 597);
}

INSTANTIATE_TEST_SUITE_P(Home, RebateText,
                         testing::Values(RebateCase{"Empty", 0}, RebateCase{"OneLine", 1}, RebateCase{"TwoLines", 2},
                                         RebateCase{"SixLines", 6}, RebateCase{"TwelveLines", 12}),
                         testsupport::CaseName());

TEST_F(AssistantPanelTest, ShortAndLongRebateTextsFoldDifferently) {
  ASSERT_TRUE(openPanel());
  auto page = home();
  page->initUIWithData(Value{{"ginfo", {{"fanli", "一行"}}}});
  EXPECT_TRUE(page->checkBtn()->isHidden());
  // The same page is filled again, so the fold button's visibility is decided anew on each call.
  page->initUIWithData(Value{{"ginfo", {{"fanli", std::string(400, 'x')}}}});
  EXPECT_FALSE(page->checkBtn()->isHidden());
}

// --- the home buttons

struct BoxCase {
  const char* name;
  // link is the path expected after the box scheme when the box app is installed.
  const char* button;  // the button's title
  const char* link;
  bool installed;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxButtons : public AssistantPanelTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxButtons, OpenTheBoxAppOrItsDownloadPage) {
  const BoxCase& c = GetParam();
  // The query says yes only when the case has the box installed and the URL starts with the box
  // scheme; rfind from 0 is a prefix test.
  ui::Application::shared().setCanOpenURLQuery([&](const std::string& url) {
    return c.installed && url.rfind(QZApiConstants::kBoxScheme, 0) == 0;
  });
  ASSERT_TRUE(openPanel());
  auto button = testsupport::findViewByText(home()->view(), c.button);
  ASSERT_TRUE(button);
  ASSERT_TRUE(testsupport::tap(button));
  // An installed box gets its own link. Otherwise the download page opens, with the agent that
  // SetUp stored as the channel id.
  const std::string expected = c.installed ? std::string("tovuBox://") + c.link
                                           : QZApiConstants::boxDownloadURL() + "?ag=" + postlogin::kAgent;
  // Exactly one URL is opened per tap.
  EXPECT_EQ(opened, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Home, BoxButtons,
                         testing::Values(BoxCase{"GoldStore", "金币商城", "goldStoreURL", true},
                                         BoxCase{"GoldStoreWithoutBox", "金币商城", "goldStoreURL", false},
                                         BoxCase{"Fanli", "返利申请", "fanliURL", true},
                                         BoxCase{"FanliWithoutBox", "返利申请", "fanliURL", false},
                                         BoxCase{"GoldCoin", "赚金币", "scoreMissionURL", true},
                                         BoxCase{"GoldCoinWithoutBox", "赚金币", "scoreMissionURL", false}),
                         testsupport::CaseName());

TEST_F(AssistantPanelTest, TheRealNameFormOpensOverEverythingAndItsAnswerHidesTheButton) {
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  auto page = home();
  ASSERT_TRUE(testsupport::tap(page->rzBtn()));
  auto cover = page->coverView();
  // The cover is laid on the top window and spans the whole screen. The form sits at the centre of
  // the 320 by 568 screen, (160, 284).
  EXPECT_EQ(cover->superview(), BVOWindowManager::topWindow());
  EXPECT_EQ(cover->frame(), ui::Screen::main()->bounds());
  EXPECT_EQ(page->rzView()->superview(), cover);
  EXPECT_EQ(page->rzView()->center(), (ui::Point{160, 284}));
  // The form reports the player real-named.
  ShareVale::sharedInstance()->setIsRz("1");
  page->BVORealNameView(*page->rzView(), nullptr);
  EXPECT_TRUE(page->rzBtn()->isHidden());
  EXPECT_EQ(cover->superview(), nullptr);
  EXPECT_EQ(page->rzView()->superview(), nullptr);
}

TEST_F(AssistantPanelTest, AFinishedIdentityCheckDisablesTheRealNameButton) {
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(home()->rzBtn()->isEnabled());
  // Posting the identity notification stores "1" as the real-name state and disables the home
  // page's button.
  foundation::NotificationCenter::defaultCenter().post(QZSuWebVC::kRzNotification);
  EXPECT_EQ(ShareVale::sharedInstance()->isRz(), "1");
  EXPECT_FALSE(home()->rzBtn()->isEnabled());
}

TEST_F(AssistantPanelTest, LogoutRunsThePanelsCallbackAndClosesIt) {
  int logouts = 0;
  ASSERT_TRUE(openPanel());
  // The callback is set after opening. The logout tap runs it once and dismisses the panel.
  panel_->setLoginOutBlock([&] { ++logouts; });
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(home()->view(), "注销")));
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(game_->presentedViewController(), nullptr);
}

TEST_F(AssistantPanelTest, LogoutWithoutACallbackLeavesThePanelOpen) {
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(home()->view(), "注销")));
  // Without a logout callback the tap leaves the panel presented.
  EXPECT_EQ(game_->presentedViewController(), panel_);
}

TEST_F(AssistantPanelTest, ClosingThePanelShowsTheBallAgain) {
  ASSERT_TRUE(openPanel());
  // goBackGameVC dismisses the panel from the game screen.
  panel_->goBackGameVC();
  EXPECT_EQ(game_->presentedViewController(), nullptr);
}

TEST_F(AssistantPanelTest, PicturesOfEachTab) {
  ShareVale::sharedInstance()->setIsRz("0");
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
      << "waited for the home page's pictures to load";
  ASSERT_TRUE(ui::snapshot(picturePath("assistant-panel-home.png")));
  // The names are indexed by tag minus 10. Slot 0 is unused because the home picture is taken
  // before the loop.
  const char* names[] = {"", "servers", "welfare", "trade", "service"};
  for (int tag : {11, 12, 13, 14}) {
    ASSERT_TRUE(testsupport::tap(panel_->tabButton(tag)));
    // Each tab first runs its requests, then waits for its pictures, then lays out, so the
    // snapshot shows the finished page.
    ASSERT_NO_FATAL_FAILURE(idle()) << "tab " << tag;
    ASSERT_TRUE(testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
        << "waited for tab " << tag << "'s pictures to load";
    window_->layoutIfNeeded();
    ASSERT_TRUE(ui::snapshot(picturePath(std::string("assistant-panel-") + names[tag - 10] + ".png")));
  }
}

}  // namespace
