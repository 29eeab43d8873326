#pragma once
// A web payment to open: the web payment requests fill `url` and `messge` themselves; the
// reply reading below is kept for replies of the same shape.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/core/QZBaseResponse.h"
#include "foundation/Value.h"

class NotifyServer : public QZBaseResponse {
 public:
  const std::string& messge() const { return messge_; }
  void setMessge(std::string messge) { messge_ = std::move(messge); }
  // The payment page to open.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }

  // "b" message, "z" status, "c" page.
  static std::shared_ptr<NotifyServer> responseWithDic(const foundation::Value& dic);

 private:
  std::string messge_;
  std::string url_;
};
