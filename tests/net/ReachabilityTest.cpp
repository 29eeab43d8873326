#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "net/Reachability.h"
#include "support/TestSupport.h"

namespace {

using net::Reachability;

// The reports of the monitors, as the notification centre delivers them.
class ReachabilityTest : public testing::Test {
 protected:
  void SetUp() override {
    token = foundation::NotificationCenter::defaultCenter().addObserver(
        Reachability::changedNotification, nullptr, [this](const foundation::Notification& note) {
          const auto* monitor = static_cast<const Reachability*>(note.object);
          reports.push_back({monitor, monitor->currentStatus(), foundation::RunLoop::isMainThread()});
        });
  }
  void TearDown() override { foundation::NotificationCenter::defaultCenter().removeObserver(token); }

  struct Report {
    const Reachability* monitor;
    Reachability::Status status;
    bool onMain;
  };
  std::vector<Report> reports;
  foundation::NotificationCenter::Token token = 0;
};

TEST_F(ReachabilityTest, StatusFollowsTheRoute) {
  EXPECT_EQ(Reachability::statusOf({true, false, "", false}), Reachability::NotReachable);
  EXPECT_EQ(Reachability::statusOf({true, true, "eth0", false}), Reachability::ReachableViaNetwork);
  EXPECT_EQ(Reachability::statusOf({true, true, "wwan0", true}), Reachability::ReachableViaCellular);
}

TEST_F(ReachabilityTest, StartedHostMonitorReportsItsFirstStatusOnTheMainThread) {
  auto monitor = Reachability::forHost("127.0.0.1");
  EXPECT_TRUE(monitor->startNotifier());
  EXPECT_FALSE(monitor->startNotifier());
  ASSERT_TRUE(testsupport::waitFor([&] { return !reports.empty(); })) << "the monitor reported its first status";
  EXPECT_EQ(reports[0].monitor, monitor.get());
  EXPECT_EQ(reports[0].status, Reachability::ReachableViaNetwork);
  EXPECT_TRUE(reports[0].onMain);
}

TEST_F(ReachabilityTest, InternetMonitorReportsWhatTheDefaultRouteSays) {
  auto monitor = Reachability::forInternetConnection();
  monitor->startNotifier();
  ASSERT_TRUE(testsupport::waitFor([&] { return !reports.empty(); })) << "the monitor reported its first status";
  EXPECT_EQ(reports[0].status, Reachability::statusOf(net::defaultRoute()));
}

TEST_F(ReachabilityTest, ForcedStatusIsReportedEachTimeAndOnlyWhileStarted) {
  auto monitor = Reachability::forHost("127.0.0.1");
  monitor->forceStatus(Reachability::NotReachable);
  monitor->startNotifier();
  monitor->forceStatus(Reachability::NotReachable);
  monitor->forceStatus(Reachability::ReachableViaCellular);
  ASSERT_TRUE(testsupport::waitFor([&] { return reports.size() >= 3; }))
      << "the three forced statuses were reported: " << reports.size();
  foundation::RunLoop::main()->runPending();
  std::vector<Reachability::Status> statuses;
  for (const auto& report : reports) statuses.push_back(report.status);
  EXPECT_EQ(statuses, (std::vector<Reachability::Status>{Reachability::NotReachable, Reachability::NotReachable,
                                                          Reachability::ReachableViaCellular}));

  monitor->stopNotifier();
  reports.clear();
  monitor->forceStatus(Reachability::NotReachable);
  foundation::RunLoop::main()->runPending();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(monitor->currentStatus(), Reachability::ReachableViaCellular);
}

}  // namespace

namespace {

// Monitors that the process lets go of only while it exits, after the watcher's own holder went
// (made before the watcher, so gone after it), while the watcher's thread may be looking at them
// and so hold the last references. The rest of the exit takes a while, as a real program's does.
void exitWhileTheWatcherLooksAtMonitors() {
  struct RestOfTheExit {
    ~RestOfTheExit() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }
  };
  static RestOfTheExit rest;
  static std::vector<std::shared_ptr<Reachability>> monitors;
  for (int i = 0; i < 2000; ++i) {
    monitors.push_back(Reachability::forHost("localhost"));
    monitors.back()->startNotifier();
  }
  std::exit(0);
}

TEST(ReachabilityExitTest, TheProcessEndsCleanlyWhileTheWatcherIsBusy) {
  // A fresh process, so that no monitor was made in it before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int run = 0; run < 5; ++run) EXPECT_EXIT(exitWhileTheWatcherLooksAtMonitors(), testing::ExitedWithCode(0), "");
}

}  // namespace
