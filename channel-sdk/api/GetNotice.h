#pragma once
// The login notice. Unlike the account replies it carries its status and message under "code"
// and "msg", and the notice itself in the object "data".
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class GetNotice : public QZBaseResponse {
 public:
  // The notice's text.
  const std::string& content() const { return content_; }
  void setContent(std::string content) { content_ = std::move(content); }
  // The server sends null as the content of a notice it has nothing to say in; the login
  // skips such a notice, so the model tells it from a missing or empty text.
  bool contentIsNull() const { return contentIsNull_; }
  void setContentIsNull(bool contentIsNull) { contentIsNull_ = contentIsNull; }
  // "1" for a notice that is shown again although it was seen; a number arrives in decimal.
  const std::string& status() const { return status_; }
  void setStatus(std::string status) { status_ = std::move(status); }
  const std::string& noticeId() const { return noticeId_; }
  void setNoticeId(std::string noticeId) { noticeId_ = std::move(noticeId); }

  // "code" status; from "data": "content", "status", "id"; "msg" message. A "data" that is not
  // an object leaves the notice's fields empty.
  static std::shared_ptr<GetNotice> responseWithDic(const foundation::Value& dic);

 private:
  std::string content_;
  bool contentIsNull_ = false;
  std::string status_;
  std::string noticeId_;
};
