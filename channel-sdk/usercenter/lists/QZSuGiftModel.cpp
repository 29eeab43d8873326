/*
 * Builds a gift pack from ten texts of one reply object and measures two row heights from its
 * description. The description is wrapped at 205 points in a 12-point system font, the fixed
 * extras of each row are added, and each sum is kept in its own field.
 */
#include "channel-sdk/usercenter/lists/QZSuGiftModel.h"

#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/ui-kit/LabelHeight.h"
#include "ui/Font.h"

std::shared_ptr<QZSuGiftModel> QZSuGiftModel::modelWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZSuGiftModel>();
  model->setID(ReplyFields::text(dic, "ID"));
  model->setName(ReplyFields::text(dic, "name"));
  model->setExcerpt(ReplyFields::text(dic, "excerpt"));
  model->setGetstatus(ReplyFields::text(dic, "getstatus"));
  model->setCode(ReplyFields::text(dic, "code"));
  model->setCard_num(ReplyFields::text(dic, "card_num"));
  model->setRemain_num(ReplyFields::text(dic, "remain_num"));
  model->setPart_num(ReplyFields::text(dic, "part_num"));
  model->setPercentage(ReplyFields::text(dic, "percentage"));
  model->setInstructions(ReplyFields::text(dic, "instructions"));
  return model;
}

namespace {
constexpr double kExcerptWidth = 205;
constexpr double kExcerptFontSize = 12;
// What the claim row holds around the description: name, bar, counts, button and gaps.
constexpr double kClaimRowExtras[] = {47.5, 10, 2, 10, 14.5, 15};
// The copy row holds the name and the code around it.
constexpr double kCopyRowExtras[] = {69.5, 15};

double excerptHeight(const std::string& excerpt) {
  return LabelHeight::getLabelHeightByWidth(kExcerptWidth, excerpt, ui::Font::systemFont(kExcerptFontSize));
}
}  // namespace

// The extras add 99 points, so a description that measures 30 gives 129. A stored 0 means not
// measured yet, so setGetCodeH(0) makes the next call measure again.
double QZSuGiftModel::getCodeH() {
  if (getCodeH_ == 0) {
    double height = excerptHeight(excerpt_);
    for (double extra : kClaimRowExtras) height += extra;
    getCodeH_ = height;
  }
  return getCodeH_;
}

// The extras add 84.5 points, so a description that measures 30 gives 114.5. As with the claim
// row, a stored 0 is measured again.
double QZSuGiftModel::copyH() {
  if (copyH_ == 0) {
    double height = excerptHeight(excerpt_);
    for (double extra : kCopyRowExtras) height += extra;
    copyH_ = height;
  }
  return copyH_;
}
