#pragma once
// The paged list behind every list page of the user centre (server openings, trade listings,
// messages, gift codes, vouchers): the page's own form client, the rows, the page counters,
// and the list view's pull-to-refresh header and load-more footer. Each page keeps the
// operation names loadNewData, loadMoreData and checkFooterState and forwards them here; the
// pages differ only in path, extra fields, row model and the footer's no-more text.
//
// A request POSTs form fields ("gid", "pagecode" and the page's extras; a field without a
// value is left out) to the channel API base followed by the page's path, and reads a JSON
// object: "total_page" and "now_page" (numbers or numeric texts; missing reads 0, negative
// reads 0) and "lists" (objects, one row each). A reply that is no object, or whose counters
// are neither numbers nor numeric texts, counts as a failed request.
//
// Loads are ordered by a generation: a first-page load starts a new one, cancels any running
// load and drops the replies of older generations (they change no rows, counters, header or
// footer). While a first page loads, the footer does not fire; a next-page load it dropped
// returns the footer to what the kept counters say. After restartFromFirstPage (the source of
// the rows changed), a failing first page empties the list instead of keeping rows of the
// old source. Main thread only; replies reach the list only while it lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "net/FormClient.h"
#include "ui/TableView.h"

class QZPagedList : public std::enable_shared_from_this<QZPagedList> {
 public:
  // The page's path (read at each load, so a page can switch it) and its extra fields.
  using PathSource = std::function<std::string()>;
  using FieldSource = std::function<foundation::Value()>;
  // Hears each first-page reply that was taken, before the list reloads.
  using ReplyHook = std::function<void(const foundation::Value& reply)>;

  QZPagedList(PathSource path, FieldSource extraFields);
  virtual ~QZPagedList();
  QZPagedList(const QZPagedList&) = delete;
  QZPagedList& operator=(const QZPagedList&) = delete;

  // The height of a list that leaves `reserved` points of the screen's height to the panel
  // around it and room for the bottom bar (83 points with a home indicator, else 44), less 44
  // more in portrait. Read when a list is made.
  static double listHeight(double reserved);

  // The page's own client, made on first use: form fields out, JSON back ("text/html" too).
  const std::shared_ptr<net::FormClient>& manager();
  std::uint64_t currentPage() const { return currentPage_; }
  void setCurrentPage(std::uint64_t page) { currentPage_ = page; }
  std::uint64_t totalPage() const { return totalPage_; }
  void setTotalPage(std::uint64_t pages) { totalPage_ = pages; }

  // Gives the list view its header (fading with the pull) and its automatic footer (hidden
  // until the first page arrives, showing noMoreText when there is no more).
  void attachTo(const std::shared_ptr<ui::TableView>& tableView, const std::string& noMoreText);
  std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
  // The first load as the player sees it: the header refreshing.
  void beginRefreshing();
  void setFirstPageHook(ReplyHook hook) { firstPageHook_ = std::move(hook); }

  void loadNewData();
  void loadMoreData();
  void checkFooterState();
  // The rows come from elsewhere now: always starts a first page (even while one runs).
  void restartFromFirstPage();

  bool isLoadingFirstPage() const { return firstTask_ != nullptr; }
  bool isLoadingNextPage() const { return moreTask_ != nullptr; }

  // The counter's value, nullopt when it is neither a number nor a numeric text.
  static std::optional<std::uint64_t> counterValue(const foundation::Value& reply, const char* key);

 protected:
  virtual void replaceRows(const foundation::Value& lists) = 0;
  virtual void appendRows(const foundation::Value& lists) = 0;
  virtual void clearRows() = 0;

 private:
  foundation::Value fieldsForPage(std::uint64_t page) const;
  std::shared_ptr<net::Task> request(std::uint64_t page, bool firstPage);
  bool takeCounters(const foundation::Value& reply);
  void takeFirstPage(std::uint64_t generation, const foundation::Value& reply);
  void firstPageFailed(std::uint64_t generation);
  void takeNextPage(std::uint64_t generation, const foundation::Value& reply);
  void nextPageFailed(std::uint64_t generation);
  void setFooterFires(bool fires);

  PathSource path_;
  FieldSource extraFields_;
  ReplyHook firstPageHook_;
  std::shared_ptr<net::FormClient> manager_;
  std::weak_ptr<ui::TableView> tableView_;
  std::uint64_t currentPage_ = 0;
  std::uint64_t totalPage_ = 0;
  std::uint64_t generation_ = 0;
  std::shared_ptr<net::Task> firstTask_;
  std::shared_ptr<net::Task> moreTask_;
  bool emptyOnFailure_ = false;
};

// The rows of one page's model. Model::modelWithDictionary makes a row from a reply object.
template <class Model>
class QZPagedRows : public QZPagedList {
 public:
  using QZPagedList::QZPagedList;

  std::vector<std::shared_ptr<Model>>& dataSource() { return rows_; }
  // The row at index, or nullptr.
  std::shared_ptr<Model> rowAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < rows_.size() ? rows_[static_cast<std::size_t>(index)] : nullptr;
  }
  int rowCount() const { return static_cast<int>(rows_.size()); }

 protected:
  void replaceRows(const foundation::Value& lists) override {
    rows_.clear();
    appendRows(lists);
  }
  void appendRows(const foundation::Value& lists) override {
    for (const auto& item : lists) {
      if (item.is_object()) rows_.push_back(Model::modelWithDictionary(item));
    }
  }
  void clearRows() override { rows_.clear(); }

 private:
  std::vector<std::shared_ptr<Model>> rows_;
};
