/*
 * Simulated player input for UI tests, driven through the same paths as real touches and typing.
 * tap, pan and the scroll and row helpers turn a target in a view's coordinates into screen points
 * and, when the view sits in a visible window, check the hit test before handing touches to the
 * shared Application; otherwise they call the view's touch methods directly. pullToRefresh,
 * scrollToEnd and selectRow compute a drag or offset, then end in pan or tap. Alert helpers find
 * the front alert and tap its button through tap. ScopedUIReset clears global screen state around
 * a test and records opened URLs.
 */
#include "support/ui/UITestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/HUD.h"
#include "ui/Label.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TextMeasurer.h"
#include "ui/Window.h"

namespace testsupport {

namespace {

// Builds the failure text for a view: its class name, its text in quotes when it has any, then its
// tag, e.g. Button "OK" tag 3.
std::string describeView(const ui::View& v) {
  std::string text = textOf(v);
  return v.className() + (text.empty() ? "" : " \"" + text + "\"") + " tag " + std::to_string(v.tag());
}

// The code points of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The byte count comes from the lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx
    // three, 11110xxx four. For example 0xC3 >> 5 is 6, so two bytes. A byte that fits no pattern,
    // such as a stray continuation byte, is taken alone. substr stops at the end, so a sequence
    // cut short gives a shorter last piece.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

testing::AssertionResult tap(const std::shared_ptr<ui::View>& view) {
  if (!view) return testing::AssertionFailure() << "no view to tap";
  auto window = view->window();
  if (window && !window->isHidden()) {
    window->layoutIfNeeded();
    // Converting to nullptr gives window coordinates. Adding the window frame's origin turns them
    // into screen coordinates, which the front-to-back search below needs.
    const ui::Point inWindow = view->convertPointToView(view->bounds().center(), nullptr);
    const ui::Point onScreen{inWindow.x + window->frame().minX(), inWindow.y + window->frame().minY()};
    // The first window, front to back, that takes a touch there gets it: a HUD mask or an
    // alert in front of the view's window takes the tap.
    auto& app = ui::Application::shared();
    std::vector<std::shared_ptr<ui::Window>> order;
    auto overlays = app.overlayWindows();
    auto windows = app.windows();
    // Both lists are walked from their last element, so later entries count as further in front,
    // and overlay windows come before every ordinary window.
    order.insert(order.end(), overlays.rbegin(), overlays.rend());
    order.insert(order.end(), windows.rbegin(), windows.rend());
    std::shared_ptr<ui::View> hit;
    for (const auto& w : order) {
      if (w->isHidden() || !w->frame().contains(onScreen)) continue;
      w->layoutIfNeeded();
      hit = w->hitTest({onScreen.x - w->frame().minX(), onScreen.y - w->frame().minY()});
      if (hit) break;
    }
    // Passing the hit test alone is not enough. The view that took the point must lie inside the
    // target, so a covering mask or alert makes the tap fail with the name of whatever took it.
    if (!hit || !hit->isDescendantOf(view.get())) {
      return testing::AssertionFailure() << "a tap on " << describeView(*view) << " lands on "
                                         << (hit ? describeView(*hit) : std::string("nothing"));
    }
    // Began and Ended go to the same screen point, so the tap carries no movement.
    app.sendTouch(ui::Touch::Phase::Began, onScreen);
    app.sendTouch(ui::Touch::Phase::Ended, onScreen);
    return testing::AssertionSuccess();
  }
  if (view->isHidden()) return testing::AssertionFailure() << describeView(*view) << " is hidden";
  ui::Touch touch;
  touch.view = view;
  // Without a visible window the touch goes straight to the view, located at its centre in the
  // coordinates convertPointToView gives for nullptr. The previous location equals the current one
  // because the finger does not move.
  touch.windowLocation = view->convertPointToView(view->bounds().center(), nullptr);
  touch.previousWindowLocation = touch.windowLocation;
  touch.phase = ui::Touch::Phase::Began;
  view->touchesBegan({touch});
  touch.phase = ui::Touch::Phase::Ended;
  view->touchesEnded({touch});
  return testing::AssertionSuccess();
}

testing::AssertionResult pan(const std::shared_ptr<ui::View>& view, ui::Point from, ui::Point to, int steps) {
  if (!view) return testing::AssertionFailure() << "no view to pan";
  // Zero or negative step counts become one, so at() never divides by zero and the path has at
  // least one Moved point.
  steps = std::max(1, steps);
  auto at = [&](int i) {
    const double f = static_cast<double>(i) / steps;
    // Linear interpolation between from and to. With from (0,0), to (0,100) and steps 4, at(1)
    // through at(4) give y = 25, 50, 75 and 100.
    return ui::Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
  };
  auto window = view->window();
  if (window && !window->isHidden()) {
    window->layoutIfNeeded();
    auto onScreen = [&](ui::Point p) {
      const ui::Point w = view->convertPointToView(p, nullptr);
      return ui::Point{w.x + window->frame().minX(), w.y + window->frame().minY()};
    };
    const ui::Point start = onScreen(from);
    // Unlike tap, only the view's own window is hit-tested here, and only at the starting point.
    auto hit = window->hitTest({start.x - window->frame().minX(), start.y - window->frame().minY()});
    if (!hit || !hit->isDescendantOf(view.get())) {
      return testing::AssertionFailure() << "a pan on " << describeView(*view) << " starts on "
                                         << (hit ? describeView(*hit) : std::string("nothing"));
    }
    // The finger's path is fixed on the screen before it moves: a view that scrolls under it
    // must not bend the path.
    std::vector<ui::Point> path;
    for (int i = 1; i <= steps; ++i) path.push_back(onScreen(at(i)));
    auto& app = ui::Application::shared();
    app.sendTouch(ui::Touch::Phase::Began, start);
    for (const auto& p : path) app.sendTouch(ui::Touch::Phase::Moved, p);
    // The last path point is onScreen(to), so the finger lifts exactly where the drag was aimed.
    app.sendTouch(ui::Touch::Phase::Ended, path.back());
    return testing::AssertionSuccess();
  }
  // A view in no window gets the touches directly.
  if (view->isHidden()) return testing::AssertionFailure() << describeView(*view) << " is hidden";
  ui::Touch touch;
  touch.view = view;
  const ui::Point origin = view->convertPointToView(from, nullptr);
  touch.windowLocation = origin;
  auto send = [&](ui::Touch::Phase phase, ui::Point p) {
    touch.previousWindowLocation = touch.windowLocation;
    touch.phase = phase;
    // Each point keeps the same offset from origin that it has from `from`, so the window location
    // moves with the finger. The previous location, set first, is the point sent just before.
    touch.windowLocation = {origin.x + p.x - from.x, origin.y + p.y - from.y};
    const ui::Touches touches{touch};
    switch (phase) {
      case ui::Touch::Phase::Began: view->touchesBegan(touches); break;
      case ui::Touch::Phase::Moved: view->touchesMoved(touches); break;
      default: view->touchesEnded(touches); break;
    }
  };
  send(ui::Touch::Phase::Began, from);
  for (int i = 1; i <= steps; ++i) send(ui::Touch::Phase::Moved, at(i));
  // Ended repeats the last Moved point, so its previous and current locations are the same.
  send(ui::Touch::Phase::Ended, to);
  return testing::AssertionSuccess();
}

namespace {
// Where a drag starts: near the left edge, where rows keep their labels rather than buttons.
constexpr double kDragX = 4;
constexpr double kDragMargin = 30;
}  // namespace

testing::AssertionResult pullToRefresh(const std::shared_ptr<ui::ScrollView>& scrollView) {
  if (!scrollView) return testing::AssertionFailure() << "no scroll view to pull";
  const double top = -scrollView->contentInset().top;
  // Only content scrolled down past the top is moved back. Content already pulled above the top
  // stays where it is.
  if (scrollView->contentOffset().y > top) scrollView->setContentOffset({scrollView->contentOffset().x, top});
  // Past the edge the content follows at half the finger's speed.
  const double distance = 2 * (ui::RefreshHeader::kHeight + kDragMargin);
  // The drag starts 5 points inside the top of what is showing, so its start point passes pan's
  // hit test on the scroll view.
  const double y = scrollView->contentOffset().y + 5;
  return pan(scrollView, {kDragX, y}, {kDragX, y + distance}, 12);
}

testing::AssertionResult scrollToEnd(const std::shared_ptr<ui::ScrollView>& scrollView) {
  if (!scrollView) return testing::AssertionFailure() << "no scroll view to scroll";
  scrollView->layoutIfNeeded();
  const double height = scrollView->bounds().height();
  const double offset = scrollView->contentOffset().y;
  // The end of scrollable content includes the bottom inset, so a load-more footer kept in that
  // room is counted.
  const double end = scrollView->contentSize().height + scrollView->contentInset().bottom;
  // Distance is the remaining content below the visible bottom plus a margin, but never less than
  // the margin. Content 1000 with bottom inset 50, offset 0 and height 600 gives 1050 - 600 + 30 =
  // 480. Content of 200 gives a negative amount, so the drag is 30.
  const double distance = std::max(kDragMargin, end - (offset + height) + kDragMargin);
  // Starts 5 points above the visible bottom and drags upward, which moves the content up.
  const double y = offset + height - 5;
  return pan(scrollView, {kDragX, y}, {kDragX, y - distance}, 12);
}

testing::AssertionResult selectRow(const std::shared_ptr<ui::TableView>& table, int section, int row) {
  if (!table) return testing::AssertionFailure() << "no table";
  table->layoutIfNeeded();
  if (row < 0 || row >= table->numberOfRowsInSection(section)) {
    return testing::AssertionFailure() << "the table has no row " << row << " in section " << section;
  }
  // Scroll the row into view, as a player would before tapping it (only rows in view have cells).
  const ui::Rect r = table->rectForRowAtIndexPath({section, row});
  const ui::Rect b = table->bounds();
  if (r.minY() < b.minY() || r.maxY() > b.maxY()) {
    // The row's top becomes the new offset, kept between 0 and the largest offset that still fills
    // the view. Content 1000, height 400 and a row at 900 give offset 600.
    const double y = std::clamp(r.minY(), 0.0, std::max(0.0, table->contentSize().height - b.height()));
    table->setContentOffset({table->contentOffset().x, y});
    table->layoutIfNeeded();
  }
  auto cell = table->cellForRowAtIndexPath({section, row});
  // A row still off screen after scrolling has no cell, so the failure comes here rather than from
  // tap.
  if (!cell) return testing::AssertionFailure() << "row " << row << " of section " << section << " shows no cell";
  return tap(cell);
}

std::size_t type(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
  if (!field) return 0;
  // Editing begins only for a field in a window. A detached field receives the text as it stands.
  if (field->window() && !field->isEditing()) field->becomeFirstResponder();
  std::size_t taken = 0;
  for (const auto& ch : characters(text)) {
    // A newline presses return and is never counted among the characters taken.
    if (ch == "\n") {
      field->returnKey();
      continue;
    }
    // Each code point is a separate insertText call, so the field can refuse characters one at a
    // time. Only accepted ones are counted.
    if (field->insertText(ch)) ++taken;
  }
  return taken;
}

bool paste(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
  if (!field) return false;
  if (field->window() && !field->isEditing()) field->becomeFirstResponder();
  // The whole text goes in as one insert, so the field accepts or refuses it as a unit.
  return field->insertText(text);
}

void deleteBackward(const std::shared_ptr<ui::TextField>& field, int times) {
  for (int i = 0; field && i < times; ++i) field->deleteBackward();
}

void pressReturn(const std::shared_ptr<ui::TextField>& field) {
  if (field) field->returnKey();
}

std::shared_ptr<ui::AlertView> topAlert() {
  auto alerts = ui::AlertView::visibleAlerts();
  // The last visible alert counts as the one in front.
  return alerts.empty() ? nullptr : alerts.back();
}

testing::AssertionResult tapAlertButton(int index) {
  auto alert = topAlert();
  if (!alert) return testing::AssertionFailure() << "no alert is showing";
  const auto& buttons = alert->buttons();
  // Negative and out-of-range indices fail with the alert's title and button count instead of
  // indexing the vector.
  if (index < 0 || index >= static_cast<int>(buttons.size())) {
    return testing::AssertionFailure() << "the alert \"" << alert->title() << "\" has " << buttons.size()
                                       << " buttons, no index " << index;
  }
  return tap(buttons[static_cast<std::size_t>(index)]);
}

testing::AssertionResult tapAlertAction(const std::string& title) {
  auto controllers = ui::AlertController::visibleAlertControllers();
  // When any alert controller shows, only the last one is searched. A missing title fails there
  // without falling back to plain alert views.
  if (!controllers.empty()) {
    auto alert = controllers.back();
    for (const auto& action : alert->actions()) {
      if (action->title() == title) return tap(alert->buttonForAction(action));
    }
    return testing::AssertionFailure() << "the alert \"" << alert->title() << "\" has no action \"" << title << "\"";
  }
  auto alert = topAlert();
  if (!alert) return testing::AssertionFailure() << "no alert is showing";
  for (int i = 0; i < alert->numberOfButtons(); ++i) {
    // Matches by title and then taps by index, so the first button with that title wins.
    if (alert->buttonTitleAtIndex(i) == title) return tapAlertButton(i);
  }
  return testing::AssertionFailure() << "the alert \"" << alert->title() << "\" has no button \"" << title << "\"";
}

ScopedUIReset::ScopedUIReset() {
  ui::HUD::reset();
  ui::Screen::main()->reset();
  // The setter's answer is kept and immediately handed back, so the query in force is left in
  // place while the scope holds it to restore at its end.
  keyWindowQuery_ = ui::Application::shared().setKeyWindowQuery(nullptr);
  ui::Application::shared().setKeyWindowQuery(keyWindowQuery_);
  // The opener shares ownership of the vector, records each URL and reports it as opened, so no
  // URL leaves the test.
  ui::Application::shared().setURLOpener([opened = opened_](const std::string& url) {
    opened->push_back(url);
    return true;
  });
}

ScopedUIReset::~ScopedUIReset() {
  // Every visible alert is dismissed through its cancel index without animation before the rest of
  // the state is reset.
  for (auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  ui::HUD::reset();
  auto& app = ui::Application::shared();
  app.setKeyWindowQuery(keyWindowQuery_);
  // The opener and the can-open query are cleared rather than restored. Only the key-window query
  // gets its earlier value back.
  app.setURLOpener(nullptr);
  app.setCanOpenURLQuery(nullptr);
  ui::TextMeasurer::install(nullptr);
  ui::Screen::main()->reset();
}

std::filesystem::path picturePath(const std::filesystem::path& fallback, const std::string& name) {
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  // An unset or empty variable falls back. create_directories then makes any missing folders, and
  // its throwing form reports failure as an exception.
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : fallback;
  std::filesystem::create_directories(base);
  return base / name;
}

}  // namespace testsupport
