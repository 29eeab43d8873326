#pragma once
// The horizontal pager of the server list and welfare pages: one child screen per page of 300
// points, a child's view (and with it its list and first request) made only when its page is
// first shown; and the look the list pages share (their orange, their tab bar).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel-sdk/ui-kit/QZTab.h"
#include "channel-sdk/ui-kit/QZTabDelegate.h"
#include "ui/Color.h"

#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace QZListPager {

constexpr double kPageWidth = 300;
// The orange of the list pages' chosen tabs, borders and buttons.
inline const ui::Color kOrange{1, 127.0 / 255, 0, 1};

// A tab bar of 150 x 30 points with an orange line and round ends: white items with orange
// titles, the chosen one orange with a white title; the first item chosen.
std::shared_ptr<QZTab> makeTabBar(const std::vector<std::string>& titles, const std::shared_ptr<QZTabDelegate>& delegate);

// Content of `pages` pages side by side, paging, no horizontal indicator, the page as delegate.
void setUp(ui::ScrollView& pager, std::size_t pages, std::weak_ptr<ui::ScrollViewDelegate> delegate);
// The whole part of (offset x / width); nothing for a pager without width or past the pages.
std::optional<std::size_t> pageIndex(const ui::ScrollView& pager, std::size_t pages);
// Shows the child of parent at the pager's offset: a child whose view is not loaded yet gets
// the frame (offset x, 0, width, height) in the pager; one shown before stays as it is.
void showPage(ui::ViewController& parent, ui::ScrollView& pager);
// A tab tapped: nothing for the tab shown; otherwise it becomes tabIndex and the pager
// scrolls, animated, to its page (the animation's end shows the page).
void tabTapped(ui::ScrollView& pager, std::uint64_t& tabIndex, std::int64_t tapped);
// A swipe ended: shows the page; answers true when the page became tabIndex.
bool swipeEnded(ui::ViewController& parent, ui::ScrollView& pager, std::uint64_t& tabIndex);

}  // namespace QZListPager
