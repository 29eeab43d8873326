#pragma once
// A channel API client whose requests are coded like NetWorkManager's but whose replies are only
// gzip-compressed JSON. Each load gathers its whole body and decodes it once at its end, so
// success is called once per load (with nothing when the body does not decode); a transport
// failure is logged and goes to failure. Events arrive on the run loop of the thread that
// started the request (the main thread, where requests start).
//
// Every request keeps the callbacks it was started with, so two requests in flight each answer
// their own caller; successBlock/failureBlock hold the pair of the latest request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/Value.h"
#include "net/Session.h"

class BVONetTool : public net::ConnectionDelegate, public std::enable_shared_from_this<BVONetTool> {
 public:
  using Success = std::function<void(const std::optional<foundation::Value>& reply)>;
  using Failure = std::function<void(const std::error_code& error)>;

  static constexpr double kTimeoutInterval = 10.0;

  static std::shared_ptr<BVONetTool> sharedInstance();
  static void distroyInstance();

  void POST(const std::string& url, const foundation::Value& parameters, Success success, Failure failure);

  void connectionDidReceiveResponse(net::Task& task, const net::Response& response) override;
  void connectionDidReceiveData(net::Task& task, std::string_view data) override;
  void connectionDidFinishLoading(net::Task& task) override;
  void connectionDidFailWithError(net::Task& task, const std::error_code& error) override;

  Success successBlock() const;
  void setSuccessBlock(Success block);
  Failure failureBlock() const;
  void setFailureBlock(Failure block);

 private:
  struct Connection {
    std::string body;
    Success success;
    Failure failure;
  };
  // Ends a connection: its record leaves the table.
  std::optional<Connection> takeConnection(std::uint64_t identifier);

  mutable std::mutex mutex_;
  Success successBlock_;
  Failure failureBlock_;
  std::map<std::uint64_t, Connection> connections_;
};
