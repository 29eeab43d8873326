/*
 * Turns the payment-records reply into an outer OrderRecords whose list holds one OrderRecords for
 * each element of "data". responseWithDic walks the list, and recordWithDic fills each element's
 * fields.
 */
#include "channel-sdk/pay/OrderRecords.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<OrderRecords> OrderRecords::recordWithDic(const foundation::Value& dic) {
  auto record = std::make_shared<OrderRecords>();
  record->setOrderID(ReplyFields::text(dic, "z"));
  record->setAmount(ReplyFields::text(dic, "b"));
  record->setPaytype(ReplyFields::text(dic, "paytype"));
  record->setCreatSinceTime(ReplyFields::text(dic, "create_time"));
  record->setCreatTime(ReplyFields::text(dic, "d"));
  return record;
}

std::shared_ptr<OrderRecords> OrderRecords::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<OrderRecords>();
  std::vector<std::shared_ptr<OrderRecords>> records;
  // Every element gives exactly one record, in the reply's order, so three entries give three
  // records.
  for (const foundation::Value& element : ReplyFields::list(dic, "data")) {
    records.push_back(recordWithDic(element));
  }
  result->setDataArray(std::move(records));
  return result;
}
