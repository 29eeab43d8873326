#pragma once
// The speed tool's control panel: a small white card over the dimmed game where the player
// sets the speed factor with a slider or the minus and plus buttons, starts and pauses the
// scaling, and closes the card. The speed ball opens a new one each time, as the root of a
// navigation screen without a bar in a full-screen window of its own. Main thread.
#include <memory>

#include <foundation/NotificationCenter.h>
#include <foundation/Value.h>
#include <ui/Button.h>
#include <ui/Image.h>
#include <ui/Label.h>
#include <ui/Slider.h>
#include <ui/ViewController.h>

class AccController : public ui::ViewController {
 public:
  ~AccController() override;

  // The views belong to the view tree.
  std::shared_ptr<ui::Label> numLab() const { return numLab_.lock(); }
  std::shared_ptr<ui::Button> addBtn() const { return addBtn_.lock(); }
  std::shared_ptr<ui::Button> downBtn() const { return downBtn_.lock(); }
  std::shared_ptr<ui::View> operationView() const { return operationView_.lock(); }
  std::shared_ptr<ui::View> sliderBackView() const { return sliderBackView_.lock(); }
  std::shared_ptr<ui::View> sliderMoveView() const { return sliderMoveView_.lock(); }
  std::shared_ptr<ui::Slider> slider() const { return slider_.lock(); }
  std::shared_ptr<ui::View> sliderIconView() const { return sliderIconView_.lock(); }
  const foundation::Value& theme() const { return theme_; }
  void setTheme(foundation::Value theme) { theme_ = std::move(theme); }
  void setNumLab(const std::shared_ptr<ui::Label>& v) { numLab_ = v; }
  void setAddBtn(const std::shared_ptr<ui::Button>& v) { addBtn_ = v; }
  void setDownBtn(const std::shared_ptr<ui::Button>& v) { downBtn_ = v; }
  void setOperationView(const std::shared_ptr<ui::View>& v) { operationView_ = v; }
  void setSliderBackView(const std::shared_ptr<ui::View>& v) { sliderBackView_ = v; }
  void setSliderMoveView(const std::shared_ptr<ui::View>& v) { sliderMoveView_ = v; }
  void setSlider(const std::shared_ptr<ui::Slider>& v) { slider_ = v; }
  void setSliderIconView(const std::shared_ptr<ui::View>& v) { sliderIconView_ = v; }

  void viewDidLoad() override;
  void setupUI();
  void changeTheme();
  void updateViewsShow();
  void sliderChanged(ui::Slider& slider);
  void addBtnClick();
  void downBtnClick();
  void goBtnClick(ui::Button& button);
  void closeClick();
  void topBtnClick();
  void changeRotate();
  // The close icon, decoded afresh on every call.
  static std::shared_ptr<ui::Image> closeImage();

  static constexpr const char* kNotice =
      "建议单机或卡牌游戏使用，其他类型会存在违反游戏规则的风险，请玩家自行承担结果（因手机权限问题，部分手机无法正常加速）";

 private:
  std::weak_ptr<AccController> weakSelf() { return std::static_pointer_cast<AccController>(shared_from_this()); }
  // The fill and the knob for slider value v.
  void placeKnob(float v);

  std::weak_ptr<ui::Label> numLab_;
  std::weak_ptr<ui::Button> addBtn_;
  std::weak_ptr<ui::Button> downBtn_;
  std::weak_ptr<ui::View> operationView_;
  std::weak_ptr<ui::View> sliderBackView_;
  std::weak_ptr<ui::View> sliderMoveView_;
  std::weak_ptr<ui::Slider> slider_;
  std::weak_ptr<ui::View> sliderIconView_;
  foundation::Value theme_;
  std::vector<foundation::NotificationCenter::Token> observers_;
};
