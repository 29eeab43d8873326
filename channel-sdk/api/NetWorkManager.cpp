/*
 * Sends the coded channel requests through one FormClient with a ten-second limit and main-thread
 * delivery. POST codes the parameters with DecodeGzipBase64, sends them as a raw body, and decodes
 * the reply the same way. A decoded or undecodable reply goes to success, a reply flagged too
 * large goes to failure, and the client's own errors go to failure unchanged.
 */
#include "channel-sdk/api/NetWorkManager.h"

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "foundation/Singleton.h"

namespace {

net::FormClient::Options clientOptions() {
  net::FormClient::Options options;
  // The class constant, so the header and the client share one time-out.
  options.timeoutInterval = NetWorkManager::kTimeoutInterval;
  options.delivery = net::Delivery::Main;
  return options;
}

}  // namespace

NetWorkManager::NetWorkManager() : client_(clientOptions()) {}

std::shared_ptr<NetWorkManager> NetWorkManager::sharedInstance() {
  static foundation::Singleton<NetWorkManager> holder;
  return holder.get([] { return std::make_shared<NetWorkManager>(); });
}

void NetWorkManager::PostCouponURL(const std::string& path, const foundation::Value& parameters, Success success,
                                   Failure failure) {
  POST(QZApiConstants::baseURL() + path, parameters, std::move(success), std::move(failure));
}

void NetWorkManager::POST(const std::string& url, const foundation::Value& parameters, Success success,
                          Failure failure) {
  // A body that cannot be coded goes out empty; the server's reply then decides.
  std::string body = DecodeGzipBase64::codingJSON(parameters).value_or(std::string());
  client_.postBody(
      url, std::move(body), "text/html",
      [success, failure](const net::Response&, const std::string& reply) {
        bool tooLarge = false;
        // decodingJSON returns nullopt for a body it cannot decode; that nullopt still goes to
        // success.
        auto decoded = DecodeGzipBase64::decodingJSON(reply, &tooLarge);
        if (tooLarge) {
          // A reply flagged too large is reported as bodyTooLargeError and never reaches success.
          if (failure) failure(net::bodyTooLargeError());
        } else if (success) {
          success(decoded);
        }
      },
      [failure](const std::error_code& error, const net::Response*) {
        if (failure) failure(error);
      });
}
