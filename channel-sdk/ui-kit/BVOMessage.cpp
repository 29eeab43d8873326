/*
 * Builds each toast fresh: a black rounded box added to the given view and a white bold label
 * sized to the text. The box is centred across and placed two thirds down, then a fade removes it.
 * Nothing is kept between calls, so toasts can overlap.
 */
#include "channel-sdk/ui-kit/BVOMessage.h"

#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextMeasurer.h"

namespace {
constexpr double kFontSize = 16;
constexpr double kMargin = 10;
constexpr double kFadeDelay = 0.3;
constexpr double kFadeDuration = 2.0;
}  // namespace

void BVOMessage::showMessage(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& superView) {
  if (!text || !superView) return;

  // The 1×1 frame is a placeholder; the real frame is set after the label has sized itself.
  auto box = std::make_shared<ui::View>(ui::Rect(1, 1, 1, 1));
  box->setBackgroundColor(ui::Color(0, 0, 0, 1));
  box->setAlpha(1);
  box->setCornerRadius(5);
  box->setClipsToBounds(true);
  superView->addSubview(box);

  const ui::Font font = ui::Font::boldSystemFont(kFontSize);
  const double viewWidth = superView->frame().width();
  const double viewHeight = superView->frame().height();
  const double measured = getWidthWithText(text, font.lineHeight(), kFontSize);
  auto label = std::make_shared<ui::Label>();
  double labelWidth = measured;
  // Text wider than the view minus 40 points is capped at that width and allowed to wrap. For
  // example, on a 375-wide view a 400-point text gets a 335-point label.
  if (measured > viewWidth - 40) {
    labelWidth = viewWidth - 40;
    label->setNumberOfLines(0);
  }
  label->setFrame(ui::Rect(kMargin, kMargin, labelWidth, font.lineHeight()));
  label->setText(*text);
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(font);
  label->sizeToFit();
  box->addSubview(label);

  // The box is the label plus a 10-point margin on each side. For example, a 100×20 label in a
  // 375×667 view gives a 120×40 box at x (375−120)/2 = 127.5 and y (667−40)/3·2 = 418.
  const double w = label->frame().width();
  const double h = label->frame().height();
  box->setFrame(ui::Rect((viewWidth - w - 2 * kMargin) * 0.5, (viewHeight - h - 2 * kMargin) / 3 * 2,
                         w + 2 * kMargin, h + 2 * kMargin));

  // After 0.3 s the alpha goes to 0 over 2 s, and the completion then takes the box out. Both
  // blocks hold the box, so it lives until then.
  ui::View::animate(
      kFadeDuration, kFadeDelay, ui::AnimationAllowUserInteraction, [box] { box->setAlpha(0); },
      [box](bool) { box->removeFromSuperview(); });
}

void BVOMessage::showMessage(const std::optional<std::string>& text) {
  showMessage(text, BVOWindowManager::topWindow());
}

double BVOMessage::getWidthWithText(const std::optional<std::string>& text, double height, double fontSize) {
  const std::string measured = text && !text->empty() ? *text : std::string("无");
  const ui::Font font = ui::Font::systemFont(fontSize > 0 ? fontSize : 13);
  (void)height;  // one line: the height bound never narrows the box
  return ui::TextMeasurer::current()->measure(measured, font, 0, 0).width;
}
