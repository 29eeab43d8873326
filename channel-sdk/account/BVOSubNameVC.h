#pragma once
// The sub-account screen: a login completes with one of the account's sub-accounts. It lists
// them (at most ten), adds new ones, lets the player choose one or log out, and offers two
// shortcuts into the channel's box app. Presented full screen over the login window; a choice
// or a logout dismisses it before the delegate hears of it. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/account/BVOSubNameVCDelegate.h"
#include "channel-sdk/api/BVOSubNameModel.h"
#include "channel-sdk/ui-kit/BusyCover.h"
#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"

class BVOSubNameVC : public QZBaseVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // An account holds at most this many sub-accounts; with all of them the add button goes.
  static constexpr std::size_t kMaxSubAccounts = 10;
  // The longest sub-account name, in UTF-16 units.
  static constexpr std::size_t kMaxNickNameLength = 8;
  static constexpr const char* kCellIdentifier = "BVOSubNameCell";

  BVOSubNameVC();

  std::vector<std::shared_ptr<BVOSubNameModel>>& dataSource() { return dataSource_; }
  void setDataSource(std::vector<std::shared_ptr<BVOSubNameModel>> dataSource) { dataSource_ = std::move(dataSource); }

  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Asks for the new sub-account's name in an alert.
  void addSubName();
  void addSubNameWithNickName(const std::string& nickName);
  void loginOut();
  void goToBoxActivity();
  void goToFanli();

  std::shared_ptr<BVOSubNameVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<BVOSubNameVCDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ui::Label> nameL() const { return nameL_.lock(); }
  void setNameL(const std::shared_ptr<ui::Label>& label) { nameL_ = label; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
  void setTableView(const std::shared_ptr<ui::TableView>& table) { tableView_ = table; }
  std::shared_ptr<ui::Button> addBtn() const { return addBtn_.lock(); }
  void setAddBtn(const std::shared_ptr<ui::Button>& button) { addBtn_ = button; }
  std::shared_ptr<ui::View> viewTop() const { return viewTop_.lock(); }
  void setViewTop(const std::shared_ptr<ui::View>& view) { viewTop_ = view; }
  std::shared_ptr<ui::View> viewMid() const { return viewMid_.lock(); }
  void setViewMid(const std::shared_ptr<ui::View>& view) { viewMid_ = view; }
  const std::shared_ptr<ui::LayoutConstraint>& midLeft() const { return midLeft_; }
  void setMidLeft(std::shared_ptr<ui::LayoutConstraint> constraint) { midLeft_ = std::move(constraint); }
  // The busy cover over the screen while a sub-account is added; nullptr otherwise.
  const std::shared_ptr<ui::View>& hud() const { return hud_.view(); }

 private:
  // Shows the list the server sent.
  void showList(std::vector<std::shared_ptr<BVOSubNameModel>> list);
  void hideHud();
  void openBox(const std::string& linkName);

  std::weak_ptr<BVOSubNameVCDelegate> delegate_;
  std::vector<std::shared_ptr<BVOSubNameModel>> dataSource_;
  std::weak_ptr<ui::Label> nameL_;
  std::weak_ptr<ui::TableView> tableView_;
  std::weak_ptr<ui::Button> addBtn_;
  std::weak_ptr<ui::View> viewTop_;
  std::weak_ptr<ui::View> viewMid_;
  std::shared_ptr<ui::LayoutConstraint> midLeft_;
  BusyCover hud_;
};
