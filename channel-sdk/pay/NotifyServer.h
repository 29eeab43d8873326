#pragma once
// A web payment to open. The web payment requests fill `url` and `messge` from their replies
// themselves; responseWithDic reads a reply that carries them under one-letter keys.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class NotifyServer : public QZBaseResponse {
 public:
  // The server's message; the web payments fill this one, not the inherited `mesage`.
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
