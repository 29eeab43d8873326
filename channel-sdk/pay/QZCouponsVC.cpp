/*
 * Runs the coupon chooser for an order. viewDidLoad places the list and asks the coupon endpoint
 * with the user's settings and the order amount. showCoupons fills the data source from a reply
 * whose code is 1. Each row's take button passes its coupon to couponsBlock_ and closes the
 * chooser. The table view is created lazily on first use, with this controller as its data source
 * and delegate. The game-box and cancel actions also close the chooser.
 */
#include "channel-sdk/pay/QZCouponsVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/pay/QZCouponsCell.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/Screen.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZCouponsVC);

namespace {
constexpr double kNotchedLeft = 40;
constexpr double kLeft = 10;
constexpr double kHeaderHeight = 45;
constexpr double kFooterRoom = 150;
constexpr double kRowHeight = 100;
constexpr double kBottomInset = 50;
const ui::Color kListGrey(240 / 255.0, 240 / 255.0, 240 / 255.0, 1);
}  // namespace

QZCouponsVC::QZCouponsVC() {
  onAction("goToGameBox", [this] { goToGameBox(); });
  onAction("doCancel", [this] { doCancel(); });
}

void QZCouponsVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  couponsView_ = outlets().view("couponsView");
  left_ = outlets().constraint("left");
  // This first tableView() call creates and configures the list before loadData asks for coupons.
  if (auto container = couponsView()) container->addSubview(tableView());
  // Notched landscape screens get a 40-point left margin; all others get 10.
  if (left_) left_->setConstant(ScreenShape::isNotchedLandscape() ? kNotchedLeft : kLeft);
  loadData();
}

std::shared_ptr<NetWorkManager> QZCouponsVC::manager() {
  // The shared network manager is fetched once and then kept.
  if (!manager_) manager_ = NetWorkManager::sharedInstance();
  return manager_;
}

void QZCouponsVC::goToGameBox() {
  auto& app = ui::Application::shared();
  // If the game box is installed, its scheme opens it. Otherwise the download address opens with
  // "?ag=" and the channel id appended.
  if (app.canOpenURL(QZApiConstants::kBoxScheme)) {
    app.openURL(QZApiConstants::kBoxScheme);
  } else {
    app.openURL(QZApiConstants::boxDownloadURL() + "?ag=" + ShareVale::sharedInstance()->chanelid());
  }
  // The chooser closes in both cases.
  dismissViewController(true);
}

void QZCouponsVC::loadData() {
  auto vale = ShareVale::sharedInstance();
  foundation::Value fields = foundation::Value::object();
  // A setting never set leaves its key out.
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::UserName), "z");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::AppID), "b");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::GameID), "e");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::Chanelid), "f");
  // The order amount goes under "mm", so money_ must be set before viewDidLoad for the query to
  // carry it.
  HTTP::setObjectForKeyedSubscript(fields, money_, "mm");
  // Only a success callback is passed; a success with no reply becomes an empty Value.
  manager()->POST(
      QZApiConstants::baseURL() + QZApiConstants::kPayCoupons, fields,
      [weak = weakSelf<QZCouponsVC>()](const std::optional<foundation::Value>& reply) {
        if (auto self = weak.lock()) self->showCoupons(reply.value_or(foundation::Value()));
      },
      nullptr);
}

void QZCouponsVC::showCoupons(const foundation::Value& reply) {
  foundation::log("结果 = {}", foundation::describe(reply));
  // Any code other than 1 leaves the list as it was. Entries are appended to the earlier ones, not
  // put in their place.
  if (foundation::integerValue(foundation::member(reply, "code")) != 1) return;
  for (const auto& entry : ReplyFields::list(reply, "data")) dataSource_.push_back(QZCouponsModel::initWithDictionary(entry));
  tableView()->reloadData();
}

const std::shared_ptr<ui::TableView>& QZCouponsVC::tableView() {
  if (tableView_) return tableView_;
  const ui::Rect screen = ui::Screen::main()->bounds();
  tableView_ = std::make_shared<ui::TableView>(
      ui::Rect(0, kHeaderHeight, screen.width(), screen.height() - kFooterRoom - kHeaderHeight), ui::TableViewStyle::Plain);
  tableView_->setBackgroundColor(kListGrey);
  tableView_->setRowHeight(kRowHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // shared_from_this needs the controller to be owned by a shared_ptr before the first tableView()
  // call.
  auto self = std::dynamic_pointer_cast<QZCouponsVC>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  // Cells come from the interface file named kCellIdentifier in the channel bundle; if that file
  // is not found, no nib is registered.
  if (auto nib = ui::InterfaceFile::named(kCellIdentifier, URLEncode::getBundlePath())) {
    tableView_->registerNib(nib, kCellIdentifier);
  }
  // The 50-point bottom inset adds scroll room under the last row.
  tableView_->setContentInset({0, 0, kBottomInset, 0});
  return tableView_;
}

int QZCouponsVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<ui::TableViewCell> QZCouponsVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  auto row = std::dynamic_pointer_cast<QZCouponsCell>(cell);
  // A row outside the data, or a cell that is not a QZCouponsCell, is returned unfilled.
  if (!row || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return cell;
  auto model = dataSource_[static_cast<std::size_t>(indexPath.row)];
  row->setModel(model);
  // The block reads couponsBlock_ at tap time and copies it before calling, so the callback may
  // reset couponsBlock_ while it runs. The chooser closes after the callback.
  row->setCouponsBlock([weak = weakSelf<QZCouponsVC>()](const std::shared_ptr<QZCouponsModel>& taken) {
    auto self = weak.lock();
    if (!self || !self->couponsBlock_) return;
    CouponsBlock block = self->couponsBlock_;
    block(taken);
    self->dismissViewController(true);
  });
  return cell;
}

void QZCouponsVC::doCancel() { dismissViewController(true); }
