#pragma once
// The messages list of the assistant panel: every news message of the game, page by page,
// sliding in over the panel's card from the home page's "more" button; a tapped message opens
// in the panel's web page over it. A scene of the "QZSuspendVC" storyboard. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgModel.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class QZSuHomeMsgVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kRowsPerPage = "10";
  static constexpr const char* kMessageTitle = "消息详情";

  QZSuHomeMsgVC();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void goBack();
  void initTableView();

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void loadWebVcWithUrl(const std::string& url, const std::string& name);

  void loadNewData() { list_->loadNewData(); }
  void loadMoreData() { list_->loadMoreData(); }
  void checkFooterState() { list_->checkFooterState(); }

  std::vector<std::shared_ptr<QZSuHomeMsgModel>>& dataSource() { return list_->dataSource(); }
  const std::shared_ptr<net::FormClient>& manager() { return list_->manager(); }
  std::uint64_t currentPage() const { return list_->currentPage(); }
  void setCurrentPage(std::uint64_t page) { list_->setCurrentPage(page); }
  std::uint64_t totalPage() const { return list_->totalPage(); }
  void setTotalPage(std::uint64_t pages) { list_->setTotalPage(pages); }
  std::shared_ptr<ui::TableView> tableView() const { return outlets().view<ui::TableView>("tableView"); }
  const QZSubPage::RemoveBlock& removeBlock() const { return removeBlock_; }
  void setRemoveBlock(QZSubPage::RemoveBlock block) { removeBlock_ = std::move(block); }

 private:
  std::shared_ptr<QZPagedRows<QZSuHomeMsgModel>> list_;
  QZSubPage::RemoveBlock removeBlock_;
};
