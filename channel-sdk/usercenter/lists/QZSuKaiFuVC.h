#pragma once
// The server list page of the assistant panel: two tabs, "即将开服" (about to open) and
// "已开服" (open), each a paged list in a horizontal pager; tapping a tab scrolls to its list,
// swiping follows with the tab bar. A scene of the "QZSuspendVC" storyboard. Main thread only.
#include <cstdint>
#include <memory>

#include "channel-sdk/ui-kit/QZTab.h"
#include "channel-sdk/ui-kit/QZTabDelegate.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

class QZSuKaiFuVC : public ui::ViewController, public QZTabDelegate, public ui::ScrollViewDelegate {
 public:
  void viewDidLoad() override;
  void addChildVCs();
  const std::shared_ptr<QZTab>& tabView();
  void tab(QZTab& tab, std::int64_t didSelectedItemNumber) override;
  void initScrollView();
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  std::shared_ptr<ui::View> tempView() const { return tempView_.lock(); }
  void setTempView(const std::shared_ptr<ui::View>& view) { tempView_ = view; }
  std::shared_ptr<ui::View> bottomView() const { return bottomView_.lock(); }
  void setBottomView(const std::shared_ptr<ui::View>& view) { bottomView_ = view; }
  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
  void setScrollView(const std::shared_ptr<ui::ScrollView>& view) { scrollView_ = view; }
  std::uint64_t tabIndex() const { return tabIndex_; }
  void setTabIndex(std::uint64_t index) { tabIndex_ = index; }

 private:
  std::weak_ptr<ui::View> tempView_;
  std::weak_ptr<ui::View> bottomView_;
  std::weak_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<QZTab> tabView_;
  std::uint64_t tabIndex_ = 0;
};
