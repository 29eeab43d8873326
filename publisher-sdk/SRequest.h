#pragma once
// One publisher API request: a form-encoded GET or POST whose parsed JSON reply, or an error,
// goes to one of two callbacks on the run loop of the thread that started it. It reports at
// most once, and nothing after cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/Value.h"
#include "net/Session.h"

class SError;

class SRequest : public net::ConnectionDelegate, public std::enable_shared_from_this<SRequest> {
 public:
  static constexpr std::uint64_t MethodGet = 0;
  static constexpr std::uint64_t MethodPost = 1;

  using Success = std::function<void(const std::shared_ptr<SRequest>& request, const foundation::Value& reply)>;
  using Failure = std::function<void(const std::shared_ptr<SRequest>& request, const std::shared_ptr<SError>& error)>;

  // init: an empty request with a time-out of 30 seconds.
  SRequest();
  // initWithHttpMethod:URL:params:success:failure: (does not start).
  SRequest(std::uint64_t method, std::string url, foundation::Value params, Success success, Failure failure);
  // Releasing a request drops its callbacks and cancels what runs.
  ~SRequest() override;

  void initWithHttpMethod(std::uint64_t method, std::string url, foundation::Value params, Success success,
                          Failure failure);

  // Builds the HTTP request and starts it on the calling thread's run loop.
  void asyncExecute();
  // Cancels the running exchange, if any; nothing is reported afterwards.
  void cancel();
  // cancel, then drops both callbacks.
  void cancelAndCleanCallback();

  // The form text of params: "key=value" pairs in the map's key order joined by "&", keys as
  // they are, values percent-encoded; "" for an absent or empty map.
  static std::string dic2HttpStr(const foundation::Value& params);
  // Every UTF-8 byte but ASCII letters, digits and "-._~" as "%XX".
  static std::string urlEncoded(std::string_view text);

  // The exchange's events.
  void connectionDidReceiveResponse(net::Task& connection, const net::Response& response) override;
  void connectionDidReceiveData(net::Task& connection, std::string_view data) override;
  void connectionDidFinishLoading(net::Task& connection) override;
  void connectionDidFailWithError(net::Task& connection, const std::error_code& error) override;

  // 0 GET, 1 POST.
  std::uint64_t method() const { return method_; }
  void setMethod(std::uint64_t method) { method_ = method; }
  // The full URL without the query.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  // The parameters as sent.
  const foundation::Value& params() const { return params_; }
  void setParams(foundation::Value params) { params_ = std::move(params); }
  Success success() const;
  void setSuccess(Success success);
  Failure failure() const;
  void setFailure(Failure failure);
  double timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
  // The running exchange; null when idle or cancelled.
  std::shared_ptr<net::Task> connection() const;
  // The reply body collected so far.
  const std::string& receiveData() const { return receiveData_; }

 private:
  void logReply() const;

  std::uint64_t method_ = MethodGet;
  std::string url_;
  foundation::Value params_;
  double timeoutInterval_ = 30.0;
  std::string receiveData_;

  // Callbacks and the exchange may be dropped from another thread (the resend queue).
  mutable std::mutex mutex_;
  Success success_;
  Failure failure_;
  std::shared_ptr<net::Task> connection_;
};
