#pragma once
// The coupon chooser over the pay centre: the player's coupons for the order's amount, from
// the channel server; taking a usable one hands it to the pay centre and closes the chooser.
// Also a way into the channel's box app. Made from the storyboard "QZNewPayVC" (scene
// "QZCouponsVC"); main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/pay/QZCouponsModel.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class NetWorkManager;

class QZCouponsVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using CouponsBlock = std::function<void(const std::shared_ptr<QZCouponsModel>& model)>;
  static constexpr const char* kCellIdentifier = "QZCouponsCell";

  QZCouponsVC();

  // The order's amount, set by the pay centre.
  const std::string& money() const { return money_; }
  void setMoney(std::string money) { money_ = std::move(money); }
  const CouponsBlock& couponsBlock() const { return couponsBlock_; }
  void setCouponsBlock(CouponsBlock block) { couponsBlock_ = std::move(block); }
  std::shared_ptr<ui::View> couponsView() const { return couponsView_.lock(); }
  const std::shared_ptr<ui::LayoutConstraint>& left() const { return left_; }

  void viewDidLoad() override;
  // The shared channel API client.
  std::shared_ptr<NetWorkManager> manager();
  // The box-app button: the box app, or its download page when it is missing; then closes.
  void goToGameBox();
  // Asks the server for the coupons of the amount.
  void loadData();
  std::vector<std::shared_ptr<QZCouponsModel>>& dataSource() { return dataSource_; }
  // Made once: the list under the chooser's header.
  const std::shared_ptr<ui::TableView>& tableView();
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  // The close button: closes without choosing.
  void doCancel();
  bool shouldAutorotate() const override { return false; }

 private:
  void showCoupons(const foundation::Value& reply);

  std::string money_;
  CouponsBlock couponsBlock_;
  std::weak_ptr<ui::View> couponsView_;
  std::shared_ptr<ui::LayoutConstraint> left_;
  std::vector<std::shared_ptr<QZCouponsModel>> dataSource_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<NetWorkManager> manager_;
};
