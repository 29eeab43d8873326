#include "ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/InterfaceFile.h"
#include "ui/MainThread.h"

namespace ui {

TableView::TableView() : TableView(Rect(0, 0, 320, 480)) {}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  setBackgroundColor(Color::white());
  setClipsToBounds(true);
  // A list can be pulled down however short it is (its refresh header relies on that).
  setAlwaysBounceVertical(true);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
  dataSource_ = std::move(d);
  setNeedsLayout();
}

void TableView::setTableDelegate(std::weak_ptr<TableViewDelegate> d) {
  tableDelegate_ = d;
  setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
  setNeedsLayout();
}

void TableView::setRowHeight(double h) {
  rowHeight_ = std::max(0.0, h);
  placeRows();
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (header_) header_->removeFromSuperview();
  header_ = std::move(v);
  if (header_) addSubview(header_);
  placeRows();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (footer_) footer_->removeFromSuperview();
  footer_ = std::move(v);
  if (footer_) addSubview(footer_);
  placeRows();
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

void TableView::registerNib(std::shared_ptr<const InterfaceFile> nib, const std::string& identifier) {
  if (!nib) return;
  registerCell(identifier, [nib] { return std::dynamic_pointer_cast<TableViewCell>(nib->instantiateLastView()); });
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto& free = reusable_[identifier];
  if (!free.empty()) {
    auto cell = free.back();
    free.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto it = factories_.find(identifier);
  if (it == factories_.end() || !it->second) return nullptr;
  auto cell = it->second();
  if (cell) cell->setReuseIdentifier(identifier);
  return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setSelected(false);
  cell->setHighlighted(false);
  if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::dropVisibleRows() {
  auto leaving = std::move(visible_);
  visible_.clear();
  for (auto& row : leaving) {
    if (row.cell) enqueue(row.cell);
  }
}

void TableView::reloadData() {
  UI_CHECK_MAIN_THREAD();
  dropVisibleRows();
  rowCounts_.clear();
  sectionStarts_.clear();
  selected_.reset();
  if (auto ds = dataSource()) {
    const int sections = std::max(0, ds->numberOfSectionsInTableView(*this));
    int rows = 0;
    for (int s = 0; s < sections; ++s) {
      const int count = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
      sectionStarts_.push_back(rows);
      rowCounts_.push_back(count);
      rows += count;
    }
  }
  placeRows();
}

void TableView::placeRows() {
  auto delegate = tableDelegate();
  rowWidth_ = bounds().width();
  double y = 0;
  if (header_) {
    header_->setFrame(Rect(0, 0, rowWidth_, header_->frame().height()));
    y = header_->frame().height();
  }
  rowTops_.clear();
  rowTops_.reserve(static_cast<std::size_t>(sectionStarts_.empty() ? 0 : sectionStarts_.back() + rowCounts_.back()) + 1);
  for (std::size_t s = 0; s < rowCounts_.size(); ++s) {
    for (int r = 0; r < rowCounts_[s]; ++r) {
      double h = rowHeight_;
      if (delegate) {
        if (auto answered = delegate->tableViewHeightForRowAtIndexPath(*this, {static_cast<int>(s), r}))
          h = std::max(0.0, *answered);
      }
      rowTops_.push_back(y);
      y += h;
    }
  }
  rowTops_.push_back(y);
  if (footer_) {
    footer_->setFrame(Rect(0, y, rowWidth_, footer_->frame().height()));
    y += footer_->frame().height();
  }
  // A row whose frame moved keeps its cell while it stays in view; the cell follows it.
  for (const auto& row : visible_) {
    if (row.cell && row.index < rowCount()) placeCell(*row.cell, row.index);
  }
  showVisibleRows();
  setContentSize({rowWidth_, y});
}

void TableView::placeCell(TableViewCell& cell, int index) const {
  cell.setFrame(frameAt(index));
  cell.setShowsSeparator(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine);
}

void TableView::showVisibleRows() {
  if (showingRows_) {
    rowsChangedWhileShowing_ = true;
    return;
  }
  showingRows_ = true;
  // A data source that reloads or scrolls the table while it makes a cell changes the rows
  // under the pass: the pass gives its cells back and the rows are shown again (a few times
  // at most, for a data source that does so on every cell).
  for (int pass = 0; pass < 3; ++pass) {
    rowsChangedWhileShowing_ = false;
    showRowsInBounds();
    if (!rowsChangedWhileShowing_) break;
    dropVisibleRows();
  }
  showingRows_ = false;
}

void TableView::showRowsInBounds() {
  const Rect& b = bounds();
  const int count = rowCount();
  // The rows whose frames meet the bounds: from the first that ends below the top edge up to
  // the first that starts at or below the bottom edge.
  const auto tops = rowTops_.begin();
  int first = count;
  int last = count;
  if (count > 0 && b.height() > 0) {
    first = static_cast<int>(std::upper_bound(tops + 1, rowTops_.end(), b.minY()) - (tops + 1));
    last = static_cast<int>(std::lower_bound(tops, tops + count, b.maxY()) - tops);
    last = std::max(first, last);
  }
  // Cells of rows that left go back to the queues first, so the rows coming in can take them.
  std::vector<VisibleRow> kept;
  kept.reserve(static_cast<std::size_t>(last - first));
  for (auto& row : visible_) {
    if (row.index >= first && row.index < last) kept.push_back(std::move(row));
    else if (row.cell) enqueue(row.cell);
  }
  visible_.clear();
  std::vector<VisibleRow> shown;
  shown.reserve(static_cast<std::size_t>(last - first));
  auto ds = dataSource();
  auto next = kept.begin();
  for (int index = first; index < last && !rowsChangedWhileShowing_; ++index) {
    if (next != kept.end() && next->index == index) {
      shown.push_back(std::move(*next++));
      continue;
    }
    VisibleRow row{index, nullptr};
    const IndexPath path = pathAt(index);
    if (ds) row.cell = ds->tableViewCellForRowAtIndexPath(*this, path);
    if (row.cell && !rowsChangedWhileShowing_) {
      row.cell->table_ = weak_from_this();
      placeCell(*row.cell, index);
      // Below the header, footer and refresh views, which draw over the rows.
      insertSubview(row.cell, 0);
      if (selected_ == path) row.cell->setSelected(true);
    }
    shown.push_back(std::move(row));
  }
  // Cut short, the rows not reached keep their cells until the pass gives them back.
  std::move(next, kept.end(), std::back_inserter(shown));
  visible_ = std::move(shown);
}

void TableView::contentOffsetDidChange() { showVisibleRows(); }

void TableView::layoutSubviews() {
  // A table shows its data the first time it is laid out, as on the phone.
  if (rowCounts_.empty() && dataSource()) reloadData();
  else placeRows();
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return rowCounts_[static_cast<std::size_t>(section)];
}

int TableView::indexOf(const IndexPath& path) const {
  if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) return -1;
  return sectionStarts_[static_cast<std::size_t>(path.section)] + path.row;
}

IndexPath TableView::pathAt(int index) const {
  // The last section starting at or before the row (empty sections start where the next does).
  const auto it = std::upper_bound(sectionStarts_.begin(), sectionStarts_.end(), index);
  const int section = static_cast<int>(it - sectionStarts_.begin()) - 1;
  return {section, index - sectionStarts_[static_cast<std::size_t>(section)]};
}

Rect TableView::frameAt(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return Rect(0, rowTops_[i], rowWidth_, rowTops_[i + 1] - rowTops_[i]);
}

const TableView::VisibleRow* TableView::visibleRow(int index) const {
  if (index < 0 || visible_.empty() || index < visible_.front().index || index > visible_.back().index) return nullptr;
  return &visible_[static_cast<std::size_t>(index - visible_.front().index)];
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) const {
  const VisibleRow* row = visibleRow(indexOf(path));
  return row ? row->cell : nullptr;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& row : visible_) {
    if (row.cell && frameAt(row.index).intersects(bounds())) cells.push_back(row.cell);
  }
  return cells;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const {
  const int index = indexOf(path);
  return index < 0 ? Rect() : frameAt(index);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  // Only cells on screen belong to rows; there are as many as rows fit in the bounds.
  for (const auto& row : visible_) {
    if (row.cell.get() == &cell) return pathAt(row.index);
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  const int count = rowCount();
  if (count == 0 || p.x < 0 || p.x >= rowWidth_) return std::nullopt;
  // The last row starting at or above the point, if the point is above its bottom.
  const auto tops = rowTops_.begin();
  const int index = static_cast<int>(std::upper_bound(tops, tops + count, p.y) - tops) - 1;
  if (index < 0 || !frameAt(index).contains(p)) return std::nullopt;
  return pathAt(index);
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (selected_ && *selected_ != path) deselectRowAtIndexPath(*selected_, animated);
  if (indexOf(path) < 0) return;
  selected_ = path;
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
  if (selected_ == path) selected_.reset();
}

void TableView::selectRowByUser(const IndexPath& path) {
  if (indexOf(path) < 0) return;
  auto keep = shared_from_this();
  selectRowAtIndexPath(path, false);
  if (auto delegate = tableDelegate()) delegate->tableViewDidSelectRowAtIndexPath(*this, path);
}

// A touch that ends where it began, without dragging, selects the row under it; a drag scrolls.
void TableView::touchesBegan(const Touches& touches) {
  if (touches.empty()) return;
  touchStart_ = touches.front().locationInView(this);
  touchStartInWindow_ = touches.front().windowLocation;
  touchMoved_ = false;
  if (auto path = indexPathForRowAtPoint(*touchStart_)) {
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true);
  }
  ScrollView::touchesBegan(touches);
}

void TableView::touchesMoved(const Touches& touches) {
  if (touches.empty() || !touchStart_) return;
  const Point p = touches.front().windowLocation;
  if (std::hypot(p.x - touchStartInWindow_.x, p.y - touchStartInWindow_.y) > 10 && !touchMoved_) {
    touchMoved_ = true;
    unhighlightVisibleCells();
  }
  ScrollView::touchesMoved(touches);
}

void TableView::touchesEnded(const Touches& touches) {
  ScrollView::touchesEnded(touches);
  if (touches.empty() || !touchStart_) return;
  const Point start = *touchStart_;
  touchStart_.reset();
  unhighlightVisibleCells();
  if (touchMoved_) return;
  if (auto path = indexPathForRowAtPoint(start)) selectRowByUser(*path);
}

void TableView::unhighlightVisibleCells() {
  for (const auto& row : visible_) {
    if (row.cell) row.cell->setHighlighted(false);
  }
}

void TableView::touchesCancelled(const Touches& touches) {
  touchStart_.reset();
  unhighlightVisibleCells();
  ScrollView::touchesCancelled(touches);
}

}  // namespace ui
