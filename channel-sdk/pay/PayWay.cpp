/*
 * Turns the pay-way reply into an outer PayWay carrying the reply's status and message. Its data
 * list holds one PayWay for each element, and the inner ways read different keys from the outer
 * one.
 */
#include "channel-sdk/pay/PayWay.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<PayWay> PayWay::wayWithDic(const foundation::Value& dic) {
  auto way = std::make_shared<PayWay>();
  way->setCode(ReplyFields::text(dic, "z"));
  way->setMesage(ReplyFields::text(dic, "b"));
  return way;
}

std::shared_ptr<PayWay> PayWay::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<PayWay>();
  result->setCode(ReplyFields::text(dic, "code"));
  result->setMesage(ReplyFields::text(dic, "msg"));
  std::vector<std::shared_ptr<PayWay>> ways;
  // The pay ways keep the reply's order.
  for (const foundation::Value& element : ReplyFields::list(dic, "data")) {
    ways.push_back(wayWithDic(element));
  }
  result->setData(std::move(ways));
  return result;
}
