#pragma once
// A scrolling list of rows in sections. Its data source answers the counts and makes the
// cells (from reuse identifiers registered with a class or an interface file); its delegate
// answers row heights and hears selections. reloadData asks again and lays the rows out
// one after another under the header view; the footer view follows the last row.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace ui {

class InterfaceFile;
class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  friend bool operator==(const IndexPath&, const IndexPath&) = default;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Answering nothing uses the table's rowHeight.
  virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableView : public ScrollView {
 public:
  TableView();
  explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);

  std::string className() const override { return "TableView"; }

  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> d);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setTableDelegate(std::weak_ptr<TableViewDelegate> d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h);
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s) {
    separatorStyle_ = s;
    placeRows();
  }
  const std::shared_ptr<View>& tableHeaderView() const { return header_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return footer_; }
  void setTableFooterView(std::shared_ptr<View> v);

  // --- cells
  using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
  void registerCell(const std::string& identifier, CellFactory factory);
  // The nib's last top-level view, which must be a cell.
  void registerNib(std::shared_ptr<const InterfaceFile> nib, const std::string& identifier);
  // A free cell of that identifier, or a new one from its registration, or nullptr.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

  // --- content
  void reloadData();
  int numberOfSections() const { return static_cast<int>(rowCounts_.size()); }
  int numberOfRowsInSection(int section) const;
  // The cell shown for the row, or nullptr.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  Rect rectForRowAtIndexPath(const IndexPath& path) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The row under a point in the table's own (content) coordinates.
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;

  // --- selection
  // What a tap on the row does: selects it and tells the delegate.
  void selectRowByUser(const IndexPath& path);
  void selectRowAtIndexPath(const IndexPath& path, bool animated);
  void deselectRowAtIndexPath(const IndexPath& path, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void layoutSubviews() override;

 private:
  struct Row {
    IndexPath path;
    Rect frame;
    std::shared_ptr<TableViewCell> cell;
  };
  const Row* rowAt(const IndexPath& path) const;
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void placeRows();

  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  TableViewStyle style_ = TableViewStyle::Plain;
  double rowHeight_ = 44;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  std::shared_ptr<View> header_;
  std::shared_ptr<View> footer_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
  std::vector<int> rowCounts_;
  std::vector<Row> rows_;
  std::optional<IndexPath> selected_;
  std::optional<Point> touchStart_;  // in content coordinates, for the row
  Point touchStartInWindow_;          // for the drag distance, which scrolling does not change
  bool touchMoved_ = false;
};

}  // namespace ui
