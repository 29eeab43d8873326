/*
 * Renders view trees and whole screens into images and checks single pixels and the share of
 * off-ground pixels, read as 32-bit values with alpha in the top byte, then red, green and blue.
 * Small views rendered at scale 1 cover backgrounds, alpha, rounded clipping, borders,
 * strikethrough and pattern colours. Screen-sized scenes at scale 2 are rendered and written as
 * PNGs: an alert and a HUD over a game page, a navigation screen with a table, slider and stroked
 * line, and a table scrolled far down. A parameterised suite checks that a label changed after
 * drawing renders exactly like a label built with the change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/HUD.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/ShapeLayer.h"
#include "ui/Slider.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextLayout.h"
#include "ui/Screen.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Where the pictures go: ORVANTA_UI_SNAPSHOT_DIR when a person wants to look at them.
std::filesystem::path snapshotPath(const testsupport::TempDir& temp, const std::string& name) {
  // Set and non-empty, the variable picks where the pictures are kept; otherwise they go into the
  // test's temporary directory.
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : temp.path();
  // The chosen directory may not exist yet, and the PNG write needs it.
  std::filesystem::create_directories(base);
  return base / name;
}

// Samples every step-th pixel in both directions and counts the distinct values; at step 3 a
// 1600x900 image gives 534 x 300 samples.
std::size_t distinctColours(const Image& image, int step = 3) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.pixelHeight(); y += step) {
    for (int x = 0; x < image.pixelWidth(); x += step) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

// The share of pixels in a rectangle (in pixels) whose colour is not the given one.
double inkShare(const Image& image, const Rect& r, std::uint32_t ground) {
  int ink = 0, total = 0;
  for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
    for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
      ++total;
      if (image.pixel(x, y) != ground) ++ink;
    }
  }
  return total ? static_cast<double>(ink) / total : 0;
}

}  // namespace

// A glyph count of zero means every Chinese and Latin character was found in the installed fonts,
// for each of the three fonts.
TEST(TextLayout, ChineseAndLatinTextFindGlyphsInTheInstalledFonts) {
  for (const Font& font : {Font::systemFont(16), Font::boldSystemFont(20), Font::named("Arial", 13)}) {
    LayoutPtr layout = makeTextLayout("根据文化部《网络游戏管理暂行办法》要求 Token timeout", font, 0, 1);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.get()), 0) << font.pangoDescription();
  }
}

TEST(Renderer, DrawsBackgroundsInTheirPlacesAndFadesWithAlpha) {
  auto root = std::make_shared<View>(Rect(0, 0, 40, 20));
  root->setBackgroundColor(Color::white());
  auto left = std::make_shared<View>(Rect(0, 0, 20, 20));
  left->setBackgroundColor(Color(1, 0, 0));
  auto right = std::make_shared<View>(Rect(20, 0, 20, 20));
  right->setBackgroundColor(Color(0, 0, 1));
  right->setAlpha(0.5);
  root->addSubview(left);
  root->addSubview(right);
  // At scale 1 a point is one pixel, so pixel coordinates equal view coordinates.
  auto image = Renderer().renderView(*root, 1);
  EXPECT_EQ(image->pixel(5, 5), 0xFFFF0000u);
  std::uint32_t faded = image->pixel(30, 5);
  EXPECT_EQ(faded >> 24, 0xFFu);
  // Half-opaque blue over white leaves red near 255 x 0.5 = 128 and keeps blue at 255.
  EXPECT_NEAR(static_cast<int>((faded >> 16) & 0xFF), 128, 2) << "half blue over white";
  EXPECT_EQ(faded & 0xFF, 0xFFu);
  // A hidden subview is not drawn, so the white root shows through.
  left->setHidden(true);
  EXPECT_EQ(Renderer().renderView(*root, 1)->pixel(5, 5), 0xFFFFFFFFu);
}

TEST(Renderer, ClipsToRoundedCornersAndDrawsBorders) {
  auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
  root->setBackgroundColor(Color::white());
  auto card = std::make_shared<View>(Rect(0, 0, 40, 40));
  // With a 15-point radius and clipping on, the black child cannot reach the corner pixel (0, 0).
  card->setCornerRadius(15);
  card->setClipsToBounds(true);
  auto fill = std::make_shared<View>(Rect(0, 0, 40, 40));
  fill->setBackgroundColor(Color::black());
  card->addSubview(fill);
  root->addSubview(card);
  auto image = Renderer().renderView(*root, 1);
  EXPECT_EQ(image->pixel(0, 0), 0xFFFFFFFFu) << "the corner is cut away";
  EXPECT_EQ(image->pixel(20, 20), 0xFF000000u);
  card->setClipsToBounds(false);
  fill->setHidden(true);
  // With clipping off, the fill hidden and the radius back to 0, the 2-pixel border shows at the
  // left edge while the middle stays white.
  card->setBorderWidth(2);
  card->setBorderColor(Color(0, 1, 0));
  card->setCornerRadius(0);
  image = Renderer().renderView(*root, 1);
  EXPECT_EQ(image->pixel(0, 20), 0xFF00FF00u);
  EXPECT_EQ(image->pixel(20, 20), 0xFFFFFFFFu);
}

TEST(Renderer, StrikesThroughAttributedLabelTextAndPlainTextDropsTheLine) {
  auto label = std::make_shared<Label>(Rect(0, 0, 120, 30));
  label->setBackgroundColor(Color::white());
  // The spaces leave a gap between the digits and the sign that plain text leaves without ink.
  label->setText("10      元");
  const Rect whole(0, 0, 120, 30);
  const double plain = inkShare(*Renderer().renderView(*label, 1), whole, 0xFFFFFFFFu);
  // Style 1 turns on a single strikethrough line.
  label->setAttributedText("10      元", {1});
  EXPECT_EQ(label->text(), "10      元");
  EXPECT_EQ(label->textAttributes().strikethroughStyle, 1);
  auto struck = Renderer().renderView(*label, 1);
  EXPECT_GT(inkShare(*struck, whole, 0xFFFFFFFFu), plain);
  // The line runs on through the blanks between the digits and the sign, where the plain text
  // has no ink.
  int w = 0;
  {
    // Measures the digits in the label's font so the gap probe starts 4 pixels past them.
    LayoutPtr layout = makeTextLayout("10", label->font(), 0, 1);
    pango_layout_get_pixel_size(layout.get(), &w, nullptr);
  }
  EXPECT_GT(inkShare(*struck, Rect(w + 4, 0, 10, 30), 0xFFFFFFFFu), 0);
  // Plain setText clears the attributes, so the picture matches the first plain render exactly.
  label->setText("10      元");
  EXPECT_EQ(label->textAttributes(), TextAttributes{});
  auto again = Renderer().renderView(*label, 1);
  EXPECT_DOUBLE_EQ(inkShare(*again, whole, 0xFFFFFFFFu), plain);
  EXPECT_EQ(inkShare(*again, Rect(w + 4, 0, 10, 30), 0xFFFFFFFFu), 0);
}

TEST(Renderer, PatternColoursTileTheirImage) {
  // A 2x2 tile with only its top-left pixel painted red; the other three stay fully transparent.
  auto tile = Image::blank({2, 2}, 1);
  {
    cairo_t* cr = cairo_create(tile->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  auto view = std::make_shared<View>(Rect(0, 0, 6, 6));
  view->setBackgroundColor(Color::patternImage(tile));
  auto image = Renderer().renderView(*view, 1);
  // The pattern repeats every 2 pixels: (4, 4) falls on the tile's red (0, 0), and (1, 1) on a
  // transparent pixel that reads as 0.
  EXPECT_EQ(image->pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image->pixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(image->pixel(1, 1), 0u);
}

TEST(Renderer, AnAlertAndAHUDOverTheGameMakeAPictureAPersonCanRead) {
  testsupport::ScopedUIReset reset;
  testsupport::TempDir temp;
  // 800x450 points at scale 2 gives the 1600x900 pixel picture checked below.
  Screen::main()->setBounds(Rect(0, 0, 800, 450));
  Screen::main()->setScale(2);
  auto game = std::make_shared<Window>();
  game->setBackgroundColor(Color::fromRGB255(40, 110, 70));
  auto title = std::make_shared<Label>(Rect(20, 20, 500, 40));
  title->setText("Orvanta 游戏页面 — 登录验证");
  title->setFont(Font::boldSystemFont(26));
  title->setTextColor(Color::white());
  game->addSubview(title);
  auto field = std::make_shared<TextField>(Rect(20, 80, 260, 38));
  field->setBackgroundColor(Color::gray(245 / 255.0));
  field->setCornerRadius(4);
  field->setPlaceholder("真实姓名");
  field->setLeftView(std::make_shared<View>(Rect(0, 0, 10, 38)));
  field->setLeftViewMode(TextFieldViewMode::Always);
  game->addSubview(field);
  auto pay = std::make_shared<Button>(Rect(20, 130, 260, 38));
  pay->setTitle("立即认证");
  pay->setBackgroundColor(Color::fromRGB255(230, 41, 95));
  pay->setCornerRadius(5);
  game->addSubview(pay);
  game->makeKeyAndVisible();

  auto alert = std::make_shared<AlertView>("提示", "登录验证失败，请检查网络连接或稍后重试(Token timeout)",
                                           std::weak_ptr<AlertViewDelegate>(), std::string("取消"),
                                           std::vector<std::string>{"重试"});
  alert->show();
  HUD::setDefaultStyle(HUDStyle::Dark);
  HUD::setDefaultMaskType(HUDMaskType::Clear);
  HUD::showWithStatus("加载中···");

  const auto png = snapshotPath(temp, "alert-and-hud.png");
  // Writes the whole screen, the alert and HUD windows included, to the PNG, which is read back
  // from disk.
  ASSERT_TRUE(snapshot(png));
  auto image = Image::fromFile(png);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixelWidth(), 1600);
  EXPECT_EQ(image->pixelHeight(), 900);
  EXPECT_GT(distinctColours(*image), 50u) << "text, shapes and shading, not a blank picture";
  // The HUD's dark box sits in the middle, above the alert's light box: left of its spinner
  // it is dark, further out the alert shows.
  const std::uint32_t hudBox = image->pixel(800 - 2 * 40, 450);
  EXPECT_LT((hudBox >> 16) & 0xFF, 80u);
  const std::uint32_t alertBox = image->pixel(800 - 2 * 120, 450);
  EXPECT_GT((alertBox >> 16) & 0xFF, 200u);
  // The alert dims the game: its green ground shows darker in a corner.
  const std::uint32_t corner = image->pixel(1590, 890);
  // The game green has a green channel of 110, so a value under that but over 30 shows dimming
  // rather than a blank corner.
  EXPECT_LT((corner >> 8) & 0xFF, 110u);
  EXPECT_GT((corner >> 8) & 0xFF, 30u);
  // The game title's text left ink on the dimmed ground.
  EXPECT_GT(inkShare(*image, Rect(40, 40, 900, 70), image->pixel(1200, 60)), 0.05);
}

namespace {

// Serves as the screen and as its table's data source; viewDidLoad builds a 320x200 table with
// 42-point rows over a light grey view.
class Accounts : public ViewController, public TableViewDataSource {
 public:
  std::vector<std::string> names{"player_one", "第二个账号", "guest 3"};
  std::shared_ptr<TableView> table;
  void viewDidLoad() override {
    table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    table->setRowHeight(42);
    // shared_from_this needs the controller to be owned by a shared_ptr, as make_shared below
    // makes it.
    table->setDataSource(std::static_pointer_cast<Accounts>(shared_from_this()));
    view()->setBackgroundColor(Color::gray(0.94));
    view()->addSubview(table);
  }
  int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(names.size()); }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
    // Reuses a cell with the same identifier when one is free and creates one otherwise.
    auto cell = t.dequeueReusableCell("accountCell");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "accountCell");
    cell->textLabel()->setText(names[static_cast<std::size_t>(p.row)]);
    return cell;
  }
};

}  // namespace

TEST(Renderer, ATableInANavigationScreenWithASliderAndALoadingLine) {
  testsupport::ScopedUIReset reset;
  testsupport::TempDir temp;
  Screen::main()->setBounds(Rect(0, 0, 320, 480));
  Screen::main()->setScale(2);
  auto accounts = std::make_shared<Accounts>();
  accounts->setTitle("Accounts");
  auto nav = std::make_shared<NavigationController>(accounts);
  nav->navigationBar()->setBarTintColor(Color::white());
  accounts->navigationItem()->setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Close", BarButtonItemStyle::Plain, nullptr));
  auto window = std::make_shared<Window>();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();

  auto slider = std::make_shared<Slider>(Rect(20, 220, 280, 31));
  slider->setValue(0.25f);
  accounts->view()->addSubview(slider);
  auto line = std::make_shared<ShapeLayer>(Rect(0, 270, 320, 4));
  line->setPath({{0, 2}, {320, 2}});
  line->setLineWidth(2);
  line->setStrokeColor(Color(1, 127 / 255.0, 0));
  line->setStrokeEnd(0.5);
  accounts->view()->addSubview(line);

  // Lays out the screen's windows and draws them into one image at the screen's scale.
  auto image = Renderer().renderScreen();
  ASSERT_TRUE(image->writePng(snapshotPath(temp, "navigation-table.png")));
  const double bar = nav->navigationBar()->frame().height();
  const double content = bar;  // the screen's view starts under the bar
  // Converts point coordinates to pixels at scale 2.
  auto px = [&](double x, double y) { return image->pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
  EXPECT_EQ(px(5, 5), 0xFFFFFFFFu) << "the bar's tint";
  EXPECT_GT(inkShare(*image, Rect(100 * 2, (bar - 30) * 2, 120 * 2, 20 * 2), 0xFFFFFFFFu), 0.02) << "the title";
  EXPECT_GT(inkShare(*image, Rect(260 * 2, (bar - 30) * 2, 50 * 2, 20 * 2), 0xFFFFFFFFu), 0.02) << "the item";
  for (int row = 0; row < 3; ++row) {
    // Row n starts 42n points below the bar; the separator is sampled just above the row's lower
    // edge.
    const double top = content + row * 42;
    EXPECT_GT(inkShare(*image, Rect(15 * 2, (top + 10) * 2, 120 * 2, 22 * 2), 0xFFFFFFFFu), 0.02) << "row " << row;
    EXPECT_NE(px(100, top + 41.8), 0xFFFFFFFFu) << "the separator under row " << row;
  }
  // Grey 0.94 rounds to 240, which is 0xF0 in each channel.
  EXPECT_EQ(px(100, content + 200 + 4), 0xFFF0F0F0u) << "the screen's ground under the table";
  EXPECT_NE(px(40, content + 235.5), 0xFFF0F0F0u) << "the filled track left of the thumb";
  // With stroke end 0.5 only the first 160 points of the 320-point line are drawn, so x = 100 is
  // orange and x = 220 is bare. y = 272 is the middle of the 4-point layer.
  EXPECT_EQ(px(100, content + 272), 0xFFFF7F00u) << "the stroked half of the line";
  EXPECT_EQ(px(220, content + 272), 0xFFF0F0F0u) << "past the stroke end";
}

TEST(Renderer, ALongTableScrolledFarDownDrawsTheRowsInView) {
  testsupport::ScopedUIReset reset;
  testsupport::TempDir temp;
  Screen::main()->setBounds(Rect(0, 0, 320, 480));
  Screen::main()->setScale(2);
  // Ten thousand 44-point rows check that only rows near the offset are built and drawn.
  class Numbers : public TableViewDataSource {
   public:
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 10000; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
      auto cell = t.dequeueReusableCell("number");
      if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "number");
      cell->textLabel()->setText("Row " + std::to_string(p.row));
      return cell;
    }
  };
  auto numbers = std::make_shared<Numbers>();
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  window->setBackgroundColor(Color::gray(0.94));
  auto table = std::make_shared<TableView>(Rect(0, 20, 320, 300));
  table->setDataSource(numbers);
  window->addSubview(table);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  // Row 5000 shows its lower half at the top, rows 5001-5006 follow, then the top of 5007.
  table->setContentOffset({0, 5000 * 44 + 22});

  auto image = Renderer().renderScreen();
  ASSERT_TRUE(image->writePng(snapshotPath(temp, "long-table-scrolled.png")));
  std::vector<std::string> shown;
  for (const auto& cell : table->visibleCells()) shown.push_back(cell->textLabel()->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"Row 5000", "Row 5001", "Row 5002", "Row 5003", "Row 5004", "Row 5005",
                                             "Row 5006", "Row 5007"}));
  auto px = [&](double x, double y) { return image->pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
  for (int row = 1; row <= 5; ++row) {
    // Row 5000 + row starts 20 (table top) + 22 (the shown half of row 5000) + 44 x (row - 1)
    // points down the screen; row 1 starts at 42.
    const double top = 20 + 22 + (row - 1) * 44;  // on the screen
    EXPECT_GT(inkShare(*image, Rect(15 * 2, (top + 10) * 2, 100 * 2, 24 * 2), 0xFFFFFFFFu), 0.02) << "row " << row;
    // The right side of each row stays white, since the cells have only a text label.
    EXPECT_EQ(inkShare(*image, Rect(200 * 2, (top + 5) * 2, 100 * 2, 30 * 2), 0xFFFFFFFFu), 0) << "row " << row;
    EXPECT_NE(px(100, top + 43.8), 0xFFFFFFFFu) << "the separator under row " << row;
  }
  // The table ends at 320 points, so the window's grey shows 4 points lower.
  EXPECT_EQ(px(100, 20 + 300 + 4), 0xFFF0F0F0u) << "the window's ground under the table";
}

namespace {

// Exact comparison: any difference in size or in a single pixel makes the pictures differ.
bool samePicture(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

// A label drawn once and then changed must draw as a label made with the change from the start.
struct LabelChange {
  const char* name;
  std::function<void(Label&)> change;
};

// Lets the test framework print a case by its name instead of by its bytes.
void PrintTo(const LabelChange& c, std::ostream* os) { *os << c.name; }

class LabelRedrawn : public testing::TestWithParam<LabelChange> {};

}  // namespace

TEST_P(LabelRedrawn, DrawsLikeALabelMadeWithTheChange) {
  auto make = [] {
    auto label = std::make_shared<Label>(Rect(0, 0, 200, 60));
    label->setBackgroundColor(Color::white());
    label->setNumberOfLines(0);
    label->setText("Orvanta 登录成功 Login OK, 欢迎回来 welcome back");  // two lines at this width
    return label;
  };
  auto drawn = make();
  auto before = Renderer().renderView(*drawn, 1);
  // The change comes after a first render, so anything kept from that render must be redone for
  // the two pictures to match.
  GetParam().change(*drawn);
  auto fresh = make();
  GetParam().change(*fresh);
  auto after = Renderer().renderView(*drawn, 1);
  // Each change has to alter the picture, or matching the fresh label would prove nothing.
  EXPECT_FALSE(samePicture(*after, *before)) << "the change shows";
  EXPECT_TRUE(samePicture(*after, *Renderer().renderView(*fresh, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelRedrawn,
    testing::Values(LabelChange{"text", [](Label& l) { l.setText("Another text"); }},
                    LabelChange{"font", [](Label& l) { l.setFont(Font::boldSystemFont(20)); }},
                    LabelChange{"alignment", [](Label& l) { l.setTextAlignment(TextAlignment::Right); }},
                    LabelChange{"width", [](Label& l) { l.setFrame(Rect(0, 0, 120, 60)); }},
                    LabelChange{"lines", [](Label& l) { l.setNumberOfLines(1); }}),
    testsupport::CaseName());
