/*
 * Builds a server opening from three texts of one reply object. It also measures the row height
 * from the server name, wrapped at 100 points in a 14-point system font, plus 20 points.
 */
#include "channel-sdk/usercenter/lists/QZSuKaifuModel.h"

#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/ui-kit/LabelHeight.h"
#include "ui/Font.h"

std::shared_ptr<QZSuKaifuModel> QZSuKaifuModel::modelWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZSuKaifuModel>();
  model->setServername(ReplyFields::text(dic, "servername"));
  model->setDay(ReplyFields::text(dic, "day"));
  model->setHour(ReplyFields::text(dic, "hour"));
  return model;
}

namespace {
constexpr double kNameWidth = 100;
constexpr double kNameFontSize = 14;
constexpr double kRowPadding = 20;
}  // namespace

double QZSuKaifuModel::height() {
  // A name that measures 17 gives 37. A stored 0 means not measured yet, so it is measured again.
  if (height_ == 0) height_ = LabelHeight::getLabelHeightByWidth(kNameWidth, servername_, ui::Font::systemFont(kNameFontSize)) + kRowPadding;
  return height_;
}
