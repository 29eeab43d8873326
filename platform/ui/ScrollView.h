#pragma once
// A view whose content is larger than itself; the content offset is the bounds' origin.
//
// A drag moves the content with the finger. A bouncing view lets the content follow past its
// edges at half the finger's speed while the finger is down (vertically always when
// alwaysBounceVertical is set, otherwise only in an axis whose content is larger than the view)
// and springs back when it lifts, after its delegate and observers heard the end of the drag,
// so a refresh header can keep itself in view by growing the top inset first.
//
// Nested scrolling: the first move of a drag picks its axis (the larger of the two moves). When
// the view can neither scroll nor bounce in that axis, the whole drag goes to the nearest
// enclosing scroll view that can scroll in it (a vertical list inside a horizontal pager hands
// sideways swipes to the pager).
//
// Besides its one delegate, a scroll view tells any number of observers (held weakly) of offset
// and content-size changes and of the start and end of drags: its refresh header and load-more
// footer (RefreshHeader.h, RefreshFooter.h) watch it that way.
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollViewObserver {
 public:
  virtual ~ScrollViewObserver() = default;
  virtual void scrollViewOffsetChanged(ScrollView&) {}
  virtual void scrollViewContentSizeChanged(ScrollView&) {}
  virtual void scrollViewDragBegan(ScrollView&) {}
  // Before a bouncing view springs back.
  virtual void scrollViewDragEnded(ScrollView&) {}
};

class RefreshHeader;
class RefreshFooter;

enum class ContentInsetAdjustment { Automatic, ScrollableAxes, Never, Always };

class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);

  std::string className() const override { return "ScrollView"; }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size s);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  // Animated: the offset is set at once; the delegate hears the end of the scrolling
  // animation when the clock passes its duration.
  void setContentOffset(Point offset, bool animated);
  const EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets& i) { contentInset_ = i; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  // A finger is dragging the content (not a drag handed to an enclosing scroll view).
  bool isDragging() const { return dragging_; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e) { scrollEnabled_ = e; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool e) { pagingEnabled_ = e; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  ContentInsetAdjustment contentInsetAdjustmentBehavior() const { return adjustment_; }
  void setContentInsetAdjustmentBehavior(ContentInsetAdjustment a) { adjustment_ = a; }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  // Observers are told in the order they were added; a gone observer is skipped.
  void addObserver(std::weak_ptr<ScrollViewObserver> observer);
  void removeObserver(const ScrollViewObserver* observer);

  // The pull-to-refresh header above the content and the load-more footer after it; setting
  // one replaces (and removes) the earlier one, nullptr removes it.
  const std::shared_ptr<RefreshHeader>& refreshHeader() const { return refreshHeader_; }
  void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
  const std::shared_ptr<RefreshFooter>& refreshFooter() const { return refreshFooter_; }
  void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);

  // The largest offset the content allows in each axis (never below the top-left inset).
  Point maximumContentOffset() const;
  // A drag or a wheel by (dx, dy) points of content: moves the offset within the content
  // (a bouncing view springs back to it at the end), page by page when paging is on.
  void scrollBy(double dx, double dy);

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;

 protected:
  // The offset has moved; called before the delegate and the observers hear of it, so that
  // they see the content as it stands at the new offset.
  virtual void contentOffsetDidChange() {}

 private:
  enum class Axis { None, Horizontal, Vertical };
  Point clamped(Point p) const;
  bool canScroll(Axis axis) const;
  bool canBounce(Axis axis) const;
  std::shared_ptr<ScrollView> enclosingScrollView(Axis axis) const;
  void follow(Point dragged);
  void endDrag(const Touches& touches, bool cancelled);
  template <typename F>
  void notifyObservers(F&& call);

  Size contentSize_;
  EdgeInsets contentInset_;
  bool bounces_ = true;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool alwaysBounceVertical_ = false;
  bool dragging_ = false;
  Axis dragAxis_ = Axis::None;
  std::weak_ptr<ScrollView> handedTo_;
  std::vector<std::weak_ptr<ScrollViewObserver>> observers_;
  std::shared_ptr<RefreshHeader> refreshHeader_;
  std::shared_ptr<RefreshFooter> refreshFooter_;
  ContentInsetAdjustment adjustment_ = ContentInsetAdjustment::Automatic;
  std::weak_ptr<ScrollViewDelegate> delegate_;
};

}  // namespace ui
