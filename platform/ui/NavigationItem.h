#pragma once
// What the navigation bar shows while a screen is on top: a title (or a title view) and the
// left and right bar button items.
#include <functional>
#include <memory>
#include <string>

#include "ui/BarButtonItem.h"
#include "ui/View.h"

namespace ui {

class NavigationItem {
 public:
  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); changed(); }
  // Shown in the middle of the bar instead of the title.
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); changed(); }
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> i) { left_ = std::move(i); changed(); }
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> i) { right_ = std::move(i); changed(); }
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool h) { hidesBackButton_ = h; changed(); }

  // The bar showing the item hears every change at once.
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  void changed() const {
    if (onChange_) onChange_();
  }
  std::function<void()> onChange_;
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
  bool hidesBackButton_ = false;
};

}  // namespace ui
