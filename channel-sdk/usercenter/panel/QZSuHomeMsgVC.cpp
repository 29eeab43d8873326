/*
 * Runs the paged messages list. A QZPagedRows object holds the rows, the request path and fields,
 * and the table. This page only sets it up, hands its rows to the table's cells and turns a tapped
 * row into a web page. The table is prepared once the view loads and the first page is requested
 * right away; the slide-in runs on each appearance, and going back goes through the remove block
 * set by whoever opened the page.
 */
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgCell.h"
#include "foundation/ClassRegistry.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuHomeMsgVC);

QZSuHomeMsgVC::QZSuHomeMsgVC() {
  // The path and fields are given as functions, so the list builds them itself; each request asks
  // for kRowsPerPage rows, ten.
  list_ = std::make_shared<QZPagedRows<QZSuHomeMsgModel>>([] { return std::string(QZApiConstants::kNewsList); },
                                                          [] { return foundation::Value{{"num", kRowsPerPage}}; });
  onAction("goBack", [this] { goBack(); });
}

void QZSuHomeMsgVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  initTableView();
}

void QZSuHomeMsgVC::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  QZSubPage::slideIn(*this);
}

void QZSuHomeMsgVC::goBack() {
  // With no remove block set, going back does nothing; QZSuHomeVC::loadMsgVC sets it to the
  // slide-out block.
  if (removeBlock_) removeBlock_(shared_from_this());
}

void QZSuHomeMsgVC::initTableView() {
  auto table = tableView();
  if (!table) return;
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  if (auto nib = ui::InterfaceFile::named(QZSuHomeMsgCell::kIdentifier, URLEncode::getBundlePath())) {
    table->registerNib(nib, QZSuHomeMsgCell::kIdentifier);
  }
  table->setShowsVerticalScrollIndicator(false);
  list_->attachTo(table, "");
  // The first page without the header's refreshing.
  loadNewData();
}

int QZSuHomeMsgVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return list_->rowCount(); }

std::shared_ptr<ui::TableViewCell> QZSuHomeMsgVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(QZSuHomeMsgCell::kIdentifier);
  // A cell of another class, or a row with no model, is returned as dequeued without a model.
  if (auto row = std::dynamic_pointer_cast<QZSuHomeMsgCell>(cell)) row->setModel(list_->rowAt(indexPath.row));
  return cell;
}

void QZSuHomeMsgVC::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  if (auto model = list_->rowAt(indexPath.row)) loadWebVcWithUrl(model->url(), kMessageTitle);
}

void QZSuHomeMsgVC::loadWebVcWithUrl(const std::string& url, const std::string& name) {
  QZSubPage::openWebPage(*this, url, name);
}
