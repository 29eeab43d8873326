/*
 * The constructor binds the interface's "btnClick" action to the method, which opens the box app
 * in trade mode.
 */
#include "channel-sdk/usercenter/lists/QZSuTradeHeadCell.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/ui-kit/BoxApp.h"

ORVANTA_REGISTER_CLASS(ui::View, QZSuTradeHeadCell);

QZSuTradeHeadCell::QZSuTradeHeadCell() {
  onAction("btnClick", [this] { btnClick(); });
}

void QZSuTradeHeadCell::awakeFromNib() { ui::TableViewCell::awakeFromNib(); }

void QZSuTradeHeadCell::btnClick() { BoxApp::open(QZApiConstants::kBoxTradeMode); }
