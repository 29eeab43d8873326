#pragma once
// The pull-to-refresh header: sits just above a scroll view's content. Pulling the content down
// past the header's height and letting go begins refreshing: the header stays in view (the top
// inset grows by its height) and its action runs; endRefreshing gives the room back. While the
// player pulls, its state text says whether letting go will refresh, and with
// automaticallyChangesAlpha it fades in with the pull.
//
// beginRefreshing while already refreshing does nothing (the action does not run again); a
// screen that must restart its load calls its own load instead.
#include <memory>

#include "ui/RefreshComponent.h"

namespace ui {

class RefreshHeader : public RefreshComponent {
 public:
  static constexpr double kHeight = 54;

  explicit RefreshHeader(Action action = nullptr);

  std::string className() const override { return "RefreshHeader"; }

  bool automaticallyChangesAlpha() const { return automaticAlpha_; }
  void setAutomaticallyChangesAlpha(bool automatic);

  // Shows the header refreshing and runs the action.
  void beginRefreshing();
  void endRefreshing();

  // How far the content is pulled down past its top, in points (0 when not pulled).
  double pulledDistance() const;

  // From ScrollView::setRefreshHeader.
  void attach(ScrollView& scrollView);

  void scrollViewOffsetChanged(ScrollView& scrollView) override;
  void scrollViewContentSizeChanged(ScrollView& scrollView) override;
  void scrollViewDragEnded(ScrollView& scrollView) override;

 private:
  void place(ScrollView& scrollView);
  void followPull(ScrollView& scrollView);

  bool automaticAlpha_ = false;
  // What the header added to the scroll view's top inset while refreshing.
  double insetAdded_ = 0;
};

}  // namespace ui
