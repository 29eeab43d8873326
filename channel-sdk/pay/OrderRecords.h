#pragma once
// The payment records: the outer object only carries the list, each record is an object of
// the same class.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class OrderRecords : public QZBaseResponse {
 public:
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string orderID) { orderID_ = std::move(orderID); }
  const std::string& amount() const { return amount_; }
  void setAmount(std::string amount) { amount_ = std::move(amount); }
  const std::string& Paytype() const { return Paytype_; }
  void setPaytype(std::string Paytype) { Paytype_ = std::move(Paytype); }
  const std::string& creatSinceTime() const { return creatSinceTime_; }
  void setCreatSinceTime(std::string creatSinceTime) {
    creatSinceTime_ = std::move(creatSinceTime);
  }
  const std::string& creatTime() const { return creatTime_; }
  void setCreatTime(std::string creatTime) { creatTime_ = std::move(creatTime); }
  // One record per element of the reply's "data" list; empty when "data" is no list.
  const std::vector<std::shared_ptr<OrderRecords>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<OrderRecords>> dataArray) {
    dataArray_ = std::move(dataArray);
  }

  // Always a new object; its own fields other than the list stay empty.
  static std::shared_ptr<OrderRecords> responseWithDic(const foundation::Value& dic);

 private:
  // One record: "z" order id, "b" amount, "paytype" pay way, "create_time" and "d" times.
  static std::shared_ptr<OrderRecords> recordWithDic(const foundation::Value& dic);

  std::string orderID_;
  std::string amount_;
  std::string Paytype_;
  std::string creatSinceTime_;
  std::string creatTime_;
  std::vector<std::shared_ptr<OrderRecords>> dataArray_;
};
