#include "channel-sdk/account/AccountTableView.h"

#include "channel-sdk/core/QZSettingsKeys.h"
#include "foundation/UserDefaults.h"

namespace {
constexpr double kGrowDuration = 0.3;
}

std::shared_ptr<AccountTableView> AccountTableView::init() {
  auto table = std::make_shared<AccountTableView>();
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
  return table;
}

AccountTableView::AccountTableView() {
  setRowHeight(kRowHeight);
  // It grows from its top edge.
  setAnchorPoint({0.5, 0});
  setTransform(ui::Transform::scale(0, 0));
  ui::View::animate(kGrowDuration, [this] { setTransform(ui::Transform::identity()); });

  // The defaults keep the newest last; the list shows it first. Entries that are not lists
  // (a file from elsewhere) are passed over.
  const foundation::Value stored = foundation::UserDefaults::standard()->objectForKey(QZSettingsKeys::Accounts);
  if (!stored.is_array()) return;
  for (auto it = stored.rbegin(); it != stored.rend() && dataArray().size() < kMaxEntries; ++it) {
    if (it->is_array() && !it->empty() && (*it)[0].is_string()) dataArray().push_back(*it);
  }
}

foundation::Value& AccountTableView::dataArray() {
  if (!dataArray_.is_array()) dataArray_ = foundation::Value::array();
  return dataArray_;
}

int AccountTableView::tableViewNumberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
  return static_cast<int>(dataArray().size());
}

std::shared_ptr<ui::TableViewCell> AccountTableView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setBackgroundColor(ui::Color::clear());
  const auto& entries = dataArray();
  if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < entries.size()) {
    cell->textLabel()->setText(entries[static_cast<std::size_t>(indexPath.row)][0].get<std::string>());
  }
  return cell;
}
