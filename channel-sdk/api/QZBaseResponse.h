#pragma once
// The base of the channel server's reply models: the status and the message that most replies
// carry. Each model reads its own keys; which status means success is for the request that
// asked to decide, before it builds the model.
#include <memory>
#include <string>
#include <utility>

#include "foundation/Value.h"

class QZBaseResponse {
 public:
  virtual ~QZBaseResponse() = default;

  // The reply's status.
  const std::string& code() const { return code_; }
  void setCode(std::string code) { code_ = std::move(code); }
  // The reply's message.
  const std::string& mesage() const { return mesage_; }
  void setMesage(std::string mesage) { mesage_ = std::move(mesage); }

  // The base knows no keys of its own: it ignores the reply and answers an empty, plain
  // QZBaseResponse, also when reached through a model's name.
  static std::shared_ptr<QZBaseResponse> responseWithDic(const foundation::Value& dic);

 private:
  std::string code_;
  std::string mesage_;
};
