#pragma once
// Driving screens in tests the way a player would: taps go through hit-testing and the
// touch path, typing goes through the field's delegate one character at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/AlertController.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/ViewLookup.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewLookup.h"

namespace testsupport {

// Taps the centre of the view. In a visible window the tap is hit-tested, so it fails when
// something else (a mask, a hidden or disabled view) would take it; a view in no window gets
// the touches directly.
testing::AssertionResult tap(const std::shared_ptr<ui::View>& view);

// Drags a finger across the view from one point to another (both in the view's own
// coordinates) in steps, through the window's touch path when the view is on screen.
testing::AssertionResult pan(const std::shared_ptr<ui::View>& view, ui::Point from, ui::Point to, int steps = 10);

// Pulls the scroll view's content down from its top edge, past its refresh header's height,
// and lets go, as a player asks a list for its first page again. The content is first brought
// to its top when it is scrolled down.
testing::AssertionResult pullToRefresh(const std::shared_ptr<ui::ScrollView>& scrollView);

// Drags the content up in one move until its end and the room after it (a load-more footer)
// are in view, and a little further, then lets go; a short list gets a short drag up.
testing::AssertionResult scrollToEnd(const std::shared_ptr<ui::ScrollView>& scrollView);

// Taps the row as a player would (scrolling it into view first); fails when there is no such
// row or its cell cannot be tapped.
testing::AssertionResult selectRow(const std::shared_ptr<ui::TableView>& table, int section, int row);

// Begins editing (when the field is in a window) and types the text one character at a time
// through the delegate; answers how many characters the field took.
std::size_t type(const std::shared_ptr<ui::TextField>& field, const std::string& text);
// Inserts the text in one edit, as a paste does.
bool paste(const std::shared_ptr<ui::TextField>& field, const std::string& text);
void deleteBackward(const std::shared_ptr<ui::TextField>& field, int times = 1);
void pressReturn(const std::shared_ptr<ui::TextField>& field);

// The alert in front, or nullptr.
std::shared_ptr<ui::AlertView> topAlert();
// Taps button index of the alert in front.
testing::AssertionResult tapAlertButton(int index);

// Taps the button of the action with that title in the alert screen in front (an alert
// controller), or of the alert view in front when no alert screen shows.
testing::AssertionResult tapAlertAction(const std::string& title);

// Lookups in view trees (textOf, findView, findViews, findViewByTag/Text/Outlet,
// findViewOfType) are ui::ViewLookup's, used here as they stand.
using ui::findView;
using ui::findViewByOutlet;
using ui::findViewByTag;
using ui::findViewByText;
using ui::findViewOfType;
using ui::findViews;
using ui::textOf;

// Where a test writes a picture named name: the folder ORVANTA_UI_SNAPSHOT_DIR when set, else
// fallback (made when missing).
std::filesystem::path picturePath(const std::filesystem::path& fallback, const std::string& name);

// Puts the screen layer back as a test found it: no HUD, no alerts, no replaced key-window
// query or measurer, the screen from the settings. While it lives, URLs the app opens are
// recorded instead of reaching the desktop.
class ScopedUIReset {
 public:
  ScopedUIReset();
  ~ScopedUIReset();
  ScopedUIReset(const ScopedUIReset&) = delete;
  ScopedUIReset& operator=(const ScopedUIReset&) = delete;

  const std::vector<std::string>& openedURLs() const { return *opened_; }

 private:
  std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
  // The key-window query installed when the scope began (the speed tool installs one for the
  // whole process), put back at its end.
  ui::Application::KeyWindowQuery keyWindowQuery_;
};

}  // namespace testsupport
