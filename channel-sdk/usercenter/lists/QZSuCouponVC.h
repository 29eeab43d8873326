#pragma once
// The voucher pages: the signed-in player's vouchers in two tabs, "可用代金券" (usable) and
// "全部记录" (all records), a 40-point tab strip over one paged list. Switching tabs always
// loads the new tab's first page and drops whatever the old tab still had on the way; should
// that first page fail, the list empties rather than keep the old tab's vouchers. The page is
// built in code; the "QZSuspendVC" storyboard holds a scene of it for whoever opens it.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "channel-sdk/usercenter/lists/QZSuCouponModel.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class QZSuCouponVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr int kUsableTag = 100;
  static constexpr int kRecordsTag = 101;
  static constexpr double kIndicatorDuration = 0.25;

  QZSuCouponVC();

  void viewDidLoad() override;
  const std::shared_ptr<ui::View>& midView();
  void btnClick(ui::Button& button);
  const std::shared_ptr<ui::TableView>& tableView();

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;

  void loadNewData() { list_->loadNewData(); }
  void loadMoreData() { list_->loadMoreData(); }
  void checkFooterState() { list_->checkFooterState(); }

  std::vector<std::shared_ptr<QZSuCouponModel>>& dataSource() { return list_->dataSource(); }
  const std::shared_ptr<net::FormClient>& manager() { return list_->manager(); }
  // Offered: no operation of the page uses it.
  const std::shared_ptr<NetWorkManager>& netManager();
  std::shared_ptr<ui::View> indicator() const { return indicator_.lock(); }
  void setIndicator(const std::shared_ptr<ui::View>& view) { indicator_ = view; }
  std::shared_ptr<ui::Button> chooseBtn() const { return chooseBtn_.lock(); }
  void setChooseBtn(const std::shared_ptr<ui::Button>& button) { chooseBtn_ = button; }
  std::uint64_t currentPage() const { return list_->currentPage(); }
  void setCurrentPage(std::uint64_t page) { list_->setCurrentPage(page); }
  std::uint64_t totalPage() const { return list_->totalPage(); }
  void setTotalPage(std::uint64_t pages) { list_->setTotalPage(pages); }
  void setMidView(std::shared_ptr<ui::View> view) { midView_ = std::move(view); }
  void setTableView(std::shared_ptr<ui::TableView> tableView) { tableView_ = std::move(tableView); }

 private:
  // The path of the tab chosen when a load runs.
  std::string currentPath() const;
  void moveIndicatorUnder(const ui::Button& button);

  std::shared_ptr<QZPagedRows<QZSuCouponModel>> list_;
  std::shared_ptr<ui::View> midView_;
  std::weak_ptr<ui::View> indicator_;
  std::weak_ptr<ui::Button> chooseBtn_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<NetWorkManager> netManager_;
};
