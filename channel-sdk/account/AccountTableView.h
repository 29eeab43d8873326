#pragma once
// The drop-down list of remembered accounts under the login form's name field: the newest
// three entries of the user-defaults list "QZ_accounts", newest on top, one name per row. It
// grows from its top edge when it opens. Main thread only.
#include <memory>

#include "foundation/Value.h"
#include "ui/TableView.h"

class AccountTableView : public ui::TableView, public ui::TableViewDataSource {
 public:
  static constexpr std::size_t kMaxEntries = 3;
  static constexpr double kRowHeight = 42;
  static constexpr const char* kCellIdentifier = "accountCell";

  // A new list, its own data source, holding the newest remembered accounts.
  static std::shared_ptr<AccountTableView> init();
  AccountTableView();

  std::string className() const override { return "AccountTableView"; }

  // The remembered entries shown, newest first; each is the list the defaults hold (its first
  // element the name).
  foundation::Value& dataArray();
  void setDataArray(foundation::Value entries) { dataArray_ = std::move(entries); }

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;

 private:
  foundation::Value dataArray_;
};
