#pragma once
// Watches whether a host, or the internet at large, can be reached, and says so on the main run
// loop: a started monitor reports its first status once it is known and then every change, each
// time posting changedNotification with the monitor as the object. The status follows the
// routing table (netlink change events, and a fresh look every few seconds).
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/RouteTable.h"

namespace net {

class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  enum Status { NotReachable = 0, ReachableViaNetwork = 1, ReachableViaCellular = 2 };

  static constexpr const char* changedNotification = "net.ReachabilityChanged";

  static std::shared_ptr<Reachability> forHost(std::string host);
  static std::shared_ptr<Reachability> forInternetConnection();

  ~Reachability();

  // Starts reporting; answers false when already started.
  bool startNotifier();
  // Stops reporting; a report already on its way is dropped.
  void stopNotifier();
  bool isRunning() const;

  // The last status reported (NotReachable before the first report).
  Status currentStatus() const;
  const std::string& host() const { return host_; }  // "" for the internet monitor

  // Tests: from now on the monitor ignores the routing table and reports status instead: at
  // once (on the main run loop, also when it did not change) when started, else when it starts.
  void forceStatus(Status status);
  // Tests: back to the routing table.
  void clearForcedStatus();

  // The status the routing table gives now (blocking; name resolution included).
  Status evaluate() const;
  static Status statusOf(const RouteStatus& route);

  struct Watcher;

 private:
  explicit Reachability(std::string host, bool internet);
  // The watcher's look at the routing table; answers whether it is news worth a report.
  bool noteEvaluation(Status status);
  void report(Status status, bool forced);

  const std::string host_;
  const bool internet_;
  const std::shared_ptr<Watcher> watcher_;
  mutable std::mutex mutex_;
  bool running_ = false;
  bool reported_ = false;
  bool forced_ = false;
  Status forcedStatus_ = NotReachable;
  std::optional<Status> lastEvaluated_;
  Status status_ = NotReachable;
};

}  // namespace net
