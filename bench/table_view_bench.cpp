// libs: ui
// A table of range(0) rows against the same table of 30 rows, interleaved in one run: a reload
// followed by a drawing of the table, and a scroll step followed by a drawing. The ratio (ours =
// N rows, base = 30 rows) is how much the cost grows with rows the player cannot see (goal:
// about 1).
//
// The table shows ten rows, so the 30-row base scrolls and both sides do the same visible work:
// each step moves the content 1.25 rows, so every step brings one or two rows in (cells made or
// taken from the reuse queue, rows going out given back) on both sides. Both travel the same
// 20 rows down and back up: the base over its whole content, the larger tables over the same
// stretch in their middle, so no side ever jumps back to the top.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Interleaved.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"

namespace {

constexpr double kRowHeight = 44;
constexpr int kVisibleRows = 10;
constexpr int kBaseRows = 30;
// The scroll steps: 1.25 rows each, 16 of them over the 20 rows the base can travel, then back.
constexpr double kStep = kRowHeight * 1.25;
constexpr int kStepsPerLeg = 16;

// As the list screens do, the delegate answers each row's height.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Rows(int count) : count_(count) {}
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return count_; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& path) override {
    ++cellsMade;
    auto cell = table.dequeueReusableCell("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("第" + std::to_string(path.row) + "行 server 12 opens 10:00");
    return cell;
  }
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return kRowHeight;
  }

  // Cells asked for so far: one per row coming into view.
  std::int64_t cellsMade = 0;

 private:
  int count_;
};

// A table with its data shown, drawn into one image again and again as the presenter would.
struct Table {
  std::shared_ptr<Rows> rows;
  std::shared_ptr<ui::TableView> view = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, kRowHeight * kVisibleRows));
  std::shared_ptr<ui::Image> image = ui::Image::blank(view->bounds().size, 1);
  ui::Renderer renderer;
  double top = 0;  // where the scrolled stretch starts
  int step = 0;

  explicit Table(int count) : rows(std::make_shared<Rows>(count)) {
    view->setRowHeight(kRowHeight);
    view->setDataSource(rows);
    view->setTableDelegate(rows);
    view->layoutIfNeeded();
    top = std::max(0, count / 2 - kBaseRows / 2) * kRowHeight;
    view->setContentOffset({0, top});
    draw();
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
  // One step further down the stretch, or back up it once the stretch's end is reached.
  void scrollAndDraw() {
    step = (step + 1) % (2 * kStepsPerLeg);
    const int down = step <= kStepsPerLeg ? step : 2 * kStepsPerLeg - step;
    view->setContentOffset({0, top + down * kStep});
    draw();
  }
};

void BM_TableReloadAndDraw(benchmark::State& state) {
  Table ours(static_cast<int>(state.range(0)));
  Table base(kBaseRows);
  benchsupport::interleaved(state, 1, [&] { ours.reloadAndDraw(); }, [&] { base.reloadAndDraw(); });
  state.SetLabel(std::to_string(state.range(0)) + " rows over " + std::to_string(kBaseRows));
}
BENCHMARK(BM_TableReloadAndDraw)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TableScrollAndDraw(benchmark::State& state) {
  Table ours(static_cast<int>(state.range(0)));
  Table base(kBaseRows);
  const std::int64_t oursBefore = ours.rows->cellsMade, baseBefore = base.rows->cellsMade;
  benchsupport::interleaved(state, 1, [&] { ours.scrollAndDraw(); }, [&] { base.scrollAndDraw(); });
  // What shows that both sides scroll alike: the rows each step brought in.
  const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["rows_in_per_step"] = static_cast<double>(ours.rows->cellsMade - oursBefore) / steps;
  state.counters["base_rows_in_per_step"] = static_cast<double>(base.rows->cellsMade - baseBefore) / steps;
  state.SetLabel(std::to_string(state.range(0)) + " rows over " + std::to_string(kBaseRows));
}
BENCHMARK(BM_TableScrollAndDraw)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
