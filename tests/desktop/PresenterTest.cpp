/*
 * Tests the desktop presenter with real X input on a full-screen window holding a red page that
 * reports where it was clicked. Native buttons and later windows take the clicks where they lie,
 * and the page gets the rest; keys reach an edited text field through its delegate; a screenshot
 * shows the page and the native views over it; a page inside an animated view follows it frame by
 * frame; the pasteboard reaches the desktop clipboard. SetUp waits for the page's single load to
 * finish, so every test starts with a loaded page and one recorded finish.
 */
#include <gtk/gtk.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "DesktopTestSupport.h"
#include "foundation/Clock.h"
#include "foundation/Pasteboard.h"
#include "support/TestSupport.h"
#include "support/web/WebTestSupport.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "web/PageView.h"

#include <X11/keysym.h>

namespace {

using desktoptest::DesktopTest;

// A red page that reports where it was clicked.
const std::string kClickPage =
    "<html><body style='margin:0;background:#ff0000;height:100vh'><script>"
    "document.addEventListener('click', function (e) { SJsToClient.call('click ' + e.clientX + ',' + e.clientY); });"
    "</script></body></html>";

class PresenterTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    window = showWindow();
    window->setBackgroundColor(ui::Color::white());
    page = std::make_shared<web::PageView>(window->bounds());
    page->setDelegate(loads);
    page->exportObject("SJsToClient", calls);
    window->addSubview(page);
    page->loadHTMLString(kClickPage, "http://127.0.0.1:9/");
    ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 1; })) << "the click page finished loading";
  }

  // The action captures the caller's counter by pointer and increments it once per touch-up
  // inside, so that int must stay alive while clicks can still reach the button.
  std::shared_ptr<ui::Button> addButton(ui::View& parent, const ui::Rect& frame, int* taps) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(ui::Color(0, 0, 1, 1));
    button->addAction(ui::ControlEventTouchUpInside, [taps](ui::Control&) { ++*taps; });
    parent.addSubview(button);
    return button;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<web::PageView> page;
  std::shared_ptr<webtest::LoadRecorder> loads = std::make_shared<webtest::LoadRecorder>();
  std::shared_ptr<webtest::CallRecorder> calls = std::make_shared<webtest::CallRecorder>();
};

// The button spans x 100..220 and y 100..160, so (160,130) lands on it and (40,400) on the page
// beneath; the page fills the window from its origin, so it reports the same point, and the tap
// count stays at 1.
TEST_F(PresenterTest, ANativeButtonOverThePageTakesItsClicksAndThePageTheRest) {
  int taps = 0;
  addButton(*window, ui::Rect(100, 100, 120, 60), &taps);
  ASSERT_NO_FATAL_FAILURE(click(160, 130));
  EXPECT_EQ(taps, 1);
  ASSERT_NO_FATAL_FAILURE(click(40, 400));
  ASSERT_TRUE(waitFor([&] { return calls->size() == 1; })) << "the page reported the click";
  EXPECT_EQ(calls->texts()[0], "click 40,400");
  EXPECT_EQ(taps, 1);
}

// The cover window, made key after the page's window, lies above it over y 0..200 only: a click at
// y 50 reaches its button, one at y 300 falls through to the page. It goes into windows so
// TearDown hides it.
TEST_F(PresenterTest, ALaterWindowCoversTheEarlierPageWhereItLies) {
  int taps = 0;
  auto cover = std::make_shared<ui::Window>(ui::Rect(0, 0, 360, 200));
  cover->setBackgroundColor(ui::Color(0, 1, 0, 1));
  cover->makeKeyAndVisible();
  windows.push_back(cover);
  addButton(*cover, ui::Rect(0, 0, 360, 200), &taps);
  ASSERT_NO_FATAL_FAILURE(click(50, 50));
  EXPECT_EQ(taps, 1);
  ASSERT_NO_FATAL_FAILURE(click(50, 300));
  ASSERT_TRUE(waitFor([&] { return calls->size() == 1; })) << "the page reported the click";
  EXPECT_EQ(calls->texts()[0], "click 50,300");
  EXPECT_EQ(taps, 1);
}

// Any replacement containing '1' is refused, so typing "ab1c" leaves "abc"; Backspace then gives
// "ab" and "d" gives "abd".
struct FieldDelegate : ui::TextFieldDelegate {
  int returns = 0;
  bool textField(ui::TextField&, ui::TextRange, const std::string& replacement) override {
    return replacement.find('1') == std::string::npos;  // digits 1 are refused
  }
  bool textFieldShouldReturn(ui::TextField&) override {
    ++returns;
    return true;
  }
};

TEST_F(PresenterTest, KeysGoToTheFieldBeingEditedThroughItsDelegate) {
  auto field = std::make_shared<ui::TextField>(ui::Rect(40, 60, 280, 40));
  field->setBackgroundColor(ui::Color::white());
  auto delegate = std::make_shared<FieldDelegate>();
  field->setDelegate(delegate);
  window->addSubview(field);
  // (100,80) lies inside the field's frame (x 40..320, y 60..100); the click must make it first
  // responder before any typed key reaches it.
  ASSERT_NO_FATAL_FAILURE(click(100, 80));
  ASSERT_TRUE(field->isFirstResponder());
  ASSERT_NO_FATAL_FAILURE(typeText("ab1c"));
  ASSERT_NO_FATAL_FAILURE(pressKey(XK_BackSpace));
  ASSERT_NO_FATAL_FAILURE(typeText("d"));
  ASSERT_NO_FATAL_FAILURE(pressKey(XK_Return));
  EXPECT_EQ(field->text(), "abd");
  EXPECT_EQ(delegate->returns, 1);
}

TEST_F(PresenterTest, TheScreenshotShowsThePageAndTheNativeViewsOverIt) {
  int taps = 0;
  addButton(*window, ui::Rect(100, 100, 120, 60), &taps);
  ASSERT_NO_FATAL_FAILURE(settle());
  testsupport::TempDir dir;
  auto png = dir.path() / "screen.png";
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> image(nullptr, cairo_surface_destroy);
  // Reads the 32-bit pixel at (x, y) through the surface's stride and masks off the top byte, so
  // colours compare as plain 0xRRGGBB values.
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image.get()) + x * 4) &
           0xFFFFFFu;
  };
  // The web process paints the page in its own time: look again until the page shows. Not on
  // every turn of the loop: a screenshot brings the window up to date, and the page would be
  // kept busy following it.
  auto nextLook = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitFor([&] {
    if (std::chrono::steady_clock::now() < nextLook) return false;
    nextLook = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    if (!presenter->screenshot(png)) return false;
    image.reset(cairo_image_surface_create_from_png(png.c_str()));
    // A look only succeeds when the PNG decodes and the page's red shows at a point outside the
    // button.
    return cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS && pixel(40, 400) == 0xFF0000u;
  })) << "a screenshot showed the page";
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 360);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 480);
  EXPECT_EQ(pixel(160, 130), 0x0000FFu);  // the button
  EXPECT_EQ(pixel(40, 400), 0xFF0000u);   // the page
}

// With the manual clock, animation time moves only by clock.advance. The card's centre goes from
// (100,100) to (200,100), so its origin goes from x 0 to 100; the page sits 20,30 inside it, so it
// stands at x 70 half-way and 120 at the end, while alpha goes 1 to 0.6 to 0.2.
TEST_F(PresenterTest, APageInsideAMovingViewFollowsItFrameByFrame) {
  foundation::ScopedManualClock clock;
  auto card = std::make_shared<ui::View>(ui::Rect(0, 0, 200, 200));
  window->addSubview(card);
  page->setFrame(ui::Rect(20, 30, 100, 100));
  card->addSubview(page);
  settle();
  GtkWidget* widget = page->nativeWidget();
  ASSERT_NE(widget, nullptr);
  // Where the page's widget stands in the window, and how opaque it is.
  auto placed = [&](int x, int y, double opacity) {
    int atX = -1, atY = -1;
    gtk_widget_translate_coordinates(widget, presenter->window(), 0, 0, &atX, &atY);
    return atX == x && atY == y && gtk_widget_get_allocated_width(widget) == 100 &&
           std::abs(gtk_widget_get_opacity(widget) - opacity) < 0.01;
  };
  // The width check holds throughout, since only position and opacity change.
  ASSERT_TRUE(waitFor([&] { return placed(20, 30, 1); }));

  ui::View::animate(1, 0, ui::AnimationCurveLinear, [&] {
    card->setCenter({200, 100});
    card->setAlpha(0.2);
  });
  settle();
  // Nothing but the window's frame clock brings the page along now: no work, no input.
  clock.advance(0.5);
  EXPECT_TRUE(waitFor([&] { return placed(70, 30, 0.6); })) << "half-way with its card";
  // The presenter reports moving while the animation is under way and not once it has come to
  // rest.
  EXPECT_TRUE(presenter->moving());
  clock.advance(0.5);
  EXPECT_TRUE(waitFor([&] { return placed(120, 30, 0.2); })) << "where the card came to rest";
  EXPECT_FALSE(presenter->moving());
}

TEST_F(PresenterTest, ACopiedTextReachesTheDesktopClipboard) {
  foundation::Pasteboard::general()->setString("GIFT-8842");
  // gtk_clipboard_wait_for_text runs a main loop until the clipboard answers and returns a newly
  // allocated string, which is freed with g_free.
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "GIFT-8842");
  g_free(text);
}

}  // namespace
