#include "net/Reachability.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

namespace net {

// One background thread looks at the routing table for every started monitor: at start, when
// netlink announces a change of links, addresses or routes, and every few seconds (name
// resolution can change without any of those).
struct Reachability::Watcher {
  static constexpr int kRecheckMilliseconds = 5000;

  // Never destroyed, like the process's other long-lived threads. The thread holds the monitors
  // it is looking at, so the last reference to a monitor, and with it to a watcher that ended
  // with the monitors, could go on the watcher's own thread, which cannot join itself (while
  // the process exits, its holders go in any order).
  static std::shared_ptr<Watcher> shared() {
    static auto* watcher = new std::shared_ptr<Watcher>(new Watcher);
    return *watcher;
  }

  void add(const std::shared_ptr<Reachability>& monitor) {
    {
      std::lock_guard lock(mutex);
      bool known = std::any_of(monitors.begin(), monitors.end(),
                               [&](const Entry& entry) { return entry.key == monitor.get(); });
      if (!known) monitors.push_back({monitor.get(), monitor});
      if (!thread.joinable()) startThread();
    }
    wake();
  }

  void remove(const Reachability* monitor) {
    std::lock_guard lock(mutex);
    std::erase_if(monitors, [monitor](const Entry& entry) { return entry.key == monitor || entry.monitor.expired(); });
  }

  void wake() {
    if (eventFd < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(eventFd, &one, sizeof(one));
  }

 private:
  Watcher() {
    eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    netlinkFd = openNetlink();
  }

  static int openNetlink() {
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  void startThread() {
    thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "reachability");
      run();
    });
  }

  static void drain(int fd) {
    if (fd < 0) return;
    char buffer[8192];
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
  }

  void run() {
    for (;;) {
      std::vector<std::shared_ptr<Reachability>> watched;
      {
        std::lock_guard lock(mutex);
        for (const auto& entry : monitors) {
          if (auto monitor = entry.monitor.lock()) watched.push_back(std::move(monitor));
        }
      }
      for (const auto& monitor : watched) {
        if (!monitor->isRunning()) continue;
        Status status = monitor->evaluate();
        if (!monitor->noteEvaluation(status)) continue;  // nothing new to say
        std::weak_ptr<Reachability> weak = monitor;
        foundation::RunLoop::main()->post([weak, status] {
          if (auto alive = weak.lock()) alive->report(status, false);
        });
      }
      watched.clear();

      pollfd fds[2] = {{eventFd, POLLIN, 0}, {netlinkFd, POLLIN, 0}};
      poll(fds, netlinkFd >= 0 ? 2 : 1, kRecheckMilliseconds);
      drain(eventFd);
      drain(netlinkFd);
    }
  }

  // Entries are told apart by their address, never by locking them under the mutex: a
  // reference taken there can turn out to be the last one (the watcher's thread lets go of its
  // own at any time), and the monitor's destructor would then take the mutex again. A monitor
  // takes itself out in its destructor, so an address is never that of a dead monitor.
  struct Entry {
    const Reachability* key;
    std::weak_ptr<Reachability> monitor;
  };
  std::mutex mutex;
  std::vector<Entry> monitors;
  int eventFd = -1;
  int netlinkFd = -1;
  std::thread thread;
};

Reachability::Reachability(std::string host, bool internet)
    : host_(std::move(host)), internet_(internet), watcher_(Watcher::shared()) {}

Reachability::~Reachability() { watcher_->remove(this); }

std::shared_ptr<Reachability> Reachability::forHost(std::string host) {
  return std::shared_ptr<Reachability>(new Reachability(std::move(host), false));
}

std::shared_ptr<Reachability> Reachability::forInternetConnection() {
  return std::shared_ptr<Reachability>(new Reachability("", true));
}

bool Reachability::startNotifier() {
  bool forced;
  Status forcedStatus;
  {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    running_ = true;
    reported_ = false;
    lastEvaluated_.reset();
    forced = forced_;
    forcedStatus = forcedStatus_;
  }
  if (forced) {
    std::weak_ptr<Reachability> weak = weak_from_this();
    foundation::RunLoop::main()->post([weak, forcedStatus] {
      if (auto self = weak.lock()) self->report(forcedStatus, true);
    });
  } else {
    watcher_->add(shared_from_this());
  }
  return true;
}

void Reachability::stopNotifier() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  watcher_->remove(this);
}

bool Reachability::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

Reachability::Status Reachability::currentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void Reachability::forceStatus(Status status) {
  {
    std::lock_guard lock(mutex_);
    forced_ = true;
    forcedStatus_ = status;
    if (!running_) return;
  }
  std::weak_ptr<Reachability> weak = weak_from_this();
  foundation::RunLoop::main()->post([weak, status] {
    if (auto self = weak.lock()) self->report(status, true);
  });
}

bool Reachability::noteEvaluation(Status status) {
  std::lock_guard lock(mutex_);
  if (forced_ || lastEvaluated_ == status) return false;
  lastEvaluated_ = status;
  return true;
}

void Reachability::clearForcedStatus() {
  bool running;
  {
    std::lock_guard lock(mutex_);
    forced_ = false;
    lastEvaluated_.reset();
    running = running_;
  }
  if (running) watcher_->add(shared_from_this());
}

Reachability::Status Reachability::statusOf(const RouteStatus& route) {
  if (!route.reachable) return NotReachable;
  return route.cellular ? ReachableViaCellular : ReachableViaNetwork;
}

Reachability::Status Reachability::evaluate() const {
  return statusOf(internet_ ? defaultRoute() : routeToHost(host_));
}

void Reachability::report(Status status, bool forced) {
  {
    std::lock_guard lock(mutex_);
    if (!running_ || forced != forced_) return;
    if (!forced && reported_ && status == status_) return;
    status_ = status;
    reported_ = true;
  }
  foundation::NotificationCenter::defaultCenter().post(changedNotification, this);
}

}  // namespace net
