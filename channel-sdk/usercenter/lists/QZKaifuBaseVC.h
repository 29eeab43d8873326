#pragma once
// One tab of the server list: the paged list of server openings that are about to open
// ("is_display" "1") or already open ("0"), with the dynamic-opening notice over it when the
// server says this game opens its servers by itself. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "channel-sdk/usercenter/lists/QZSuKaifuModel.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class QZKaifuBaseVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  QZKaifuBaseVC();

  void viewDidLoad() override;

  std::vector<std::shared_ptr<QZSuKaifuModel>>& dataSource() { return list_->dataSource(); }
  const std::shared_ptr<net::FormClient>& manager() { return list_->manager(); }
  const std::shared_ptr<ui::TableView>& tableView();
  const std::shared_ptr<ui::Label>& showL();

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void loadNewData() { list_->loadNewData(); }
  void loadMoreData() { list_->loadMoreData(); }
  void checkFooterState() { list_->checkFooterState(); }

  const std::string& is_display() const { return is_display_; }
  void setIs_display(std::string value) { is_display_ = std::move(value); }
  std::uint64_t currentPage() const { return list_->currentPage(); }
  void setCurrentPage(std::uint64_t page) { list_->setCurrentPage(page); }
  std::uint64_t totalPage() const { return list_->totalPage(); }
  void setTotalPage(std::uint64_t pages) { list_->setTotalPage(pages); }
  void setTableView(std::shared_ptr<ui::TableView> tableView) { tableView_ = std::move(tableView); }
  void setShowL(std::shared_ptr<ui::Label> label) { showL_ = std::move(label); }

 private:
  std::shared_ptr<QZPagedRows<QZSuKaifuModel>> list_;
  std::string is_display_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> showL_;
};
