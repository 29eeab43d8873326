#include "net/FormClient.h"

#include <algorithm>

#include "net/FormEncoding.h"
#include "net/JsonBody.h"

namespace net {

FormClient::FormClient() : FormClient(Options{}) {}

FormClient::FormClient(Options options) : options_(std::move(options)) {
  if (!options_.session) options_.session = Session::shared();
}

Request FormClient::makeRequest(std::string method, std::string url) const {
  Request request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.headers = options_.headers;
  request.timeoutInterval = options_.timeoutInterval;
  return request;
}

std::shared_ptr<Task> FormClient::post(const std::string& url, const foundation::Value& fields, JsonSuccess success,
                                       Failure failure) const {
  Request request = makeRequest("POST", url);
  request.body = formEncode(fields);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  return send(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<Task> FormClient::get(const std::string& url, const foundation::Value& fields, JsonSuccess success,
                                      Failure failure) const {
  return send(makeRequest("GET", urlWithQuery(url, fields)), std::move(success), std::move(failure));
}

std::shared_ptr<Task> FormClient::postBody(const std::string& url, std::string body, const std::string& contentType,
                                           RawSuccess success, Failure failure) const {
  Request request = makeRequest("POST", url);
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", contentType);
  return options_.session->dataTask(
      std::move(request),
      [success = std::move(success), failure = std::move(failure)](const Result& result) {
        if (result.error) {
          if (failure) failure(result.error, result.response.status ? &result.response : nullptr);
        } else if (success) {
          success(result.response, result.body);
        }
      },
      options_.delivery);
}

std::error_code FormClient::checkReply(const Response& response) const {
  if (options_.requireSuccessStatus && !response.isSuccessStatus()) return ReplyError::BadStatus;
  const auto& accepted = options_.acceptableContentTypes;
  if (!accepted.empty() && std::find(accepted.begin(), accepted.end(), response.mimeType()) == accepted.end()) {
    return ReplyError::UnacceptableContentType;
  }
  return {};
}

std::shared_ptr<Task> FormClient::send(Request request, JsonSuccess success, Failure failure) const {
  return options_.session->dataTask(
      std::move(request),
      [client = *this, success = std::move(success),
       failure = std::move(failure)](const Result& result) {
        std::error_code error = result.error;
        std::optional<foundation::Value> reply;
        if (!error) error = client.checkReply(result.response);
        if (!error) reply = parseJsonBody(result.body, false, error);
        if (error) {
          if (failure) failure(error, result.response.status ? &result.response : nullptr);
        } else if (success) {
          success(*reply, result.response);
        }
      },
      options_.delivery);
}

}  // namespace net
