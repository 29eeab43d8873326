#pragma once
// The user centre's list pages as screens of their own, against the channel stand-in: a page
// from the "QZSuspendVC" storyboard (or made in code) as the key window's root, what each
// list request carried, and waits until a list has taken its reply.
#include <memory>
#include <string>
#include <vector>

#include "PostLoginFixture.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace listpages {

class ListPageTest : public postlogin::PostLoginTest {
 protected:
  // The storyboard's scene as the window's root, 300 points wide as in the assistant panel,
  // laid out (its first load started).
  template <typename T>
  std::shared_ptr<T> openScene(const std::string& identifier) {
    return std::dynamic_pointer_cast<T>(show(sceneController(identifier)));
  }
  std::shared_ptr<ui::ViewController> sceneController(const std::string& identifier);
  std::shared_ptr<ui::ViewController> show(std::shared_ptr<ui::ViewController> page);

  // Runs the main loop until neither the header nor the footer of the table is refreshing.
  testing::AssertionResult settled(const std::shared_ptr<ui::TableView>& table);
  // The requests of the route so far: their "pagecode" fields, or one field of each.
  std::vector<std::string> sent(const std::string& route, const std::string& field = "pagecode") const;
  // Waits for the route's nth request (1-based) to reach the stand-in.
  testing::AssertionResult received(const std::string& route, std::size_t count);

  static ui::RefreshState footerState(const std::shared_ptr<ui::TableView>& table) {
    return table->refreshFooter()->state();
  }
  static bool footerShows(const std::shared_ptr<ui::TableView>& table) { return !table->refreshFooter()->isHidden(); }
  // The row's cell, scrolled into view first (a table may keep cells for visible rows only).
  static std::shared_ptr<ui::TableViewCell> cellAt(const std::shared_ptr<ui::TableView>& table, int section, int row);
  template <typename Cell>
  static std::shared_ptr<Cell> cellAt(const std::shared_ptr<ui::TableView>& table, int section, int row) {
    return std::dynamic_pointer_cast<Cell>(cellAt(table, section, row));
  }
  // The texts of the rows' labels of one outlet, in row order (the list's offset kept).
  static std::vector<std::string> column(const std::shared_ptr<ui::TableView>& table, const std::string& outlet,
                                         int section = 0);

  void TearDown() override;
};

// A list reply: counters and rows as given (nullptr leaves a key out).
foundation::Value page(const foundation::Value& total, const foundation::Value& now, const foundation::Value& lists);

}  // namespace listpages
