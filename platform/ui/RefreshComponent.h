#pragma once
// What the pull-to-refresh header and the load-more footer share: a state, an action run when
// refreshing begins, and a state text (one title per state) in a label across the component.
// Both live inside the scroll view they serve (ScrollView::setRefreshHeader / setRefreshFooter)
// and watch it as one of its observers; they take no touches, so a drag that starts on them
// moves the scroll view. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RefreshComponent : public View, public ScrollViewObserver {
 public:
  using Action = std::function<void()>;

  RefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
  // Runs when refreshing begins. Screens capture themselves weakly: the component lives as
  // long as its scroll view.
  void setRefreshingAction(Action action) { action_ = std::move(action); }

  const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }
  std::string titleForState(RefreshState state) const;
  void setTitle(const std::string& title, RefreshState state);
  const std::shared_ptr<ActivityIndicatorView>& activityIndicator() const { return spinner_; }

  void layoutSubviews() override;

 protected:
  RefreshComponent(double height, std::map<RefreshState, std::string> titles);
  // The state as the player sees it: the state text and the spinner follow.
  void setState(RefreshState state);
  void runAction();
  std::shared_ptr<ScrollView> scrollView() const;

 private:
  RefreshState state_ = RefreshState::Idle;
  Action action_;
  std::map<RefreshState, std::string> titles_;
  std::shared_ptr<Label> stateLabel_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
};

}  // namespace ui
