#pragma once
// The customer-service contacts; all of them sit in the reply's "data" object, and the status
// stays empty.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class HelpQQAndTel : public QZBaseResponse {
 public:
  const std::string& QQ() const { return QQ_; }
  void setQQ(std::string QQ) { QQ_ = std::move(QQ); }
  const std::string& TEL() const { return TEL_; }
  void setTEL(std::string TEL) { TEL_ = std::move(TEL); }
  const std::string& ttbRate() const { return ttbRate_; }
  void setTtbRate(std::string ttbRate) { ttbRate_ = std::move(ttbRate); }
  const std::string& libaoShow() const { return libaoShow_; }
  void setLibaoShow(std::string libaoShow) { libaoShow_ = std::move(libaoShow); }

  // From "data": "b" QQ, "z" telephone, "d" message, "c" coin rate, "e" gift display.
  static std::shared_ptr<HelpQQAndTel> responseWithDic(const foundation::Value& dic);

 private:
  std::string QQ_;
  std::string TEL_;
  std::string ttbRate_;
  std::string libaoShow_;
};
