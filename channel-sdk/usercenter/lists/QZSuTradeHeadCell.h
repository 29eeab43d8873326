#pragma once
// The head row of the trade listings: a button into the trading part of the box app.
#include "ui/TableViewCell.h"

class QZSuTradeHeadCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZSuTradeHeadCell";

  QZSuTradeHeadCell();
  std::string className() const override { return "QZSuTradeHeadCell"; }
  void awakeFromNib() override;
  // Opens the box app's trading part, or its download page.
  void btnClick();
};
