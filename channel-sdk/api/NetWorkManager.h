#pragma once
// The shared client of the channel API: one POST per call, body and reply in the coded form of
// DecodeGzipBase64, Content-Type "text/html", 10 seconds at most. Any completed exchange (any
// HTTP status, any content type, an empty body too) hands its decoded body, or nothing when it
// does not decode, to success; only a transport failure (no connection, time-out, a reply cut
// short) reaches failure. Both run on the main thread, whichever thread started the request.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/Value.h"
#include "net/FormClient.h"

class NetWorkManager {
 public:
  using Success = std::function<void(const std::optional<foundation::Value>& reply)>;
  using Failure = std::function<void(const std::error_code& error)>;

  static constexpr double kTimeoutInterval = 10.0;

  static std::shared_ptr<NetWorkManager> sharedInstance();

  // POST to the channel API base followed by path.
  void PostCouponURL(const std::string& path, const foundation::Value& parameters, Success success,
                     Failure failure);
  // POST to a full URL.
  void POST(const std::string& url, const foundation::Value& parameters, Success success, Failure failure);

  NetWorkManager();

 private:
  net::FormClient client_;
};
