#pragma once
// A view whose content is larger than itself; the content offset is the bounds' origin.
#include <memory>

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

enum class ContentInsetAdjustment { Automatic, ScrollableAxes, Never, Always };

class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);

  std::string className() const override { return "ScrollView"; }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size s) { contentSize_ = s; }
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  // Animated: the offset is set at once; the delegate hears the end of the scrolling
  // animation when the clock passes its duration.
  void setContentOffset(Point offset, bool animated);
  const EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets& i) { contentInset_ = i; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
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

  // The largest offset the content allows in each axis (never below the top-left inset).
  Point maximumContentOffset() const;
  // A drag or a wheel by (dx, dy) points of content: moves the offset within the content
  // (a bouncing view springs back to it at the end), page by page when paging is on.
  void scrollBy(double dx, double dy);

  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;

 private:
  Point clamped(Point p) const;
  Size contentSize_;
  EdgeInsets contentInset_;
  bool bounces_ = true;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool dragging_ = false;
  ContentInsetAdjustment adjustment_ = ContentInsetAdjustment::Automatic;
  std::weak_ptr<ScrollViewDelegate> delegate_;
};

}  // namespace ui
