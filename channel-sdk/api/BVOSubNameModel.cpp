/*
 * Builds a sub-account model from one reply element through its setters. The setter for the
 * signature drops its first UTF-16 character, so the stored sign is never the raw reply text.
 */
#include "channel-sdk/api/BVOSubNameModel.h"

#include <utility>

#include "channel-sdk/api/ReplyFields.h"
#include "foundation/Text.h"
#include "foundation/ValueText.h"

std::shared_ptr<BVOSubNameModel> BVOSubNameModel::initWithDictionary(const foundation::Value& dictionary) {
  auto model = std::make_shared<BVOSubNameModel>();
  // nickname uses text, so a missing key gives an empty name; the other fields use textIfAny and
  // stay nullopt.
  model->setNickname(ReplyFields::text(dictionary, "nickname"));
  model->setUsername(ReplyFields::textIfAny(dictionary, "username"));
  const foundation::Value& sign = foundation::member(dictionary, "sign");
  // Only a text reaches setSign; any other value leaves sign_ at its default nullopt.
  if (sign.is_string()) model->setSign(sign.get<std::string>());
  model->setLogin_time(ReplyFields::textIfAny(dictionary, "login_time"));
  return model;
}

void BVOSubNameModel::setNickname(std::string nickname) { nickname_ = std::move(nickname); }

void BVOSubNameModel::setUsername(std::optional<std::string> username) { username_ = std::move(username); }

void BVOSubNameModel::setSign(const std::optional<std::string>& sign) {
  if (!sign) {
    sign_.reset();
    return;
  }
  // Length and cut are counted in UTF-16 units: "Xabc" has length 4 and gives substring(1, 3),
  // "abc"; an empty text stays empty.
  std::size_t length = foundation::utf16Length(*sign);
  sign_ = length == 0 ? std::string() : foundation::utf16Substring(*sign, 1, length - 1);
}

void BVOSubNameModel::setLogin_time(std::optional<std::string> login_time) { login_time_ = std::move(login_time); }
