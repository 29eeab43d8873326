/*
 * Lays out the block view when it is made: a translucent black cover over the given frame holding
 * a 300-point white rounded card, with a centred title and a red message below it.
 */
#include "channel-sdk/usercenter/QZGameOverView.h"

#include <memory>

#include "ui/Label.h"

namespace {
constexpr double kPanelSide = 300;
constexpr double kPanelCornerRadius = 8;
constexpr double kTitleTop = 15;
const ui::Rect kMessageFrame(25, 100, 250, 100);
}  // namespace

QZGameOverView::QZGameOverView(const ui::Rect& frame) : ui::View(frame) { _initUI(); }

void QZGameOverView::_initUI() {
  setBackgroundColor(ui::Color::black(0.2));
  setOpaque(false);

  auto panel = std::make_shared<ui::View>(ui::Rect(0, 0, kPanelSide, kPanelSide));
  // The card is centred on the cover's own bounds, so when the screen's bounds are the frame it
  // sits mid-screen.
  panel->setCenter({bounds().midX(), bounds().midY()});
  panel->setBackgroundColor(ui::Color::white());
  panel->setCornerRadius(kPanelCornerRadius);
  panel->setClipsToBounds(true);
  addSubview(panel);

  auto title = std::make_shared<ui::Label>();
  title->setText(kTitle);
  title->setFont(ui::Font::systemFont(18));
  title->setTextColor(ui::Color::black());
  title->sizeToFit();
  const ui::Rect fitted = title->frame();
  // sizeToFit gives the title its natural size; only x is then recomputed, to centre it across the
  // card 15 points down.
  title->setFrame(ui::Rect(kPanelSide / 2 - fitted.width() / 2, kTitleTop, fitted.width(), fitted.height()));
  panel->addSubview(title);

  auto message = std::make_shared<ui::Label>(kMessageFrame);
  // Zero lines lets the message wrap as far as its 250×100 frame allows.
  message->setNumberOfLines(0);
  message->setTextAlignment(ui::TextAlignment::Center);
  message->setFont(ui::Font::systemFont(16));
  message->setTextColor(ui::Color(1, 0, 0));
  message->setText(kMessage);
  panel->addSubview(message);
}
