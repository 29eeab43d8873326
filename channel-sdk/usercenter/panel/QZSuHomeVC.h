#pragma once
// The assistant panel's home page: the player's name, avatar, coin and voucher balances, the
// current activity, the rebate text (folded to three lines with a button to unfold it), the
// three newest messages, and buttons into the channel's web pages (sliding in over the panel),
// the box app, the real-name form and the logout. A scene of the "QZSuspendVC" storyboard.
// Main thread only; replies reach the page only while it lives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/account/BVORealNameDelegate.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "net/FormClient.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class BVORealNameView;

class QZSuHomeVC : public ui::ViewController,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public BVORealNameDelegate {
 public:
  using LoginOutBlock = std::function<void()>;

  // The folded rebate text's height, the middle section's and the page's content height then.
  static constexpr float kFoldedRebateHeight = 47;
  static constexpr double kMiddleHeight = 160;
  static constexpr double kContentHeight = 597;
  static constexpr double kRebateTextWidth = 270;
  static constexpr double kRebateFontSize = 13;

  QZSuHomeVC();
  ~QZSuHomeVC() override;

  void viewDidLoad() override;
  void loadData();
  void initUIWithData(const foundation::Value& data);
  void loadMsgData();

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void checkFanli(const std::shared_ptr<ui::Button>& button);
  void doRzBtnClick();
  void goToGoldStore();
  void goToFanli();
  void getGoldCoin();
  void goToActivityVC();
  void goToUserVC();
  void doMore();
  void changeUser();
  void goToBoxWithKey(const std::string& key);
  void loadWebVcWithUrl(const std::string& url, const std::string& name);
  void loadMsgVC();
  void RzUpdated();

  void BVORealNameView(::BVORealNameView& view, const std::shared_ptr<LoginResult>& response) override;

  const LoginOutBlock& loginOutBlock() const { return loginOutBlock_; }
  void setLoginOutBlock(LoginOutBlock block) { loginOutBlock_ = std::move(block); }

  const std::shared_ptr<net::FormClient>& manager();
  const foundation::Value& data() const { return data_; }
  std::vector<std::shared_ptr<QZSuHomeMsgModel>>& msgData() { return msgData_; }
  const std::shared_ptr<ui::TableView>& tableView();
  float realHeight() const { return realHeight_; }
  const std::shared_ptr<ui::View>& coverView();
  const std::shared_ptr<::BVORealNameView>& rzView();

  std::shared_ptr<ui::ScrollView> scrollView() const { return outlets().view<ui::ScrollView>("scrollView"); }
  std::shared_ptr<ui::View> bottomView() const { return outlets().view("bottomView"); }
  std::shared_ptr<ui::Label> nameL() const { return outlets().view<ui::Label>("nameL"); }
  std::shared_ptr<ui::Button> userBtn() const { return outlets().view<ui::Button>("userBtn"); }
  std::shared_ptr<ui::Label> ptbL() const { return outlets().view<ui::Label>("ptbL"); }
  std::shared_ptr<ui::Label> djqL() const { return outlets().view<ui::Label>("djqL"); }
  std::shared_ptr<ui::Label> activityL() const { return outlets().view<ui::Label>("activityL"); }
  std::shared_ptr<ui::Label> fanliL() const { return outlets().view<ui::Label>("fanliL"); }
  std::shared_ptr<ui::LayoutConstraint> fanH() const { return outlets().constraint("fanH"); }
  std::shared_ptr<ui::LayoutConstraint> midViewH() const { return outlets().constraint("midViewH"); }
  std::shared_ptr<ui::Button> checkBtn() const { return outlets().view<ui::Button>("checkBtn"); }
  std::shared_ptr<ui::Button> moreBtn() const { return outlets().view<ui::Button>("moreBtn"); }
  std::shared_ptr<ui::Button> rzBtn() const { return outlets().view<ui::Button>("rzBtn"); }

 private:
  void setContentHeight(double height);

  LoginOutBlock loginOutBlock_;
  std::shared_ptr<net::FormClient> manager_;
  foundation::Value data_ = foundation::Value::object();
  std::vector<std::shared_ptr<QZSuHomeMsgModel>> msgData_;
  std::shared_ptr<ui::TableView> tableView_;
  float realHeight_ = 0;
  std::shared_ptr<ui::View> coverView_;
  std::shared_ptr<::BVORealNameView> rzView_;
  foundation::NotificationCenter::Token rzObserver_ = 0;
};
