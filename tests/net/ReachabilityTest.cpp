#include <gtest/gtest.h>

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
  ASSERT_TRUE(testsupport::waitFor([&] { return !reports.empty(); }));
  EXPECT_EQ(reports[0].monitor, monitor.get());
  EXPECT_EQ(reports[0].status, Reachability::ReachableViaNetwork);
  EXPECT_TRUE(reports[0].onMain);
}

TEST_F(ReachabilityTest, InternetMonitorReportsWhatTheDefaultRouteSays) {
  auto monitor = Reachability::forInternetConnection();
  monitor->startNotifier();
  ASSERT_TRUE(testsupport::waitFor([&] { return !reports.empty(); }));
  EXPECT_EQ(reports[0].status, Reachability::statusOf(net::defaultRoute()));
}

TEST_F(ReachabilityTest, ForcedStatusIsReportedEachTimeAndOnlyWhileStarted) {
  auto monitor = Reachability::forHost("127.0.0.1");
  monitor->forceStatus(Reachability::NotReachable);
  monitor->startNotifier();
  monitor->forceStatus(Reachability::NotReachable);
  monitor->forceStatus(Reachability::ReachableViaCellular);
  ASSERT_TRUE(testsupport::waitFor([&] { return reports.size() >= 3; }));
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
