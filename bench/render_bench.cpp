// libs: ui
// Drawing a screen-sized window full of text: what the desktop presenter pays per frame and a
// snapshot pays once. An absolute figure, with no base.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

// Fills the window with rows of a label, a button and a text field, one row every 34 points from y
// = 10 while a 30-point row still fits: at a height of 720 the last row starts at 656, giving 20
// rows and 60 subviews.
std::shared_ptr<ui::Window> makeScreen() {
  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
  const ui::Rect b = window->bounds();
  double y = 10;
  for (int row = 0; y + 30 < b.height(); ++row, y += 34) {
    auto label = std::make_shared<ui::Label>(ui::Rect(10, y, b.width() / 2 - 20, 30));
    label->setText("第" + std::to_string(row) + "行 根据文化部《网络游戏管理暂行办法》要求 Token timeout");
    label->setFont(ui::Font::systemFont(15));
    window->addSubview(label);
    auto button = std::make_shared<ui::Button>(ui::Rect(b.width() / 2, y, 160, 30));
    button->setTitle("立即认证");
    button->setBackgroundColor(ui::Color::fromRGB255(230, 41, 95));
    button->setCornerRadius(5);
    window->addSubview(button);
    auto field = std::make_shared<ui::TextField>(ui::Rect(b.width() / 2 + 170, y, 220, 30));
    field->setPlaceholder("身份证号");
    field->setBorderStyle(ui::TextBorderStyle::Line);
    window->addSubview(field);
  }
  window->makeKeyAndVisible();
  return window;
}

void BM_RenderScreenWithText(benchmark::State& state) {
  // The screen's bounds are set before makeScreen reads them, so the window size and the row count
  // follow this 1280 by 720 screen; range(0) gives scale 1 or 2.
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 1280, 720));
  ui::Screen::main()->setScale(static_cast<double>(state.range(0)));
  auto window = makeScreen();
  ui::Renderer renderer;
  // The window stays held by the local shared pointer, so it is alive for every frame rendered
  // here.
  for (auto _ : state) {
    auto image = renderer.renderScreen();
    benchmark::DoNotOptimize(image);
  }
  // The view count comes from the window after the timed loop, so the label reports what each
  // frame held.
  state.SetLabel("scale " + std::to_string(state.range(0)) + ", " + std::to_string(window->subviews().size()) + " views");
}
BENCHMARK(BM_RenderScreenWithText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
