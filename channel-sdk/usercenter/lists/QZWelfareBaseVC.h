#pragma once
// The gift list of the welfare page: a claim row for each pack the player has no code for and
// a copy row for each pack with the player's code. Claiming asks the channel API for a code
// and, once granted, loads the list again from its first page; copying puts the code on the
// pasteboard and shows how to use it. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "channel-sdk/usercenter/lists/QZSuGiftModel.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class QZWelfareBaseVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // After copying, the alert waits this long.
  static constexpr double kCopyAlertDelay = 0.1;

  QZWelfareBaseVC();

  void viewDidLoad() override;

  std::vector<std::shared_ptr<QZSuGiftModel>>& dataSource() { return list_->dataSource(); }
  const std::shared_ptr<net::FormClient>& manager() { return list_->manager(); }
  const std::shared_ptr<NetWorkManager>& netManager();
  const std::shared_ptr<ui::TableView>& tableView();

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Claims the pack's code; the button stays as it is.
  void getGiftCodeWithBtn(ui::Button& button, const std::shared_ptr<QZSuGiftModel>& model);

  void loadNewData() { list_->loadNewData(); }
  void loadMoreData() { list_->loadMoreData(); }
  void checkFooterState() { list_->checkFooterState(); }

  std::uint64_t currentPage() const { return list_->currentPage(); }
  void setCurrentPage(std::uint64_t page) { list_->setCurrentPage(page); }
  std::uint64_t totalPage() const { return list_->totalPage(); }
  void setTotalPage(std::uint64_t pages) { list_->setTotalPage(pages); }

 private:
  // The copy row's callback: the code on the pasteboard, then how to use it.
  void copyCode(const std::string& code, const std::weak_ptr<QZSuGiftModel>& model);

  std::shared_ptr<QZPagedRows<QZSuGiftModel>> list_;
  std::shared_ptr<NetWorkManager> netManager_;
  std::shared_ptr<ui::TableView> tableView_;
};
