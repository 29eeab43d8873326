#pragma once
// The anti-addiction block view: a dimmed cover with a white notice card telling a minor that
// today's play time is used up. It has no buttons and no way to close it.
#include "ui/View.h"

class QZGameOverView : public ui::View {
 public:
  static constexpr const char* kTitle = "防沉迷提示";
  static constexpr const char* kMessage = "根据国家规定，未成年玩家每日在线时间受限。您今天的游戏时间已经到达上限。";

  // frame: the main screen's bounds.
  explicit QZGameOverView(const ui::Rect& frame);
  std::string className() const override { return "QZGameOverView"; }

 private:
  void _initUI();
};
