#include "ui/TableView.h"

#include <algorithm>
#include <cmath>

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

void TableView::reloadData() {
  UI_CHECK_MAIN_THREAD();
  for (auto& row : rows_) {
    if (row.cell) enqueue(row.cell);
  }
  rows_.clear();
  rowCounts_.clear();
  selected_.reset();
  auto ds = dataSource();
  if (ds) {
    const int sections = std::max(0, ds->numberOfSectionsInTableView(*this));
    for (int s = 0; s < sections; ++s) {
      const int count = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
      rowCounts_.push_back(count);
      for (int r = 0; r < count; ++r) {
        Row row;
        row.path = {s, r};
        row.cell = ds->tableViewCellForRowAtIndexPath(*this, row.path);
        if (row.cell) insertSubview(row.cell, 0);
        rows_.push_back(std::move(row));
      }
    }
  }
  placeRows();
}

void TableView::placeRows() {
  auto delegate = tableDelegate();
  const double width = bounds().width();
  double y = 0;
  if (header_) {
    header_->setFrame(Rect(0, 0, width, header_->frame().height()));
    y = header_->frame().height();
  }
  for (auto& row : rows_) {
    double h = rowHeight_;
    if (delegate) {
      if (auto answered = delegate->tableViewHeightForRowAtIndexPath(*this, row.path)) h = std::max(0.0, *answered);
    }
    row.frame = Rect(0, y, width, h);
    if (row.cell) {
      row.cell->setFrame(row.frame);
      row.cell->setShowsSeparator(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine);
    }
    y += h;
  }
  if (footer_) {
    footer_->setFrame(Rect(0, y, width, footer_->frame().height()));
    y += footer_->frame().height();
  }
  setContentSize({width, y});
}

void TableView::layoutSubviews() {
  // A table shows its data the first time it is laid out, as on the phone.
  if (rowCounts_.empty() && dataSource()) reloadData();
  else placeRows();
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return rowCounts_[static_cast<std::size_t>(section)];
}

const TableView::Row* TableView::rowAt(const IndexPath& path) const {
  for (const auto& row : rows_) {
    if (row.path == path) return &row;
  }
  return nullptr;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) const {
  const Row* row = rowAt(path);
  return row ? row->cell : nullptr;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& row : rows_) {
    if (row.cell && row.frame.intersects(bounds())) cells.push_back(row.cell);
  }
  return cells;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const {
  const Row* row = rowAt(path);
  return row ? row->frame : Rect();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& row : rows_) {
    if (row.cell.get() == &cell) return row.path;
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  for (const auto& row : rows_) {
    if (row.frame.contains(p)) return row.path;
  }
  return std::nullopt;
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (selected_ && *selected_ != path) deselectRowAtIndexPath(*selected_, animated);
  if (!rowAt(path)) return;
  selected_ = path;
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
  if (selected_ == path) selected_.reset();
}

void TableView::selectRowByUser(const IndexPath& path) {
  if (!rowAt(path)) return;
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
    for (const auto& row : rows_) {
      if (row.cell) row.cell->setHighlighted(false);
    }
  }
  ScrollView::touchesMoved(touches);
}

void TableView::touchesEnded(const Touches& touches) {
  ScrollView::touchesEnded(touches);
  if (touches.empty() || !touchStart_) return;
  const Point start = *touchStart_;
  touchStart_.reset();
  for (const auto& row : rows_) {
    if (row.cell) row.cell->setHighlighted(false);
  }
  if (touchMoved_) return;
  if (auto path = indexPathForRowAtPoint(start)) selectRowByUser(*path);
}

void TableView::touchesCancelled(const Touches& touches) {
  touchStart_.reset();
  for (const auto& row : rows_) {
    if (row.cell) row.cell->setHighlighted(false);
  }
  ScrollView::touchesCancelled(touches);
}

}  // namespace ui
