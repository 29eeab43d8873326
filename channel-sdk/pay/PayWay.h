#pragma once
// A list of pay ways: the outer object carries the status and message under "code" and
// "msg", each pay way is an object of the same class.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class PayWay : public QZBaseResponse {
 public:
  // One pay way per element of the reply's "data" list; empty when "data" is no list.
  const std::vector<std::shared_ptr<PayWay>>& data() const { return data_; }
  void setData(std::vector<std::shared_ptr<PayWay>> data) { data_ = std::move(data); }

  // "code" status, "msg" message, "data" the pay ways.
  static std::shared_ptr<PayWay> responseWithDic(const foundation::Value& dic);

 private:
  // One pay way: "z" status, "b" message.
  static std::shared_ptr<PayWay> wayWithDic(const foundation::Value& dic);

  std::vector<std::shared_ptr<PayWay>> data_;
};
