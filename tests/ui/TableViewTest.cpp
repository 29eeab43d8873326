#include <gtest/gtest.h>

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
  void tableViewDidSelectRowAtIndexPath(TableView& table, const IndexPath& p) override {
    chosen.push_back(p);
    table.deselectRowAtIndexPath(p, true);
  }
};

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

TEST(TableView, LaysOutRowsOfEverySectionWithTheirHeights) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  EXPECT_EQ(s.table->numberOfSections(), 2);
  EXPECT_EQ(s.table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(s.table->numberOfRowsInSection(5), 0);
  EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 2}), Rect(0, 84, 320, 42));
  EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}), Rect(0, 126, 320, 60));
  EXPECT_EQ(s.table->contentSize(), (Size{320, 186}));
  EXPECT_EQ(testsupport::textOf(*s.table->cellForRowAtIndexPath({1, 0})->textLabel()), "d");
  EXPECT_EQ(s.table->cellForRowAtIndexPath({2, 0}), nullptr);
}

TEST(TableView, ReloadReusesCellsAndFollowsTheData) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  EXPECT_EQ(s.names->made, 4);
  s.names->sections = {{"x", "y"}};
  s.table->reloadData();
  EXPECT_EQ(s.names->made, 4) << "cells come back from the reuse queue";
  EXPECT_EQ(s.table->numberOfSections(), 1);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "y");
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
  EXPECT_EQ(s.names->chosen.back(), (IndexPath{1, 0}));
  EXPECT_FALSE(testsupport::selectRow(s.table, 3, 0));
}

TEST(TableView, ADragScrollsWithoutSelecting) {
  testsupport::ScopedUIReset reset;
  TableOnScreen s;
  s.names->sections = {std::vector<std::string>(20, "row")};
  s.table->reloadData();
  ASSERT_TRUE(testsupport::pan(s.table, {160, 150}, {160, 50}));
  EXPECT_TRUE(s.names->chosen.empty());
  EXPECT_EQ(s.table->contentOffset(), (Point{0, 100}));
}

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
