/*
 * Builds one server-list tab in code: a table fed by a paged list that posts to the server-list
 * path with is_display, and a hidden notice label over the table. The table is made on the first
 * call to tableView(). That call also attaches the refresh header and footer and starts the first
 * load, so viewDidLoad's adding it sends the first request. Each request reads is_display_ when it
 * is sent, so a value set before then takes effect. An empty value is left out of the form.
 */
#include "channel-sdk/usercenter/lists/QZKaifuBaseVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/usercenter/lists/QZKaifuCell.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZKaifuBaseVC);

namespace {
// The panel around the list: its head, the tab bar and the margins.
constexpr double kReservedHeight = 147;
constexpr double kRowHeight = 44;
const ui::Color kOddRowGrey(240.0 / 255, 240.0 / 255, 240.0 / 255, 1);
const ui::Rect kNoticeFrame(0, 10, 300, 20);
}  // namespace

QZKaifuBaseVC::QZKaifuBaseVC() {
  // The list is this screen's own and goes with it, so it may call back into it.
  list_ = std::make_shared<QZPagedRows<QZSuKaifuModel>>(
      [] { return std::string(QZApiConstants::kServerList); },
      [this] { return foundation::Value{{"is_display", is_display_}}; });
  // The hook runs only for a first page whose counters could be read.
  list_->setFirstPageHook([this](const foundation::Value& reply) {
    // The game opens its servers by itself: say so over the list.
    showL()->setHidden(!ReplyFields::flag(reply, "auto"));
  });
}

void QZKaifuBaseVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->addSubview(tableView());
  view()->addSubview(showL());
}

const std::shared_ptr<ui::TableView>& QZKaifuBaseVC::tableView() {
  if (tableView_) return tableView_;
  // The height is whatever the screen leaves after 147 reserved points and the bottom bar (see
  // listHeight).
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, QZListPager::kPageWidth, QZPagedList::listHeight(kReservedHeight)));
  auto self = weakSelf<QZKaifuBaseVC>();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self.lock()));
  tableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self.lock()));
  tableView_->setRowHeight(kRowHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // The nib is registered only when it is found in the bundle; the row code below copes with a
  // null cell.
  if (auto nib = ui::InterfaceFile::named(QZKaifuCell::kIdentifier, URLEncode::getBundlePath()))
    tableView_->registerNib(nib, QZKaifuCell::kIdentifier);
  // No text is given for the no-more-data state.
  list_->attachTo(tableView_, "");
  list_->beginRefreshing();
  return tableView_;
}

const std::shared_ptr<ui::Label>& QZKaifuBaseVC::showL() {
  if (showL_) return showL_;
  showL_ = std::make_shared<ui::Label>(kNoticeFrame);
  showL_->setText("—— 此游戏为动态开服 ——");
  showL_->setFont(ui::Font::systemFont(14));
  showL_->setTextColor(ui::Color(1, 0, 0, 1));
  showL_->setTextAlignment(ui::TextAlignment::Center);
  showL_->setHidden(true);
  return showL_;
}

int QZKaifuBaseVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return list_->rowCount(); }

std::shared_ptr<ui::TableViewCell> QZKaifuBaseVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(QZKaifuCell::kIdentifier);
  if (auto row = std::dynamic_pointer_cast<QZKaifuCell>(cell)) row->setModel(list_->rowAt(indexPath.row));
  // Rows alternate: row 0 white, row 1 grey, row 2 white.
  if (cell) cell->setBackgroundColor(indexPath.row % 2 == 1 ? kOddRowGrey : ui::Color::white());
  return cell;
}

std::optional<double> QZKaifuBaseVC::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto model = list_->rowAt(indexPath.row);
  // A row for which rowAt gives no model gets height 0.
  return model ? model->height() : 0;
}
