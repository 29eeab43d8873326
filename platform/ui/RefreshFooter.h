#pragma once
// The automatic load-more footer: sits just after a scroll view's content (the bottom inset
// grows by its height while it shows) and begins refreshing by itself as soon as the player's
// drag brings its top edge into view (a trigger share of its height can ask for more of it to
// show first); with content shorter than the view, a drag up that lets go fires it. It fires
// only from the player's drags (never from a reload or a programmatic offset), only while it
// shows and only when idle. Its states: idle (ready), refreshing (the action runs),
// no more data (shows its no-more title and fires no more until set idle again).
#include <memory>

#include "ui/RefreshComponent.h"

namespace ui {

class RefreshFooter : public RefreshComponent {
 public:
  static constexpr double kHeight = 44;

  explicit RefreshFooter(Action action = nullptr);

  std::string className() const override { return "RefreshFooter"; }

  // Whether drags fire the footer at all (a screen turns it off while a load of its own runs).
  bool automaticallyRefresh() const { return automatic_; }
  void setAutomaticallyRefresh(bool automatic) { automatic_ = automatic; }
  // 0: fire as the top edge shows; 1: once the whole footer shows.
  double triggerAutomaticallyRefreshPercent() const { return trigger_; }
  void setTriggerAutomaticallyRefreshPercent(double share) { trigger_ = share; }

  void beginRefreshing();
  // Back to idle, also from the no-more-data state.
  void endRefreshing();
  void endRefreshingWithNoMoreData();

  // Hiding gives the footer's room back to the scroll view.
  void setHidden(bool hidden) override;

  // From ScrollView::setRefreshFooter.
  void attach(ScrollView& scrollView);
  void detach(ScrollView& scrollView);

  void scrollViewOffsetChanged(ScrollView& scrollView) override;
  void scrollViewContentSizeChanged(ScrollView& scrollView) override;
  void scrollViewDragEnded(ScrollView& scrollView) override;

 private:
  void place(ScrollView& scrollView);
  void takeRoom(ScrollView& scrollView, bool take);
  bool contentFillsView(const ScrollView& scrollView) const;

  bool automatic_ = true;
  double trigger_ = 0;
  bool roomTaken_ = false;
};

}  // namespace ui
