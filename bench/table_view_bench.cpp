// libs: ui
// A table of range(0) rows against the same table of 10 rows, interleaved in one run: a reload
// followed by a drawing of the table, and a scroll step followed by a drawing. The table shows
// ten rows, so the ten-row table is the whole visible work; the ratio (ours = N rows, base =
// 10 rows) is how much the cost grows with rows the player cannot see (goal: about 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "Interleaved.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"

namespace {

constexpr double kRowHeight = 44;
constexpr int kVisibleRows = 10;
constexpr int kBaseRows = 10;

// As the list screens do, the delegate answers each row's height.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Rows(int count) : count_(count) {}
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return count_; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("第" + std::to_string(path.row) + "行 server 12 opens 10:00");
    return cell;
  }
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return kRowHeight;
  }

 private:
  int count_;
};

// A table with its data shown, drawn into one image again and again as the presenter would.
struct Table {
  std::shared_ptr<Rows> rows;
  std::shared_ptr<ui::TableView> view = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, kRowHeight * kVisibleRows));
  std::shared_ptr<ui::Image> image = ui::Image::blank(view->bounds().size, 1);
  ui::Renderer renderer;
  double step = 0;

  explicit Table(int count) : rows(std::make_shared<Rows>(count)) {
    view->setRowHeight(kRowHeight);
    view->setDataSource(rows);
    view->setTableDelegate(rows);
    view->layoutIfNeeded();
  }
  void draw() {
    cairo_t* cr = cairo_create(image->surface());
    view->layoutIfNeeded();
    renderer.drawView(cr, *view);
    cairo_destroy(cr);
  }
  void reloadAndDraw() {
    view->reloadData();
    draw();
  }
  // One and a half rows further down each time, back to the top past the end of the content
  // (a table shorter than itself stays at the top).
  void scrollAndDraw() {
    step += kRowHeight * 1.5;
    if (step > view->maximumContentOffset().y) step = 0;
    view->setContentOffset({0, step});
    draw();
  }
};

void BM_TableReloadAndDraw(benchmark::State& state) {
  Table ours(static_cast<int>(state.range(0)));
  Table base(kBaseRows);
  benchsupport::interleaved(state, 1, [&] { ours.reloadAndDraw(); }, [&] { base.reloadAndDraw(); });
  state.SetLabel(std::to_string(state.range(0)) + " rows over " + std::to_string(kBaseRows));
}
BENCHMARK(BM_TableReloadAndDraw)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TableScrollAndDraw(benchmark::State& state) {
  Table ours(static_cast<int>(state.range(0)));
  Table base(kBaseRows);
  benchsupport::interleaved(state, 1, [&] { ours.scrollAndDraw(); }, [&] { base.scrollAndDraw(); });
  state.SetLabel(std::to_string(state.range(0)) + " rows over " + std::to_string(kBaseRows));
}
BENCHMARK(BM_TableScrollAndDraw)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
