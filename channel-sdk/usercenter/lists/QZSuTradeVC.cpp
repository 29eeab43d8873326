/*
 * Drives the trade listings table. The constructor sets up a paged list for the transaction list
 * endpoint. viewDidLoad finds the table, and initTableView registers both cell nibs, hands the
 * table to the paged list and starts its first refresh. Section 0 shows one head row and section 1
 * the paged list's rows; tapping a listing opens its detail in the box app.
 */
#include "channel-sdk/usercenter/lists/QZSuTradeVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BoxApp.h"
#include "channel-sdk/usercenter/lists/QZSuTradeHeadCell.h"
#include "channel-sdk/usercenter/lists/QZTradeCell.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuTradeVC);

namespace {
constexpr double kRowHeight = 145;
constexpr double kBottomInset = 8;
constexpr int kHeadSection = 0;
constexpr int kListingSection = 1;
}  // namespace

QZSuTradeVC::QZSuTradeVC() {
  // The fields are the same for every request: only type set to "ios".
  list_ = std::make_shared<QZPagedRows<QZSuTradeModel>>([] { return std::string(QZApiConstants::kTransactionList); },
                                                        [] { return foundation::Value{{"type", "ios"}}; });
}

void QZSuTradeVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // A table set before loading is kept; otherwise the scene's "tableView" outlet is used, and if
  // that is missing too, initTableView stops at its null check.
  if (!tableView()) setTableView(outlets().view<ui::TableView>("tableView"));
  initTableView();
}

void QZSuTradeVC::initTableView() {
  auto table = tableView();
  if (!table) return;
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setContentInset(ui::EdgeInsets{0, 0, kBottomInset, 0});
  // Each nib is registered only when it is found in the SDK bundle; a missing one leaves its
  // identifier unregistered.
  for (const char* identifier : {QZSuTradeHeadCell::kIdentifier, QZTradeCell::kIdentifier}) {
    if (auto nib = ui::InterfaceFile::named(identifier, URLEncode::getBundlePath())) table->registerNib(nib, identifier);
  }
  table->setRowHeight(kRowHeight);
  // attachTo comes before beginRefreshing, so the paged list already has the table when its first
  // refresh starts.
  list_->attachTo(table, "—— 我是有底线的 ——");
  list_->beginRefreshing();
}

int QZSuTradeVC::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int QZSuTradeVC::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  // Example: with 12 listings loaded, section 0 has 1 row and section 1 has 12.
  return section == kHeadSection ? 1 : list_->rowCount();
}

std::shared_ptr<ui::TableViewCell> QZSuTradeVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  if (indexPath.section == kHeadSection) return tableView.dequeueReusableCell(QZSuTradeHeadCell::kIdentifier);
  auto cell = tableView.dequeueReusableCell(QZTradeCell::kIdentifier);
  // A dequeued cell that is not a QZTradeCell is returned without a model.
  if (auto row = std::dynamic_pointer_cast<QZTradeCell>(cell)) row->setModel(list_->rowAt(indexPath.row));
  return cell;
}

std::optional<double> QZSuTradeVC::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  return indexPath.section == kHeadSection ? kHeadRowHeight : kListingRowHeight;
}

void QZSuTradeVC::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  if (indexPath.section != kListingSection) return;
  auto model = list_->rowAt(indexPath.row);
  // A row with no model opens nothing.
  if (!model) return;
  // The address is the detail prefix with the trade id appended; id "123" gives the prefix
  // followed by "123".
  BoxApp::open(std::string(QZApiConstants::kBoxTradeDetail) + model->tradeId());
}
