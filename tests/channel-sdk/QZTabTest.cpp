// The segmented tab bar: items and dividers, taps that recolour and tell the delegate, and
// recolouring without telling anyone.
#include "channel-sdk/ui-kit/QZTab.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Button.h"

namespace {

// The border and divider colour.
const ui::Color kLine(0.5, 0.5, 0.5);
const ui::Color kNormalItem = ui::Color::white();
const ui::Color kSelectItem(1, 0.5, 0);
const ui::Color kNormalTitle = ui::Color::black();
const ui::Color kSelectTitle = ui::Color::white();

class RecordingDelegate : public QZTabDelegate {
 public:
  // Records each call with the tab's address and the tapped index.
  void tab(QZTab& tab, std::int64_t index) override { calls.emplace_back(&tab, index); }
  std::vector<std::pair<QZTab*, std::int64_t>> calls;
};

class TabTest : public testing::Test {
 protected:
  std::shared_ptr<QZTab> makeTab(std::vector<std::string> titles, std::int64_t chosen) {
    // The bar is 300 by 40 with a line width of 2, which is where the layout numbers below come
    // from.
    auto tab = QZTab::initWithFrame(ui::Rect(10, 20, 300, 40), 2, kLine);
    tab->setItemsWithTitle(titles, kNormalItem, kSelectItem, kNormalTitle, kSelectTitle, 14, chosen);
    tab->setDelegate(delegate_);
    return tab;
  }

  // Items are the subviews tagged at or above kFirstItemTag. Dividers carry tag 0.
  std::vector<std::shared_ptr<ui::Button>> items(const QZTab& tab) {
    std::vector<std::shared_ptr<ui::Button>> result;
    for (const auto& v : tab.subviews()) {
      if (v->tag() >= QZTab::kFirstItemTag) result.push_back(std::dynamic_pointer_cast<ui::Button>(v));
    }
    return result;
  }

  // Which item indexes show the chosen colours (title and background agreeing).
  std::vector<int> chosenItems(const QZTab& tab) {
    std::vector<int> chosen;
    for (const auto& b : items(tab)) {
      const bool selectLook = b->titleColorForState(ui::ControlStateNormal) == kSelectTitle &&
                              b->backgroundColor() == kSelectItem;
      const bool normalLook = b->titleColorForState(ui::ControlStateNormal) == kNormalTitle &&
                              b->backgroundColor() == kNormalItem;
      // Each item must show exactly one of the two looks.
      EXPECT_NE(selectLook, normalLook) << b->tag();
      // The item's index is its tag minus kFirstItemTag.
      if (selectLook) chosen.push_back(b->tag() - QZTab::kFirstItemTag);
    }
    return chosen;
  }

  testsupport::ScopedUIReset reset_;
  // Resetting this pointer is how a test makes the delegate go away.
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

// The border width and colour double as the divider line width and colour.
TEST_F(TabTest, TheBarClipsAndDrawsItsBorder) {
  auto tab = QZTab::initWithFrame(ui::Rect(0, 0, 200, 30), 1.5, kLine);
  EXPECT_TRUE(tab->clipsToBounds());
  EXPECT_EQ(tab->borderWidth(), 1.5);
  EXPECT_EQ(tab->borderColor(), kLine);
  EXPECT_EQ(tab->lineWidth(), 1.5);
  EXPECT_EQ(tab->lineColor(), kLine);
}

struct LayoutCase {
  const char* name;
  std::vector<std::string> titles;
  std::vector<ui::Rect> itemFrames;
  std::vector<ui::Rect> dividerFrames;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TabLayoutTest : public TabTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(TabLayoutTest, ItemsShareTheWidthWithDividersCentredBetweenThem) {
  auto tab = makeTab(GetParam().titles, 0);
  std::vector<ui::Rect> itemFrames, dividerFrames;
  for (const auto& v : tab->subviews()) {
    if (v->tag() >= QZTab::kFirstItemTag) {
      itemFrames.push_back(v->frame());
    } else {
      // Every non-item subview is a divider in the line colour.
      EXPECT_EQ(v->tag(), 0);
      EXPECT_EQ(v->backgroundColor(), kLine);
      dividerFrames.push_back(v->frame());
    }
  }
  EXPECT_EQ(itemFrames, GetParam().itemFrames);
  EXPECT_EQ(dividerFrames, GetParam().dividerFrames);
  auto buttons = items(*tab);
  ASSERT_EQ(buttons.size(), GetParam().titles.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Tags run from 1000 in title order.
    EXPECT_EQ(buttons[i]->tag(), 1000 + static_cast<int>(i));
    EXPECT_EQ(buttons[i]->titleForState(ui::ControlStateNormal), GetParam().titles[i]);
    EXPECT_EQ(buttons[i]->titleLabel()->font(), ui::Font::systemFont(14));
  }
}

// For three items, 300 / 3 gives 100 each. Each divider is the line width of 2, centred on a
// boundary: 100 − 1 = 99, over the full height of 40. A single item takes the whole width with no
// divider, and no titles give no subviews.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabLayoutTest,
    testing::Values(LayoutCase{"Three", {"区服", "礼包", "活动"},
                               {ui::Rect(0, 0, 100, 40), ui::Rect(100, 0, 100, 40), ui::Rect(200, 0, 100, 40)},
                               {ui::Rect(99, 0, 2, 40), ui::Rect(199, 0, 2, 40)}},
                    LayoutCase{"OneHasNoDivider", {"only"}, {ui::Rect(0, 0, 300, 40)}, {}},
                    LayoutCase{"NoneGivesNothing", {}, {}, {}}),
    testsupport::CaseName());

TEST_F(TabTest, TheChosenItemStartsInTheChosenColours) {
  // The index passed at setup starts in the chosen colours.
  auto tab = makeTab({"a", "b", "c"}, 1);
  EXPECT_EQ(chosenItems(*tab), std::vector<int>{1});
}

TEST_F(TabTest, TappingAnItemChoosesItAndTellsTheDelegate) {
  auto tab = makeTab({"a", "b", "c"}, 0);
  ASSERT_EQ(items(*tab).size(), 3u);
  ASSERT_TRUE(testsupport::tap(items(*tab)[2]));
  EXPECT_EQ(chosenItems(*tab), std::vector<int>{2});
  ASSERT_EQ(delegate_->calls.size(), 1u);
  // The delegate gets the tab itself and the tapped index.
  EXPECT_EQ(delegate_->calls[0], std::make_pair(tab.get(), std::int64_t{2}));
}

TEST_F(TabTest, TappingTheChosenItemStillTellsTheDelegate) {
  auto tab = makeTab({"a", "b"}, 1);
  ASSERT_EQ(items(*tab).size(), 2u);
  ASSERT_TRUE(testsupport::tap(items(*tab)[1]));
  // Tapping the item already chosen still calls the delegate each time.
  ASSERT_TRUE(testsupport::tap(items(*tab)[1]));
  EXPECT_EQ(chosenItems(*tab), std::vector<int>{1});
  ASSERT_EQ(delegate_->calls.size(), 2u);
  EXPECT_EQ(delegate_->calls[1].second, 1);
}

TEST_F(TabTest, SettingTheStateRecoloursWithoutTellingTheDelegate) {
  auto tab = makeTab({"a", "b", "c"}, 0);
  tab->setTabStateIndex(2);
  EXPECT_EQ(chosenItems(*tab), std::vector<int>{2});
  // An index outside the items leaves none chosen, and neither call reaches the delegate.
  tab->setTabStateIndex(7);
  EXPECT_TRUE(chosenItems(*tab).empty());
  EXPECT_TRUE(delegate_->calls.empty());
}

TEST_F(TabTest, AGoneDelegateIsSkipped) {
  auto tab = makeTab({"a", "b"}, 0);
  delegate_.reset();
  ASSERT_EQ(items(*tab).size(), 2u);
  // With the delegate gone, a tap still recolours the items.
  ASSERT_TRUE(testsupport::tap(items(*tab)[1]));
  EXPECT_EQ(chosenItems(*tab), std::vector<int>{1});
}

}  // namespace
