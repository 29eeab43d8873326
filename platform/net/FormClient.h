#pragma once
// A client for form-field APIs that answer JSON: POST with a form-encoded body or GET with the
// fields in the query, and a raw-body POST for APIs with bodies of their own coding. Each
// client instance carries its own rules (time-out, accepted content types, status check,
// delivery thread), so an API client on top of it stays a thin table of its own choices.
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/Value.h"
#include "net/Session.h"

namespace net {

class FormClient {
 public:
  struct Options {
    double timeoutInterval = 60.0;
    // Media types a JSON reply may carry ("application/json", ...); empty accepts any.
    std::vector<std::string> acceptableContentTypes;
    // A JSON reply with a status outside 200-299 fails with ReplyError::BadStatus.
    bool requireSuccessStatus = true;
    Delivery delivery = Delivery::Main;
    Headers headers;
    // nullptr: the process's shared session.
    std::shared_ptr<Session> session;
  };

  // reply is the parsed JSON (an object or an array).
  using JsonSuccess = std::function<void(const foundation::Value& reply, const Response& response)>;
  // The whole exchange: any HTTP status, any body (possibly empty).
  using RawSuccess = std::function<void(const Response& response, const std::string& body)>;
  // response is null when no response arrived (a transport failure before the reply).
  using Failure = std::function<void(const std::error_code& error, const Response* response)>;

  FormClient();
  explicit FormClient(Options options);

  const Options& options() const { return options_; }

  std::shared_ptr<Task> post(const std::string& url, const foundation::Value& fields, JsonSuccess success,
                             Failure failure) const;
  std::shared_ptr<Task> get(const std::string& url, const foundation::Value& fields, JsonSuccess success,
                            Failure failure) const;
  // Sends body as it is with the given Content-Type; only a transport failure reaches failure.
  std::shared_ptr<Task> postBody(const std::string& url, std::string body, const std::string& contentType,
                                 RawSuccess success, Failure failure) const;

 private:
  std::shared_ptr<Task> send(Request request, JsonSuccess success, Failure failure) const;
  Request makeRequest(std::string method, std::string url) const;
  std::error_code checkReply(const Response& response) const;

  Options options_;
};

}  // namespace net
