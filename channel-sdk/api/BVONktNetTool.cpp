/*
 * Sends the plain-JSON channel requests through one FormClient that accepts JSON-like content
 * types and delivers on the main thread. requestWithURLString picks GET or POST, wraps the
 * caller's callbacks so they see only the parsed reply or the error, and logs each failure.
 * PostWithURLString is the POST form with the channel base URL in front.
 */
#include "channel-sdk/api/BVONktNetTool.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"

namespace {

// These content types decide which replies are parsed and passed to success; a reply of any other
// type goes to failure.
net::FormClient::Options clientOptions() {
  net::FormClient::Options options;
  options.acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/html"};
  options.delivery = net::Delivery::Main;
  return options;
}

}  // namespace

BVONktNetTool::BVONktNetTool() : client_(clientOptions()) {}

std::shared_ptr<BVONktNetTool> BVONktNetTool::sharedTool() {
  static foundation::Singleton<BVONktNetTool> holder;
  return holder.get([] { return std::make_shared<BVONktNetTool>(); });
}

void BVONktNetTool::requestWithURLString(const std::string& url, const foundation::Value& parameters, int method,
                                         Success success, Failure failure) {
  // The method is checked first, so an unknown method never builds the wrappers or touches the
  // client.
  if (method != kPost && method != kGet) return;
  // The wrapper drops the net::Response, so callers see only the parsed value; a null
  // std::function is allowed and is skipped.
  auto onSuccess = [success = std::move(success)](const foundation::Value& reply, const net::Response&) {
    if (success) success(reply);
  };
  // method is captured by value only to choose the log format; failure is moved in, so the
  // caller's copy is left empty.
  auto onFailure = [method, failure = std::move(failure)](const std::error_code& error, const net::Response*) {
    if (method == kPost) {
      foundation::log("error = {}", error.message());
    } else {
      foundation::log("{}", error.message());
    }
    if (failure) failure(error);
  };
  if (method == kPost) {
    client_.post(url, parameters, std::move(onSuccess), std::move(onFailure));
  } else {
    client_.get(url, parameters, std::move(onSuccess), std::move(onFailure));
  }
}

void BVONktNetTool::PostWithURLString(const std::string& path, const foundation::Value& parameters, Success success,
                                      Failure failure) {
  // The base URL and path are joined as they stand, so path must carry any separator it needs.
  requestWithURLString(QZApiConstants::baseURL() + path, parameters, kPost, std::move(success),
                       [failure = std::move(failure)](const std::error_code& error) {
                         foundation::log("error = {}", error.message());
                         if (failure) failure(error);
                       });
}
