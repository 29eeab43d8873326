/*
 * Tests TableView layout over several sections with both fixed and delegate-given row heights,
 * cell reuse through dequeueReusableCell, selection, table headers and footers, and cells loaded
 * from a nib. The later tests use a 10,000-row table to check that only rows meeting the bounds
 * get cells, that scrolling hands cells from rows that left to rows that came in, and that
 * selection and drags survive their cells. Each data source object also serves as the table's
 * delegate, and every test holds a ScopedUIReset while its window is on screen.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/InterfaceFile.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
using namespace ui;

namespace {

// Two sections of names; rows of section 1 are 60 high, the others take the table's height.
class Names : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::vector<std::string>> sections{{"a", "b", "c"}, {"d"}};
  std::vector<IndexPath> chosen;
  int made = 0;
  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
  int tableViewNumberOfRowsInSection(TableView&, int s) override {
    return static_cast<int>(sections[static_cast<std::size_t>(s)].size());
  }
  // Takes a queued cell first and builds one only when the queue is empty, so made counts only
  // newly built cells.
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
    auto cell = table.dequeueReusableCell("name");
    if (!cell) {
      ++made;
      cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "name");
    }
    cell->textLabel()->setText(sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)]);
    return cell;
  }
  std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& p) override {
    if (p.section == 1) return 60;
    return std::nullopt;
  }
  // Deselects at once, so after a tap indexPathForSelectedRow is empty even though the choice was
  // recorded.
  void tableViewDidSelectRowAtIndexPath(TableView& table, const IndexPath& p) override {
    chosen.push_back(p);
    table.deselectRowAtIndexPath(p, true);
  }
};

// Sets a 42-point row height before attaching the data source, then lays out so every row's cell
// exists before the test reads it.
struct TableOnScreen {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
  std::shared_ptr<Names> names = std::make_shared<Names>();
  TableOnScreen() {
    table->setRowHeight(42);
    table->setDataSource(names);
    table->setTableDelegate(names);
    window->addSubview(table);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
};

}  // namespace

// Section 0 rows start at 0, 42 and 84; section 1's single 60-point row starts at 126, giving 126
// + 60 = 186 of content. Out-of-range sections report no rows and no cell.
TEST(TableView, LaysOutRowsOfEverySectionWithTheirHeights) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  EXPECT_EQ(s.table->numberOfSections(), 2);
  EXPECT_EQ(s.table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(s.table->numberOfRowsInSection(5), 0);
  EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 2}), Rect(0, 84, 320, 42));
  EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}), Rect(0, 126, 320, 60));
  EXPECT_EQ(s.table->contentSize(), (Size{320, 186}));
  auto cell = s.table->cellForRowAtIndexPath({1, 0});
  ASSERT_TRUE(cell && cell->textLabel());
  EXPECT_EQ(testsupport::textOf(*cell->textLabel()), "d");
  EXPECT_EQ(s.table->cellForRowAtIndexPath({2, 0}), nullptr);
}

// All four rows fit in 200 points, so four cells are built; the reload to two rows reuses queued
// cells and removes the rest from the table.
TEST(TableView, ReloadReusesCellsAndFollowsTheData) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  EXPECT_EQ(s.names->made, 4);
  s.names->sections = {{"x", "y"}};
  s.table->reloadData();
  EXPECT_EQ(s.names->made, 4) << "cells come back from the reuse queue";
  EXPECT_EQ(s.table->numberOfSections(), 1);
  auto cell = s.table->cellForRowAtIndexPath({0, 1});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), "y");
  EXPECT_EQ(s.table->cellForRowAtIndexPath({1, 0}), nullptr);
  EXPECT_EQ(s.table->subviews().size(), 2u) << "rows no longer listed leave the table";
}

TEST(TableView, TappingARowSelectsItAndTellsTheDelegate) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  ASSERT_TRUE(testsupport::tap(s.table->cellForRowAtIndexPath({0, 1})));
  EXPECT_EQ(s.names->chosen, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_FALSE(s.table->indexPathForSelectedRow()) << "the delegate deselected it";
  ASSERT_TRUE(testsupport::selectRow(s.table, 1, 0));
  ASSERT_FALSE(s.names->chosen.empty());
  EXPECT_EQ(s.names->chosen.back(), (IndexPath{1, 0}));
  // Section 3 does not exist, so selecting in it fails.
  EXPECT_FALSE(testsupport::selectRow(s.table, 3, 0));
}

// Twenty 42-point rows give room to scroll; a 100-point upward pan moves the offset to 100 without
// choosing a row.
TEST(TableView, ADragScrollsWithoutSelecting) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  s.names->sections = {std::vector<std::string>(20, "row")};
  s.table->reloadData();
  ASSERT_TRUE(testsupport::pan(s.table, {160, 150}, {160, 50}));
  EXPECT_TRUE(s.names->chosen.empty());
  EXPECT_EQ(s.table->contentOffset(), (Point{0, 100}));
}

// The 30-point header is widened to the table's 320 and pushes rows down by 30. The rows total 3 *
// 42 + 60 = 186, so the zero-height footer sits at 30 + 186 = 216, which is also the content
// height.
TEST(TableView, HeaderAndFooterFrameTheRows) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  s.table->setTableHeaderView(std::make_shared<View>(Rect(0, 0, 10, 30)));
  s.table->setTableFooterView(std::make_shared<View>(Rect(0, 0, 10, 0)));
  EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 0}), Rect(0, 30, 320, 42));
  EXPECT_EQ(s.table->tableHeaderView()->frame(), Rect(0, 0, 320, 30));
  EXPECT_EQ(s.table->tableFooterView()->frame().minY(), 216);
  EXPECT_EQ(s.table->contentSize().height, 216);
}

// A cell registered from a nib is built fresh on each dequeue while none are queued, so a second
// call gives a different cell; its outlets resolve to the Label named in the nib. An unregistered
// identifier yields no cell.
TEST(TableView, CellsComeFromARegisteredNib) {
  testsupport::ScopedUIReset reset;
  auto nib = InterfaceFile::parse(R"({"kind": "nib", "objects": [{"class": "TableViewCell", "frame": [0, 0, 320, 50],
      "subviews": [{"class": "Label", "outlet": "nameL", "frame": [10, 0, 200, 50]}]}]})",
                                  {});
  ASSERT_TRUE(nib);
  TableView table;
  table.registerNib(nib, "Cell");
  auto a = table.dequeueReusableCell("Cell");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->reuseIdentifier(), "Cell");
  EXPECT_TRUE(a->outlets().view<Label>("nameL"));
  EXPECT_NE(table.dequeueReusableCell("Cell"), a);
  EXPECT_EQ(table.dequeueReusableCell("Other"), nullptr);
}

namespace {

// Rows "0", "1", ... of heights 40, 50, 60 in turn, in one section.
class Numbers : public TableViewDataSource, public TableViewDelegate {
 public:
  explicit Numbers(int count) : count(count) {}
  int count;
  int made = 0;
  // Counts every cell request, whether the cell is reused or newly built.
  int asked = 0;
  // Row 4, for example, is 40 + (4 % 3) * 10 = 50 high.
  static double height(int row) { return 40 + (row % 3) * 10; }
  // The top of a row: each run of three rows is 150 high.
  static double top(int row) { return (row / 3) * 150 + (row % 3 == 0 ? 0 : row % 3 == 1 ? 40 : 90); }
  int tableViewNumberOfRowsInSection(TableView&, int) override { return count; }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
    ++asked;
    auto cell = table.dequeueReusableCell("number");
    if (!cell) {
      ++made;
      cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "number");
    }
    cell->textLabel()->setText(std::to_string(p.row));
    return cell;
  }
  std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& p) override {
    return height(p.row);
  }
};

// Uses the table's default row height setting and 10,000 rows of 40, 50 and 60 points.
struct LongTable {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 300));
  std::shared_ptr<Numbers> numbers = std::make_shared<Numbers>(10000);
  LongTable() {
    table->setDataSource(numbers);
    table->setTableDelegate(numbers);
    window->addSubview(table);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  // The texts of the cells in view, top to bottom, each checked against its row.
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& cell : table->visibleCells()) {
      auto path = table->indexPathForCell(*cell);
      EXPECT_TRUE(path);
      // Skips cells without a path, so a failed expectation above does not lead to reading an
      // empty optional.
      if (!path) continue;
      EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*path));
      EXPECT_EQ(table->cellForRowAtIndexPath(*path), cell);
      texts.push_back(cell->textLabel()->text());
    }
    return texts;
  }
};

// Builds the inclusive run of row labels from from to to.
std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> texts;
  for (int row = from; row <= to; ++row) texts.push_back(std::to_string(row));
  return texts;
}

}  // namespace

TEST(TableView, ALongTableMakesCellsOnlyForTheRowsInView) {
  testsupport::ScopedUIReset reset;
  LongTable s;
  // 300 points show rows 0-5 (row 6 starts at 300).
  EXPECT_EQ(s.shown(), numbered(0, 5));
  EXPECT_EQ(s.numbers->made, 6);
  EXPECT_EQ(s.table->subviews().size(), 6u) << "rows out of view have no views";
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 6}), nullptr);
  // Row 9999 starts at 3333 * 150 = 499950 and is 40 high, and the content ends at top(10000) =
  // 499990, so the table computes positions for rows that never get a cell.
  EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 9999}), Rect(0, Numbers::top(9999), 320, Numbers::height(9999)));
  EXPECT_EQ(s.table->contentSize().height, Numbers::top(10000));

  // Doubling the rows and reloading takes the six cells back and reuses them for the same six
  // rows.
  s.numbers->count = 20000;
  s.table->reloadData();
  EXPECT_EQ(s.shown(), numbered(0, 5));
  EXPECT_EQ(s.numbers->made, 6) << "a reload takes the cells back";
  EXPECT_EQ(s.table->subviews().size(), 6u);
}

TEST(TableView, ScrollingGivesTheCellsOfRowsThatLeftToRowsThatCameIn) {
  testsupport::ScopedUIReset reset;
  LongTable s;
  // Half of row 5000 above the top edge: rows 5000-5006 meet the bounds.
  s.table->setContentOffset({0, Numbers::top(5000) + 20});
  EXPECT_EQ(s.shown(), numbered(5000, 5006));
  // top(5003) is 1667 * 150 + 90 = 250140; the 300 points from there reach row 5008.
  s.table->setContentOffset({0, Numbers::top(5003)});
  EXPECT_EQ(s.shown(), numbered(5003, 5008));
  // A drag, row by row, down and back.
  s.table->setContentOffset({0, 0});
  // An upward pan of 280 in 20 steps leaves the offset at 280; row 5 spans 240-300 and row 11
  // spans 540-600, so rows 5-11 meet the bounds.
  ASSERT_TRUE(testsupport::pan(s.table, {160, 290}, {160, 10}, 20));
  EXPECT_EQ(s.table->contentOffset(), (Point{0, 280}));
  EXPECT_EQ(s.shown(), numbered(5, 11));
  ASSERT_TRUE(testsupport::pan(s.table, {160, 290}, {160, 570}, 20));
  EXPECT_EQ(s.shown(), numbered(0, 5));
  // Building at most 9 cells for the whole drag down and back shows that rows coming into view
  // take cells from rows that left.
  EXPECT_LE(s.numbers->made, 9) << "a row coming in takes the cell of a row that left";
  EXPECT_LE(s.table->subviews().size(), 8u);
  // Rows that stay in view keep their cells: a point further asks for row 6 alone.
  const int asked = s.numbers->asked;
  // At offset 1, row 6, whose top is at 300, enters the bottom edge, so exactly one more cell is
  // requested.
  s.table->setContentOffset({0, 1});
  EXPECT_EQ(s.numbers->asked, asked + 1);
  EXPECT_EQ(s.shown(), numbered(0, 6));
}

TEST(TableView, ADragThatStartsOnARowGoesOnAfterTheRowLeaves) {
  testsupport::ScopedUIReset reset;
  LongTable s;
  // The finger starts on row 0 and moves 2,000 points up: row 0 leaves in the first steps.
  const auto row0 = s.table->cellForRowAtIndexPath({0, 0});
  // Fifty steps move the finger 2,000 points up; the touched row scrolls away early, yet the drag
  // continues to offset 2000 without selecting or leaving row 0 highlighted.
  ASSERT_TRUE(testsupport::pan(s.table, {160, 20}, {160, -1980}, 50));
  EXPECT_EQ(s.table->contentOffset(), (Point{0, 2000}));
  EXPECT_TRUE(s.numbers->made <= 9);
  EXPECT_FALSE(s.table->indexPathForSelectedRow());
  EXPECT_FALSE(row0->isHighlighted());
  // Past the end of a short list every row leaves and none comes in: the touched cell waits
  // out of the table, and the table still hears the drag end and springs back.
  s.numbers->count = 12;
  s.table->reloadData();
  s.table->setContentOffset({0, 0});
  ASSERT_TRUE(testsupport::pan(s.table, {160, 20}, {160, -1180}, 30));
  EXPECT_FALSE(s.table->isDragging());
  EXPECT_EQ(s.table->contentOffset(), s.table->maximumContentOffset());
  EXPECT_EQ(s.shown(), numbered(6, 11));
}

// A selection belongs to the index path, not to a cell: it survives scrolling away, other rows
// that take its cell show unselected, and the row's new cell shows selected when it returns.
TEST(TableView, ASelectionOutlivesItsCellAndIsFoundWhereverTheTableIs) {
  testsupport::ScopedUIReset reset;
  LongTable s;
  s.table->setContentOffset({0, Numbers::top(9000)});
  ASSERT_TRUE(testsupport::selectRow(s.table, 0, 9002));
  EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 9002}));
  auto chosen = s.table->cellForRowAtIndexPath({0, 9002});
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(chosen->isSelected());
  // Its cell goes to other rows while it is out of view, unselected.
  s.table->setContentOffset({0, Numbers::top(100)});
  for (const auto& cell : s.table->visibleCells()) EXPECT_FALSE(cell->isSelected()) << cell->textLabel()->text();
  EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 9002}));
  // Back in view, the row's new cell shows it chosen.
  s.table->setContentOffset({0, Numbers::top(9001)});
  chosen = s.table->cellForRowAtIndexPath({0, 9002});
  auto before = s.table->cellForRowAtIndexPath({0, 9001});
  ASSERT_TRUE(chosen && before);
  EXPECT_TRUE(chosen->isSelected());
  EXPECT_FALSE(before->isSelected());
  // Selecting row 20, which is out of view, moves the selection away from the visible 9002.
  s.table->selectRowAtIndexPath({0, 20}, false);
  chosen = s.table->cellForRowAtIndexPath({0, 9002});
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(chosen->isSelected());
  EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 20}));
  // A reload starts without a choice, as before.
  s.table->reloadData();
  EXPECT_FALSE(s.table->indexPathForSelectedRow());
}

struct PointCase {
  const char* name;
  Point point;  // in content coordinates
  std::optional<IndexPath> row;
};

// Prints only the case name, so gtest reports each parameter by name.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class RowAtPoint : public testing::TestWithParam<PointCase> {};

// Sections: 2 rows of 30, none, 1 row of 0, 2 rows of 30; under a 10-point header.
TEST_P(RowAtPoint, FindsTheRowWhoseFrameHoldsThePoint) {
  // Header 10, section 0 rows at 10-40 and 40-70, section 1 empty, section 2's zero-height row at
  // 70, section 3 rows at 70-100 and 100-130. A point at y 70 therefore lands in section 3,
  // because a zero-height row holds no point. Rows span x 0 up to but not including 320.
  testsupport::ScopedUIReset reset;
  class Sections : public TableViewDataSource, public TableViewDelegate {
   public:
    std::vector<int> counts{2, 0, 1, 2};
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(counts.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
      return std::make_shared<TableViewCell>();
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& p) override {
      return p.section == 2 ? 0 : 30;
    }
  };
  auto sections = std::make_shared<Sections>();
  auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
  table->setTableHeaderView(std::make_shared<View>(Rect(0, 0, 320, 10)));
  table->setDataSource(sections);
  table->setTableDelegate(sections);
  // The table is laid out without a window, so the point lookup and cell lookup run on bounds
  // alone.
  table->layoutIfNeeded();
  EXPECT_EQ(table->indexPathForRowAtPoint(GetParam().point), GetParam().row);
  if (auto row = GetParam().row) {
    EXPECT_TRUE(table->rectForRowAtIndexPath(*row).contains(GetParam().point));
    EXPECT_TRUE(table->cellForRowAtIndexPath(*row));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, RowAtPoint,
    testing::Values(PointCase{"InTheHeader", {5, 5}, std::nullopt}, PointCase{"FirstRowsTop", {5, 10}, IndexPath{0, 0}},
                    PointCase{"FirstRowsBottom", {5, 39.9}, IndexPath{0, 0}},
                    PointCase{"SecondRow", {5, 40}, IndexPath{0, 1}},
                    PointCase{"PastAnEmptySectionAndAFlatRow", {5, 70}, IndexPath{3, 0}},
                    PointCase{"LastRow", {319, 129}, IndexPath{3, 1}}, PointCase{"BelowTheRows", {5, 130}, std::nullopt},
                    PointCase{"RightOfTheRows", {320, 50}, std::nullopt},
                    PointCase{"LeftOfTheRows", {-1, 50}, std::nullopt}),
    testsupport::CaseName());

// The data source changes the table while the table is asking it for a cell, and the visible rows
// must reflect the state after that change.
TEST(TableView, ADataSourceThatReloadsOrScrollsWhileMakingACellGetsTheRowsAsTheyStandAfter) {
  testsupport::ScopedUIReset reset;
  LongTable s;
  // On its first cell the data source shrinks to 4 rows and reloads; on the next it scrolls.
  class Restless : public Numbers {
   public:
    using Numbers::Numbers;
    std::function<void(TableView&)> once;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
      // std::exchange clears the hook before calling it, so the nested reload or scroll does not
      // trigger it again.
      if (auto act = std::exchange(once, nullptr)) act(table);
      return Numbers::tableViewCellForRowAtIndexPath(table, p);
    }
  };
  auto restless = std::make_shared<Restless>(10000);
  restless->once = [&](TableView& table) {
    restless->count = 4;
    // The nested reload shrinks the table to rows 0-3 inside the outer reload.
    table.reloadData();
  };
  s.table->setDataSource(restless);
  s.table->setTableDelegate(restless);
  s.table->reloadData();
  EXPECT_EQ(s.shown(), numbered(0, 3));
  EXPECT_EQ(s.table->subviews().size(), 4u);

  restless->count = 10000;
  // top(700) is 233 * 150 + 40 = 34990; row 706 starts exactly 300 lower, so rows 700-705 remain.
  restless->once = [](TableView& table) { table.setContentOffset({0, Numbers::top(700)}); };
  s.table->reloadData();
  EXPECT_EQ(s.shown(), numbered(700, 705));
  EXPECT_EQ(s.table->subviews().size(), 6u);
}
