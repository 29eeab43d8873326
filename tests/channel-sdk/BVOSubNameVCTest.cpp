// The sub-account screen from the bundle's storyboard, driven as a player would against the
// channel API stand-in: its set-up and list, adding sub-accounts, choosing one, logging out and
// the box-app shortcuts.
#include "channel-sdk/account/BVOSubNameVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostLoginFixture.h"
#include "channel-sdk/account/BVOSubNameCell.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "support/TestSupport.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

using foundation::Value;

// Remembers how the screen ended, and whether it was still presented when it heard.
class RecordingDelegate : public BVOSubNameVCDelegate {
 public:
  // Records the chosen sub-account, and whether the host still presents a screen at that moment.
  // This shows whether the screen was dismissed before the callback.
  void didSelectedBVOSubNameVCTableViewWithResponse(const std::shared_ptr<BVOSubNameModel>& response) override {
    chosen.push_back(response);
    stillPresented = host && host->presentedViewController() != nullptr;
  }
  // Same check for logout: stillPresented tells whether the dismissal finished before the
  // callback.
  void BVOSubNameVCLoginOut() override {
    ++logouts;
    stillPresented = host && host->presentedViewController() != nullptr;
  }
  std::shared_ptr<ui::ViewController> host;
  std::vector<std::shared_ptr<BVOSubNameModel>> chosen;
  int logouts = 0;
  // Starts true, so a false value can only come from a callback that ran after the dismissal.
  bool stillPresented = true;
};

// Entry N has nickname 小号N, username player01_N, sign "xN" and login_time 1700000000 + N as a
// number.
Value subAccount(int index) {
  const std::string n = std::to_string(index);
  return {{"nickname", "小号" + n}, {"username", "player01_" + n}, {"sign", "x" + n}, {"login_time", 1700000000 + index}};
}

// Builds an array of entries numbered 1 to count, in that order.
Value listOf(int count) {
  Value list = Value::array();
  for (int i = 1; i <= count; ++i) list.push_back(subAccount(i));
  return list;
}

class SubAccountScreenTest : public postlogin::PostLoginTest {
 protected:
  // Channel id agent9 must show up later, as field e of the add request and as the ag parameter of
  // the download URL. The host becomes the root view controller so it can present the screen.
  void SetUp() override {
    PostLoginTest::SetUp();
    ShareVale::sharedInstance()->setChanelid("agent9");
    window_->setRootViewController(host_);
    delegate_->host = host_;
  }

  // Clears the URL query first. The shortcuts test installs a lambda that captures a local by
  // reference, and it must not outlive that test.
  void TearDown() override {
    ui::Application::shared().setCanOpenURLQuery(nullptr);
    PostLoginTest::TearDown();
  }

  // Presents the screen and lets its list request end. This and addThroughAlert assert: call
  // them through ASSERT_NO_FATAL_FAILURE.
  void open() {
    // The storyboard is loaded from the SDK bundle, and the screen is instantiated by its
    // identifier. A wrong type fails the cast below.
    auto storyboard = ui::InterfaceFile::named("QZUserShow", URLEncode::getBundlePath());
    ASSERT_TRUE(storyboard);
    screen_ = std::dynamic_pointer_cast<BVOSubNameVC>(storyboard->instantiateViewController("BVOSubNameVC"));
    ASSERT_TRUE(screen_);
    screen_->setDelegate(delegate_);
    // Presents without animation, so no clock advance is needed before the list request goes out.
    host_->presentViewController(screen_, false);
    window_->layoutIfNeeded();
    ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
    // Lays out again after the list reply, so the table's rows reflect the new data.
    window_->layoutIfNeeded();
  }

  // Returns the nicknames in data-source order, which is the table's row order.
  std::vector<std::string> nicknames() const {
    std::vector<std::string> names;
    for (const auto& model : screen_->dataSource()) names.push_back(model->nickname());
    return names;
  }

  std::shared_ptr<ui::Button> button(const std::string& outlet) const {
    return std::dynamic_pointer_cast<ui::Button>(testsupport::findViewByOutlet(screen_->view(), outlet));
  }

  // Taps the add button, types the name into the alert and confirms.
  void addThroughAlert(const std::string& name) {
    // Expects exactly one alert with one text field. The name is pasted in, then 确认 is tapped.
    ASSERT_TRUE(testsupport::tap(screen_->addBtn()));
    auto alerts = ui::AlertController::visibleAlertControllers();
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(alerts[0]->textFields().size(), 1u);
    testsupport::paste(alerts[0]->textFields()[0], name);
    ASSERT_TRUE(testsupport::tapAlertAction("确认"));
  }

  std::shared_ptr<ui::ViewController> host_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  std::shared_ptr<BVOSubNameVC> screen_;
};

TEST_F(SubAccountScreenTest, SetsItselfUpAndShowsTheAccountsList) {
  server.scriptJson("login/iosxiaohao", {{"code", "1"}, {"data", listOf(2)}});
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(testsupport::textOf(*screen_->nameL()), postlogin::kPlayer);
  const ui::Color grey(0.9607843137254902, 0.9607843137254902, 0.9607843137254902, 1);
  for (const auto& panel : {screen_->view(), screen_->viewTop(), screen_->viewMid()}) {
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->backgroundColor(), grey);
  }
  EXPECT_EQ(screen_->addBtn()->cornerRadius(), 3);
  EXPECT_TRUE(screen_->addBtn()->clipsToBounds());
  auto table = screen_->tableView();
  EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
  EXPECT_EQ(table->cornerRadius(), 5);
  EXPECT_EQ(table->rowHeight(), 50);
  const auto asked = server.receivedFields("login/iosxiaohao");
  ASSERT_EQ(asked.size(), 1u);
  // An undecodable body becomes an empty Value, so the check fails instead of reading from an
  // empty optional.
  EXPECT_EQ(asked[0].value_or(Value())["z"], postlogin::kPlayer);
  EXPECT_EQ(nicknames(), (std::vector<std::string>{"小号1", "小号2"}));
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  // Section 0, row 1 is the second entry, so its cell shows 小号2.
  auto cell = std::dynamic_pointer_cast<BVOSubNameCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(testsupport::textOf(*cell->nickNameL()), "小号2");
  EXPECT_FALSE(screen_->addBtn()->isHidden());
  // With no safe-area insets, the middle panel's left constraint stays at 0.
  EXPECT_EQ(screen_->midLeft()->constant(), 0);
  EXPECT_FALSE(screen_->shouldAutorotate());
}

TEST_F(SubAccountScreenTest, AWideNotchedScreenMovesTheMiddlePanelIn) {
  // With these insets, the constraint changes from 0 to 20.
  ui::Screen::main()->setSafeAreaInsets({0, 44, 21, 44});
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(screen_->midLeft()->constant(), 20);
}

// Ten sub-accounts in the list hide the add button.
TEST_F(SubAccountScreenTest, TenSubAccountsHideTheAddButton) {
  server.scriptJson("login/iosxiaohao", {{"code", "1"}, {"data", listOf(10)}});
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(0), 10);
  EXPECT_TRUE(screen_->addBtn()->isHidden());
}

// A refused list request leaves the list empty and the add button visible.
TEST_F(SubAccountScreenTest, ARefusedListLeavesTheListEmptyAndTheAddButton) {
  server.scriptJson("login/iosxiaohao", {{"code", "0"}, {"msg", "no"}});
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_TRUE(screen_->dataSource().empty());
  EXPECT_FALSE(screen_->addBtn()->isHidden());
}

// An eight-character name is sent with the player (z), the game (c), the channel agent9 (e), the
// app (f) and the name (x).
TEST_F(SubAccountScreenTest, ANameOfOneToEightCharactersIsSentWithTheAccountAndGame) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(addThroughAlert("八个字符的名字哦"));
  ASSERT_NO_FATAL_FAILURE(settle("login/iosaddxiaohao"));
  const auto sent = server.receivedFields("login/iosaddxiaohao");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value_or(Value()),
            (Value{{"z", postlogin::kPlayer}, {"c", postlogin::kGameId}, {"e", "agent9"}, {"f", postlogin::kAppId},
                   {"x", "八个字符的名字哦"}}));
  // The reply's list has two entries, and the new name is the second.
  ASSERT_EQ(screen_->dataSource().size(), 2u) << "the reply's whole list replaces the old one";
  EXPECT_EQ(screen_->dataSource()[1]->nickname(), "八个字符的名字哦");
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(0), 2);
  // After the reply, the progress hud has been removed.
  EXPECT_FALSE(screen_->hud());
}

TEST_F(SubAccountScreenTest, AnEmptyOrTooLongNameIsNotSent) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Both an empty name and a nine-character name are refused with the same toast. Advancing 3 s
  // lets each toast go (removal is at 2.3 s) before the next check, so shows() cannot see the
  // previous one.
  for (const std::string name : {"", "九个字符的名字哦哦"}) {
    ASSERT_NO_FATAL_FAILURE(addThroughAlert(name)) << name;
    EXPECT_TRUE(shows("请输入有效字符")) << name;
    clock_.advance(3);
  }
  // Settles the list request, then confirms that no add request was ever sent.
  ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
  EXPECT_EQ(server.requestCount("login/iosaddxiaohao"), 0u);
}

TEST_F(SubAccountScreenTest, CancelOnlyClosesTheAlert) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(testsupport::tap(screen_->addBtn()));
  const auto alerts = ui::AlertController::visibleAlertControllers();
  ASSERT_EQ(alerts.size(), 1u);
  auto alert = alerts[0];
  EXPECT_EQ(alert->title(), "添加新小号");
  ASSERT_EQ(alert->textFields().size(), 1u);
  EXPECT_EQ(alert->textFields()[0]->placeholder(), "名称不能超过8个字符");
  ASSERT_FALSE(alert->actions().empty());
  // Cancel is the first action and uses the destructive style.
  EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::Destructive);
  ASSERT_TRUE(testsupport::tapAlertAction("取消"));
  EXPECT_TRUE(ui::AlertController::visibleAlertControllers().empty());
  EXPECT_EQ(server.requestCount("login/iosaddxiaohao"), 0u);
}

TEST_F(SubAccountScreenTest, AnAddReplyWithTenEntriesHidesTheAddButtonAtOnce) {
  ASSERT_NO_FATAL_FAILURE(open());
  server.scriptJson("login/iosaddxiaohao", {{"code", "1"}, {"data", listOf(10)}});
  screen_->addSubNameWithNickName("十号");
  // The hud is up while the add request is in flight and gone once it settles.
  EXPECT_TRUE(screen_->hud());
  ASSERT_NO_FATAL_FAILURE(settle("login/iosaddxiaohao"));
  EXPECT_TRUE(screen_->addBtn()->isHidden());
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(0), 10);
  EXPECT_FALSE(screen_->hud());
}

// The reply to script, and the toast text expected for it.
struct RefusalCase {
  const char* name;
  Value reply;
  const char* toast;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AddRefusalTest : public SubAccountScreenTest, public testing::WithParamInterface<RefusalCase> {};

// A refused add toasts 小号 plus the reply's msg and leaves both the list and the hud state as they
// were.
TEST_P(AddRefusalTest, IsToastedAndLeavesTheList) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto before = nicknames();
  server.scriptJson("login/iosaddxiaohao", GetParam().reply);
  screen_->addSubNameWithNickName("新号");
  ASSERT_NO_FATAL_FAILURE(settle("login/iosaddxiaohao"));
  EXPECT_TRUE(shows(GetParam().toast));
  EXPECT_EQ(nicknames(), before);
  EXPECT_FALSE(screen_->hud());
}

// A numeric code 1, rather than the string "1", also counts as a refusal. The toast is 小号ok, and
// the three-entry data is ignored.
INSTANTIATE_TEST_SUITE_P(
    Replies, AddRefusalTest,
    testing::Values(RefusalCase{"refused", {{"code", "0"}, {"msg", "名称已存在"}}, "小号名称已存在"},
                    RefusalCase{"code_as_a_number", {{"code", 1}, {"msg", "ok"}, {"data", listOf(3)}}, "小号ok"}), testsupport::CaseName());

TEST_F(SubAccountScreenTest, ATransportFailureTakesTheHudAwayAndKeepsTheList) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto before = nicknames();
  // With the server stopped, the add request fails in transport. The failure arrives
  // asynchronously, hence the wait for the hud to go.
  server.stop();
  screen_->addSubNameWithNickName("新号");
  ASSERT_TRUE(testsupport::waitFor([&] { return !screen_->hud(); })) << "waited for the failed add to take the hud away";
  EXPECT_EQ(nicknames(), before);
}

TEST_F(SubAccountScreenTest, ChoosingClosesTheScreenFirstThenCompletesWithTheSubAccount) {
  server.scriptJson("login/iosxiaohao", {{"code", "1"}, {"data", listOf(3)}});
  ASSERT_NO_FATAL_FAILURE(open());
  // Row 1 is entry 2, so the delegate should get player01_2. The delegate hears nothing until the
  // dismissal's 1 s animation has run, and stillPresented then confirms the screen was gone first.
  ASSERT_TRUE(testsupport::selectRow(screen_->tableView(), 0, 1));
  EXPECT_TRUE(delegate_->chosen.empty()) << "the screen goes away first";
  clock_.advance(1.0);  // the dismissal's animation
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->chosen.empty(); })) << "waited for the delegate to hear the choice";
  EXPECT_FALSE(delegate_->stillPresented);
  EXPECT_EQ(delegate_->chosen[0]->username(), "player01_2");
  EXPECT_EQ(delegate_->chosen[0]->sign(), "2");
  EXPECT_EQ(delegate_->chosen[0]->login_time(), "1700000002");
}

// With no delegate, selecting a row leaves the screen presented.
TEST_F(SubAccountScreenTest, WithoutADelegateChoosingDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  screen_->setDelegate(nullptr);
  ASSERT_TRUE(testsupport::selectRow(screen_->tableView(), 0, 0));
  EXPECT_EQ(host_->presentedViewController(), screen_);
}

TEST_F(SubAccountScreenTest, LogoutClosesTheScreenThenTellsTheDelegate) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Logout follows the same order as a choice: the screen is dismissed first, and the delegate is
  // told after the 1 s animation.
  ASSERT_TRUE(testsupport::tap(button("loginOutBtn")));
  clock_.advance(1.0);  // the dismissal's animation
  ASSERT_TRUE(testsupport::waitFor([&] { return delegate_->logouts == 1; })) << "waited for the delegate to hear the logout";
  EXPECT_FALSE(delegate_->stillPresented);
}

TEST_F(SubAccountScreenTest, BoxShortcutsOpenTheAppOrElseItsPage) {
  ASSERT_NO_FATAL_FAILURE(open());
  bool installed = true;
  ui::Application::shared().setCanOpenURLQuery([&](const std::string& url) {
    return installed && url.rfind("tovuBox://", 0) == 0;
  });
  ASSERT_TRUE(testsupport::tap(button("activityBtn")));
  ASSERT_TRUE(testsupport::tap(button("fanliBtn")));
  installed = false;
  ASSERT_TRUE(testsupport::tap(button("fanliBtn")));
  // The first two taps open the app's own URLs. Once the app is gone, the fanli button opens the
  // download page with ag=agent9 instead.
  EXPECT_EQ(reset_.openedURLs(), (std::vector<std::string>{"tovuBox://activityURL", "tovuBox://fanliURL",
                                                            QZApiConstants::boxDownloadURL() + "?ag=agent9"}));
}

TEST_F(SubAccountScreenTest, PictureOfTheScreen) {
  server.scriptJson("login/iosxiaohao", {{"code", "1"}, {"data", listOf(3)}});
  ASSERT_NO_FATAL_FAILURE(open());
  // The three-entry list is drawn, with 小号3 visible on the screen.
  ASSERT_TRUE(ui::snapshot(picturePath("sub-accounts.png")));
  EXPECT_TRUE(shows("小号3"));
}

TEST_F(SubAccountScreenTest, PictureOfTheAddAlert) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(testsupport::tap(screen_->addBtn()));
  window_->layoutIfNeeded();
  // The add alert is shown over the screen, and its title 添加新小号 is visible in the picture.
  ASSERT_TRUE(ui::snapshot(picturePath("sub-account-add.png")));
  EXPECT_TRUE(shows("添加新小号"));
}

}  // namespace
