#pragma once
// The trade listings page of the assistant panel: a head row into the box app's trading part,
// then the channel's listings page by page; tapping a listing opens it in the box app (or the
// box app's download page). A scene of the "QZSuspendVC" storyboard, whose list view it is.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "channel-sdk/usercenter/lists/QZSuTradeModel.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class QZSuTradeVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kHeadRowHeight = 82;
  static constexpr double kListingRowHeight = 125;

  QZSuTradeVC();

  void viewDidLoad() override;
  void initTableView();

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void loadNewData() { list_->loadNewData(); }
  void loadMoreData() { list_->loadMoreData(); }
  void checkFooterState() { list_->checkFooterState(); }

  std::vector<std::shared_ptr<QZSuTradeModel>>& dataSource() { return list_->dataSource(); }
  const std::shared_ptr<net::FormClient>& manager() { return list_->manager(); }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
  void setTableView(const std::shared_ptr<ui::TableView>& tableView) { tableView_ = tableView; }
  std::uint64_t currentPage() const { return list_->currentPage(); }
  void setCurrentPage(std::uint64_t page) { list_->setCurrentPage(page); }
  std::uint64_t totalPage() const { return list_->totalPage(); }
  void setTotalPage(std::uint64_t pages) { list_->setTotalPage(pages); }

 private:
  std::shared_ptr<QZPagedRows<QZSuTradeModel>> list_;
  std::weak_ptr<ui::TableView> tableView_;
};
