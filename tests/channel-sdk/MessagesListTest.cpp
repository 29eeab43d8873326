// The messages list of the assistant panel against the channel stand-in: sliding in from the
// home page's "more" button and out by its back, paging through every message, its rows, and a
// message page sliding over it and out again, all on the manual clock.
#include <gtest/gtest.h>

#include <ostream>

#include "AssistantPanelFixture.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuHomeCell.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgCell.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "net/ImageLoader.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;

// The route that both the home page's three newest messages and each page of the list are
// requested on; sent() and receivedFields() are keyed by it.
constexpr const char* kRoute = "News/lists";

// Builds on the assistant panel fixture, which supplies openPanel, home, slide, settled, cellAt,
// sent, footerState, server, panel_ and window_.
class MessagesListTest : public paneltest::AssistantPanelTest {
 protected:
  // The messages list from the home page's "more" button, slid in with its first page; nothing
  // when a step failed (the failure says which).
  std::shared_ptr<QZSuHomeMsgVC> openList() {
    // Returning a value rules out ASSERT_* here, so each step reports with ADD_FAILURE and returns
    // null; callers then stop on ASSERT_TRUE(list).
    if (!openPanel()) return nullptr;
    if (const auto tapped = testsupport::tap(home()->moreBtn()); !tapped) {
      ADD_FAILURE() << "the more button: " << tapped.message();
      return nullptr;
    }
    auto list = newestPage<QZSuHomeMsgVC>();
    if (!list) {
      ADD_FAILURE() << "the more button opened no messages list";
      return nullptr;
    }
    // A fatal failure inside slide() only returns from slide itself, so HasFatalFailure is checked
    // before going on.
    slide();
    if (HasFatalFailure()) return nullptr;
    if (const auto done = settled(list->tableView()); !done) {
      ADD_FAILURE() << done.message();
      return nullptr;
    }
    return list;
  }
  // The panel's newest page, when it is a T.
  template <typename T>
  std::shared_ptr<T> newestPage() const {
    // Pages are kept in the order they were added, so back() is the newest; the cast gives null
    // when the newest is another kind, e.g. newestPage<QZSuHomeMsgVC>() is null while a QZSuWebVC
    // sits on top.
    const auto& pages = panel_->childViewControllers();
    return pages.empty() ? nullptr : std::dynamic_pointer_cast<T>(pages.back());
  }
  // The view the panel hosts its sub-pages in, found by its tag; pages opened over the home page
  // are added to it.
  std::shared_ptr<ui::View> card() const { return panel_->view()->viewWithTag(QZSuspendVC::kSubPageHostTag); }
};

TEST_F(MessagesListTest, SlidesInWithItsFirstPageAndPagesThroughEveryMessage) {
  ASSERT_TRUE(openPanel());
  ASSERT_TRUE(testsupport::tap(home()->moreBtn()));
  auto list = newestPage<QZSuHomeMsgVC>();
  ASSERT_TRUE(list);
  auto table = list->tableView();
  // Before slide() runs, the list is already attached to the card and sized to the card's bounds.
  EXPECT_EQ(list->view()->superview(), card());
  EXPECT_EQ(list->view()->frame().size, card()->bounds().size);
  EXPECT_FALSE(table->refreshHeader()->isRefreshing()) << "the first page loads without the header";
  EXPECT_EQ(list->view()->transform(), ui::Transform::identity()) << "sliding to its place";
  ASSERT_NO_FATAL_FAILURE(slide());
  ASSERT_TRUE(settled(table));
  // Home's three newest, then the list's first page.
  auto fields = server.receivedFields(kRoute);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[1], (Value{{"gid", postlogin::kGameId}, {"pagecode", "1"}, {"num", "10"}}));
  EXPECT_EQ(table->numberOfRowsInSection(0), 10);
  // 23 messages at 10 a page give 3 pages (10 + 10 + 3), which the row counts after each
  // scrollToEnd follow: 10, 20, 23.
  EXPECT_EQ(list->currentPage(), 1u);
  EXPECT_EQ(list->totalPage(), 3u);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  EXPECT_EQ(table->numberOfRowsInSection(0), 20);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  EXPECT_EQ(table->numberOfRowsInSection(0), 23);
  // The home page's request carries no page code, hence the leading "", then one request per page
  // as each scrollToEnd reaches the end.
  EXPECT_EQ(sent(kRoute), (std::vector<std::string>{"", "1", "2", "3"}));
  // Once the current page reaches totalPage, the footer stops loading and shows NoMoreData with an
  // empty label.
  EXPECT_EQ(footerState(table), ui::RefreshState::NoMoreData);
  EXPECT_EQ(table->refreshFooter()->stateLabel()->text(), "");
  // Back slides it out and takes it away; the home page is there again.
  auto title = testsupport::findViewByText(list->view(), "消息列表");
  ASSERT_TRUE(title && title->superview() && !title->superview()->subviews().empty()) << "the list's title bar";
  ASSERT_TRUE(testsupport::tap(title->superview()->subviews().front()));
  // Tapping back starts the slide-out: the list is moved right by kSlideDistance, and only after
  // slide() is it removed.
  EXPECT_EQ(list->view()->transform(), ui::Transform::translation(QZSubPage::kSlideDistance, 0));
  ASSERT_NO_FATAL_FAILURE(slide());
  EXPECT_EQ(list->view()->superview(), nullptr);
  EXPECT_EQ(list->parentViewController(), nullptr);
}

// Row is the index into the list's first page; tag and picture are what that row must show.
struct RowCase {
  const char* name;
  int row;
  const char* tag;
  bool picture;
};

// Lets gtest print a case by its name.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class MessageRows : public MessagesListTest, public testing::WithParamInterface<RowCase> {};

TEST_P(MessageRows, ShowTagTitleDateAndPicture) {
  const RowCase& c = GetParam();
  auto list = openList();
  ASSERT_TRUE(list);
  // The picture view gets its image only after the loader finishes, which the checks on image()
  // below need.
  ASSERT_TRUE(testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
      << "waited for the rows' pictures to load";
  auto cell = cellAt<QZSuHomeMsgCell>(list->tableView(), 0, c.row);
  ASSERT_TRUE(cell);
  // Checked before indexing dataSource so a short list fails instead of reading out of range.
  ASSERT_GT(list->dataSource().size(), static_cast<std::size_t>(c.row));
  const auto& model = list->dataSource()[static_cast<std::size_t>(c.row)];
  EXPECT_EQ(cell->tagL()->text(), c.tag);
  EXPECT_EQ(cell->tagL()->backgroundColor(), QZSuHomeCell::tagColor(c.tag));
  // Pins tagColor to its two colours: red for "活动", blue for every other tag.
  EXPECT_EQ(cell->tagL()->backgroundColor(), std::string(c.tag) == "活动" ? ui::Color::fromRGB255(239, 86, 81)
                                                                         : ui::Color::fromRGB255(90, 185, 253));
  // The cell shows the model's title after eleven leading spaces.
  EXPECT_EQ(cell->contentL()->text(), "           " + model->post_title());
  EXPECT_EQ(cell->timeL()->text(), model->time());
  // Without a picture, the image width constraint drops from 70 to 0 and the picture view is
  // hidden and empty.
  EXPECT_EQ(cell->imageW()->constant(), c.picture ? 70 : 0);
  EXPECT_EQ(cell->iconView()->isHidden(), !c.picture);
  EXPECT_EQ(cell->iconView()->image() != nullptr, c.picture);
}

// The stand-in's messages: every third from the first an activity, every fourth without a picture.
INSTANTIATE_TEST_SUITE_P(Messages, MessageRows,
                         testing::Values(RowCase{"ActivityWithPicture", 0, "活动", true},
                                         RowCase{"NoticeWithPicture", 1, "公告", true},
                                         RowCase{"GuideWithoutPicture", 3, "活动", false},
                                         RowCase{"GuideWithPicture", 2, "攻略", true}),
                         testsupport::CaseName());

// openList leaves 10 rows; one scrollToEnd brings 20, so row 12 lies on the second page. The
// recorded offset and the row count of 20 show the list is neither reloaded nor scrolled while the
// message page covers it.
TEST_F(MessagesListTest, AMessagePageSlidesOverTheListAndOutAgainLeavingTheListWhereItWas) {
  auto list = openList();
  ASSERT_TRUE(list);
  auto table = list->tableView();
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  ASSERT_TRUE(testsupport::selectRow(table, 0, 12));
  const ui::Point offset = table->contentOffset();
  auto page = newestPage<QZSuWebVC>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->name(), "消息详情");
  ASSERT_GT(list->dataSource().size(), 12u);
  EXPECT_EQ(page->url(), list->dataSource()[12]->url());
  EXPECT_EQ(page->view()->superview(), card());
  ASSERT_FALSE(card()->subviews().empty());
  // The last subview is drawn on top, so the message page covers the list.
  EXPECT_EQ(card()->subviews().back(), page->view()) << "over the list";
  ASSERT_NO_FATAL_FAILURE(slide());
  EXPECT_EQ(page->view()->transform(), ui::Transform::identity());
  page->goBack();
  ASSERT_NO_FATAL_FAILURE(slide());
  EXPECT_EQ(page->view()->superview(), nullptr);
  EXPECT_EQ(page->parentViewController(), nullptr);
  EXPECT_EQ(list->view()->superview(), card());
  EXPECT_EQ(table->contentOffset(), offset);
  EXPECT_EQ(table->numberOfRowsInSection(0), 20);
}

TEST_F(MessagesListTest, BackWithoutARemovalDoesNothing) {
  auto list = openList();
  ASSERT_TRUE(list);
  // With no removal block, goBack has nothing to call: the list stays in the card and under the
  // panel.
  list->setRemoveBlock(nullptr);
  list->goBack();
  ASSERT_NO_FATAL_FAILURE(slide());
  EXPECT_EQ(list->view()->superview(), card());
  EXPECT_EQ(list->parentViewController(), panel_);
}

TEST_F(MessagesListTest, PictureOfTheList) {
  auto list = openList();
  ASSERT_TRUE(list);
  ASSERT_TRUE(testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
      << "waited for the rows' pictures to load";
  // Forces layout so the snapshot shows the rows as laid out.
  window_->layoutIfNeeded();
  ASSERT_TRUE(ui::snapshot(picturePath("assistant-panel-messages.png")));
}

}  // namespace
