/*
 * Gives the list pages their shared pager behaviour. It builds the tab bar, sets a scroll view up
 * for paging, turns the offset into a page index, and loads a child's view only the first time its
 * page is shown. Tab taps and ended swipes both write the caller's tabIndex: a tap scrolls with
 * animation, while a swipe shows the page and reports whether the index changed.
 */
#include "channel-sdk/usercenter/lists/QZListPager.h"

#include <cmath>

namespace QZListPager {

namespace {
const ui::Rect kTabFrame(0, 0, 150, 30);
constexpr double kTabLineWidth = 1;
constexpr double kTabTitleSize = 14;
constexpr double kTabCornerRadius = 15;
}  // namespace

std::shared_ptr<QZTab> makeTabBar(const std::vector<std::string>& titles, const std::shared_ptr<QZTabDelegate>& delegate) {
  auto tab = QZTab::initWithFrame(kTabFrame, kTabLineWidth, kOrange);
  tab->setItemsWithTitle(titles, ui::Color::white(), kOrange, kOrange, ui::Color::white(), kTabTitleSize, 0);
  tab->setDelegate(delegate);
  tab->setCornerRadius(kTabCornerRadius);
  return tab;
}

void setUp(ui::ScrollView& pager, std::size_t pages, std::weak_ptr<ui::ScrollViewDelegate> delegate) {
  // Three pages give 900 points of content.
  pager.setContentSize({kPageWidth * static_cast<double>(pages), 0});
  pager.setDelegate(std::move(delegate));
  pager.setShowsHorizontalScrollIndicator(false);
  pager.setPagingEnabled(true);
}

std::optional<std::size_t> pageIndex(const ui::ScrollView& pager, std::size_t pages) {
  const double width = pager.bounds().width();
  if (width <= 0) return std::nullopt;
  // Mid-swipe offsets round down: width 300, offset 450 gives floor(1.5) = 1.
  const double index = std::floor(pager.contentOffset().x / width);
  // A bounce left of the first page gives -1, so no page.
  if (index < 0 || index >= static_cast<double>(pages)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void showPage(ui::ViewController& parent, ui::ScrollView& pager) {
  const auto& children = parent.childViewControllers();
  const auto index = pageIndex(pager, children.size());
  if (!index) return;
  const auto& child = children[*index];
  // A page shown before is neither re-added nor re-framed. Asking for view() below loads the
  // child, which for a list tab creates its table and sends its first request.
  if (child->isViewLoaded()) return;
  const ui::Rect b = pager.bounds();
  const auto& view = child->view();
  // The x matches index times width only when the offset sits on a page edge.
  view->setFrame(ui::Rect(pager.contentOffset().x, 0, b.width(), b.height()));
  pager.addSubview(view);
}

void tabTapped(ui::ScrollView& pager, std::uint64_t& tabIndex, std::int64_t tapped) {
  // Negative indexes and a re-tap of the current tab do nothing.
  if (tapped < 0 || static_cast<std::uint64_t>(tapped) == tabIndex) return;
  tabIndex = static_cast<std::uint64_t>(tapped);
  // Only x changes; y is kept.
  pager.setContentOffset({pager.bounds().width() * static_cast<double>(tabIndex), pager.contentOffset().y}, true);
}

bool swipeEnded(ui::ViewController& parent, ui::ScrollView& pager, std::uint64_t& tabIndex) {
  // The page is shown before comparing, so a swipe back to the same tab still loads its page.
  showPage(parent, pager);
  const auto index = pageIndex(pager, parent.childViewControllers().size());
  if (!index || *index == tabIndex) return false;
  tabIndex = *index;
  return true;
}

}  // namespace QZListPager
