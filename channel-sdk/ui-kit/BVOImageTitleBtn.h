#pragma once
// A button from an interface file whose image stands above its title, 10 points apart.
#include "ui/Button.h"

class BVOImageTitleBtn : public ui::Button {
 public:
  BVOImageTitleBtn() = default;

  std::string className() const override { return "BVOImageTitleBtn"; }
  void awakeFromNib() override;
};
