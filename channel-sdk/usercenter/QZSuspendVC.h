#pragma once
// The assistant panel that the floating ball opens: a card over the game with a content area
// and a bar of five tabs (home, server list, welfare, trade, customer service), red dots on
// the home and welfare tabs for what the player has not seen, and the card's size and place
// for the screen's shape and orientation. A screen of the "QZSuspendVC" storyboard, whose card
// is the view tagged 1000 that the pages' sub-pages slide over. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "net/FormClient.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraint.h"
#include "ui/ViewController.h"

class QZSuspendVC : public ui::ViewController {
 public:
  using LoginOutBlock = std::function<void()>;

  // The view over which sub-pages slide in (the card).
  static constexpr int kSubPageHostTag = 1000;
  static constexpr int kFirstTabTag = 10;
  static constexpr int kTabCount = 5;
  static constexpr int kHomeTabTag = 10;
  static constexpr int kWelfareTabTag = 12;

  QZSuspendVC();

  void viewDidLoad() override;
  void addChildVcs();
  void btnClick(const std::shared_ptr<ui::Button>& button);
  void showRedCount();
  void recordScreenStatus();
  void setScreenFlag(std::int32_t flag);
  std::int32_t screenFlag() const { return screenFlag_; }
  void viewWillTransitionToSize(ui::Size size) override;
  bool shouldAutorotate() const override { return false; }
  void goBackGameVC();
  void hiddenHelperVC();

  // Runs the panel's logout; set by the ball.
  const LoginOutBlock& loginOutBlock() const { return loginOutBlock_; }
  void setLoginOutBlock(LoginOutBlock block) { loginOutBlock_ = std::move(block); }

  const std::shared_ptr<net::FormClient>& manager();
  std::int64_t suHomeCount() const { return suHomeCount_; }
  std::int64_t suGiftCount() const { return suGiftCount_; }
  std::int64_t suCouponCount() const { return suCouponCount_; }
  bool isX() const { return isX_; }
  void setIsX(bool isX) { isX_ = isX; }

  std::shared_ptr<ui::Button> chooseBtn() const { return chooseBtn_; }
  std::shared_ptr<ui::View> addView() const { return addView_; }
  std::shared_ptr<ui::View> tempView() const { return tempView_.lock(); }
  std::shared_ptr<ui::View> bottomView() const { return bottomView_.lock(); }
  std::shared_ptr<ui::Button> homeBtn() const { return homeBtn_.lock(); }
  std::shared_ptr<ui::ImageView> homeRed() const { return homeRed_.lock(); }
  std::shared_ptr<ui::ImageView> welfareRed() const { return welfareRed_.lock(); }
  std::shared_ptr<ui::LayoutConstraint> top() const { return top_; }
  std::shared_ptr<ui::LayoutConstraint> left() const { return left_; }
  std::shared_ptr<ui::LayoutConstraint> width() const { return width_; }
  std::shared_ptr<ui::LayoutConstraint> bottomH() const { return bottomH_; }
  // The tab button of a tag (10 to 14), or nullptr.
  std::shared_ptr<ui::Button> tabButton(int tag) const;

 private:
  void takeRedCounts(const foundation::Value& reply);

  LoginOutBlock loginOutBlock_;
  std::shared_ptr<net::FormClient> manager_;
  std::int64_t suHomeCount_ = 0;
  std::int64_t suGiftCount_ = 0;
  std::int64_t suCouponCount_ = 0;
  bool isX_ = false;
  std::int32_t screenFlag_ = 1;
  std::shared_ptr<ui::Button> chooseBtn_;
  std::shared_ptr<ui::View> addView_;
  std::weak_ptr<ui::View> tempView_;
  std::weak_ptr<ui::View> bottomView_;
  std::weak_ptr<ui::Button> homeBtn_;
  std::weak_ptr<ui::ImageView> homeRed_;
  std::weak_ptr<ui::ImageView> welfareRed_;
  std::shared_ptr<ui::LayoutConstraint> top_, left_, width_, bottomH_;
  // Follow the bar's height: the content area's bottom, the bar's top line and the red dots.
  std::vector<std::shared_ptr<ui::LayoutConstraint>> barFollowers_;
};
