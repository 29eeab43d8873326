#pragma once
// The welfare page of the assistant panel: one gift list in a one-page pager. Its tab bar
// ("礼包") is offered but not shown. A scene of the "QZSuspendVC" storyboard. Main thread only.
#include <cstdint>
#include <memory>

#include "channel-sdk/ui-kit/QZTab.h"
#include "channel-sdk/ui-kit/QZTabDelegate.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

class QZSuWelfareVC : public ui::ViewController, public QZTabDelegate, public ui::ScrollViewDelegate {
 public:
  void viewDidLoad() override;
  void addChildVCs();
  void initScrollView();
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void tab(QZTab& tab, std::int64_t didSelectedItemNumber) override;
  // Offered: nothing adds it to the page.
  const std::shared_ptr<QZTab>& tabView();

  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
  void setScrollView(const std::shared_ptr<ui::ScrollView>& view) { scrollView_ = view; }
  std::uint64_t tabIndex() const { return tabIndex_; }
  void setTabIndex(std::uint64_t index) { tabIndex_ = index; }

 private:
  std::weak_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<QZTab> tabView_;
  std::uint64_t tabIndex_ = 0;
};
