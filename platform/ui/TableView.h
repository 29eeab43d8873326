#pragma once
// A scrolling list of rows in sections. Its data source answers the counts and makes the
// cells (from reuse identifiers registered with a class or an interface file); its delegate
// answers row heights and hears selections. reloadData asks again and lays the rows out
// one after another under the header view; the footer view follows the last row.
//
// Only the rows whose frames meet the bounds have cells, and only those cells are subviews: a
// row that scrolls out gives its cell back to the reuse queue of its identifier, and a row that
// scrolls in asks the data source for one (which dequeues it). So a reload, a scroll step and a
// drawing cost what the visible rows cost, however long the list; only the row heights are
// asked for every row, and kept as running offsets so that finding the rows at a point or in
// the bounds is a binary search.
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
  // The cell shown for the row, or nullptr (also for a row scrolled out of view).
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

 protected:
  void contentOffsetDidChange() override;

 private:
  // A row with a cell on screen; index counts the rows of all sections in order.
  struct VisibleRow {
    int index = 0;
    std::shared_ptr<TableViewCell> cell;
  };
  int rowCount() const { return rowTops_.empty() ? 0 : static_cast<int>(rowTops_.size()) - 1; }
  // The row's index among all rows, or -1 when the table has no such row.
  int indexOf(const IndexPath& path) const;
  IndexPath pathAt(int index) const;
  Rect frameAt(int index) const;
  const VisibleRow* visibleRow(int index) const;
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void dropVisibleRows();
  void unhighlightVisibleCells();
  // Row heights and offsets, header, footer and content size, then the visible rows.
  void placeRows();
  // Gives cells to the rows that came into the bounds and takes them from those that left.
  void showVisibleRows();
  void showRowsInBounds();
  void placeCell(TableViewCell& cell, int index) const;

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
  std::vector<int> sectionStarts_;  // the index of each section's first row
  std::vector<double> rowTops_;     // each row's top, then the last row's bottom
  double rowWidth_ = 0;
  std::vector<VisibleRow> visible_;  // consecutive rows, in order
  bool showingRows_ = false;
  bool rowsChangedWhileShowing_ = false;
  std::optional<IndexPath> selected_;
  std::optional<Point> touchStart_;  // in content coordinates, for the row
  Point touchStartInWindow_;          // for the drag distance, which scrolling does not change
  bool touchMoved_ = false;
};

}  // namespace ui
