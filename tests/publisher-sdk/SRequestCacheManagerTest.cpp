#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <atomic>
#include <thread>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RecordJournal.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "net/Reachability.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SHttpUtils.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "RequestTestSupport.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using net::Reachability;
using sandbox::Reply;

class SRequestCacheManagerTest : public requesttest::RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    // Every resend writes a debug line when it starts, which shows what a pass sent at once.
    SDataCenter::getInstance()->setDebugEnabled(true);
    manager = std::make_shared<SRequestCacheManager>();
    host = Reachability::forHost("127.0.0.1");
    internet = Reachability::forInternetConnection();
    host->forceStatus(Reachability::NotReachable);
    internet->forceStatus(Reachability::NotReachable);
    manager->setHostReachability(host);
    manager->setInternetReachability(internet);
  }

  static void pump() { foundation::RunLoop::main()->runPending(); }

  void startMonitors() {
    host->startNotifier();
    internet->startNotifier();
    pump();
  }

  void report(const std::shared_ptr<Reachability>& monitor, Reachability::Status status) {
    monitor->forceStatus(status);
    pump();
  }

  // A request as the statistics flow sends it: a failure queues the failed request.
  void sendStatistics(const std::string& label, const Value& params = Value::object()) {
    SHttpUtils::requestWithPath(
        label, params,
        [this](const std::shared_ptr<SRequest>& request, const Value&) { succeeded.push_back(request); },
        [this](const std::shared_ptr<SRequest>& request, const std::shared_ptr<SError>&) {
          ++failures;
          manager->addTempRequest(request);
        });
  }

  std::size_t startedRequests() const {
    auto lines = log.lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("KDSDK:Post:"); });
  }

  // The persisted queue as it is on disk.
  static Value stored() { return Value(foundation::RecordJournal::readRecords(journalFile())); }
  static std::filesystem::path journalFile() {
    return foundation::UserDefaults::standard()->file().parent_path() / "SRequestCache.journal";
  }
  // A queue as an earlier version stored it: the whole queue under one defaults key.
  static void store(const Value& records) { foundation::UserDefaults::standard()->setObject("SRequestCache", records); }
  Value record(const std::string& id, const std::string& path, int retries) {
    return {{"reqId", id},
            {"url", server.baseURL() + shortName + "/" + path + "/testkey"},
            {"params", {{"id", id}}},
            {"httpMode", 1},
            {"retryCount", retries}};
  }

  std::shared_ptr<SRequestCacheManager> manager;
  std::shared_ptr<Reachability> host;
  std::shared_ptr<Reachability> internet;
  std::vector<std::shared_ptr<SRequest>> succeeded;
  int failures = 0;
  foundation::LogCapture log;
};

TEST_F(SRequestCacheManagerTest, OfflineFailureIsSentAgainWithTheSameParametersWhenTheNetworkComes) {
  startMonitors();
  EXPECT_FALSE(manager->networkIsConnected());
  server.script("init", Reply::closed());
  sendStatistics("init");
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 1; })) << "the offline request failed";
  ASSERT_EQ(manager->tempRequestCaches().size(), 1u);

  report(internet, Reachability::ReachableViaNetwork);
  EXPECT_TRUE(manager->networkIsConnected());
  ASSERT_TRUE(testsupport::waitFor([&] { return succeeded.size() == 1; })) << "the resend succeeded";
  auto sent = server.requests("init");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].fields, sent[0].fields);  // the same "timestamp" too
  EXPECT_EQ(succeeded[0]->params(), sent[0].fields);
  EXPECT_TRUE(manager->tempRequestCaches().empty());
}

TEST_F(SRequestCacheManagerTest, FailedResendWaitsForTheNextChangeToReachable) {
  startMonitors();
  server.script("role", Reply::closed());
  server.script("role", Reply::closed());
  sendStatistics("role");
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 1; })) << "the offline request failed";

  report(internet, Reachability::ReachableViaNetwork);
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 2; })) << "the resend failed";
  ASSERT_EQ(manager->tempRequestCaches().size(), 1u);  // the failed resend, queued again
  EXPECT_EQ(startedRequests(), 2u);

  report(internet, Reachability::ReachableViaNetwork);  // no change: nothing is sent
  EXPECT_EQ(startedRequests(), 2u);

  report(internet, Reachability::NotReachable);
  EXPECT_FALSE(manager->networkIsConnected());
  report(internet, Reachability::ReachableViaCellular);
  ASSERT_TRUE(testsupport::waitFor([&] { return succeeded.size() == 1; })) << "the second resend succeeded";
  EXPECT_EQ(server.requestCount("role"), 3u);
  EXPECT_TRUE(manager->tempRequestCaches().empty());
}

TEST_F(SRequestCacheManagerTest, ReachableHostSendsBothQueuesOnceAndStops) {
  server.script("init", Reply::closed());
  sendStatistics("init");
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 1; })) << "the offline request failed";
  store(Value::array({record("r1", "idcardadd", 0)}));
  manager->setup();
  EXPECT_EQ(manager->hostReachability(), host);

  host->forceStatus(Reachability::ReachableViaNetwork);
  internet->forceStatus(Reachability::ReachableViaNetwork);
  log.clear();
  startMonitors();
  EXPECT_TRUE(manager->networkIsConnected());
  EXPECT_FALSE(host->isRunning());
  EXPECT_EQ(startedRequests(), 2u);  // the temporary request and the stored record, once each
  ASSERT_TRUE(testsupport::waitFor([&] { return succeeded.size() == 1 && stored().empty(); })) << "the resent request and the stored record were answered";
  EXPECT_EQ(server.requestCount("idcardadd"), 1u);
}

TEST_F(SRequestCacheManagerTest, TemporaryPassSendsOneRequestAtATimeOldestFirst) {
  for (const char* label : {"init", "role", "gamelevelchange"}) {
    server.script(label, Reply::closed());
    sendStatistics(label);
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 3; })) << "the three offline requests failed";
  manager->setNetworkIsConnected(true);
  std::vector<std::string> queued;
  for (const auto& request : manager->tempRequestCaches()) {
    ASSERT_TRUE(request->url().starts_with(server.baseURL())) << request->url();
    auto parts = sandbox::PublisherApiServer::splitPath(request->url().substr(server.baseURL().size() - 1));
    ASSERT_TRUE(parts) << request->url();
    queued.push_back(parts->path);
  }
  log.clear();

  manager->resendAllTempRequest();
  EXPECT_EQ(startedRequests(), 1u);
  ASSERT_TRUE(testsupport::waitFor([&] { return succeeded.size() == 3; })) << "the three resends succeeded";
  auto received = server.requests();
  std::vector<std::string> resent;
  for (std::size_t i = 3; i < received.size(); ++i) resent.push_back(received[i].route);
  EXPECT_EQ(resent, queued);
}

// A pass asked for while one runs (the network dropped and came back) follows it; a request
// whose resend failed and was queued again carries nothing of the pass that sent it.
TEST_F(SRequestCacheManagerTest, APassAskedForWhileOneRunsFollowsItAndSendsNothingTwice) {
  for (const char* label : {"init", "role"}) {
    server.script(label, Reply::closed());
    server.script(label, Reply::closed());
    sendStatistics(label);
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 2; })) << "the two offline requests failed";
  manager->setNetworkIsConnected(true);
  manager->resendAllTempRequest();  // both fail again and are queued again
  ASSERT_TRUE(testsupport::waitFor([&] { return failures == 4; })) << "the first pass failed again";

  server.script("init", Reply::closed());
  manager->resendAllTempRequest();
  manager->resendAllTempRequest();  // while "init" is on its way, to fail once more
  ASSERT_TRUE(testsupport::waitFor([&] { return succeeded.size() == 2; })) << "both requests were resent and answered";
  EXPECT_EQ(failures, 5);
  EXPECT_EQ(server.requestCount("role"), 3u);  // offline, first pass, second pass
  EXPECT_EQ(server.requestCount("init"), 4u);  // offline, first pass, second pass, the pass that followed
  EXPECT_TRUE(manager->tempRequestCaches().empty());
}

// The persisted queue goes once per run, each record after the previous one's reply; a
// reconnection meanwhile starts no second record alongside.
TEST_F(SRequestCacheManagerTest, StoredRecordsGoOneAtATimeWhenTheNetworkDropsAndReturns) {
  server.script("idcardadd", Reply::json({{"errno", 0}}).delayed(0.5));
  server.script("idcardadd", Reply::json({{"errno", 0}}));
  store(Value::array({record("r1", "idcardadd", 0), record("r2", "idcardadd", 0)}));
  manager->setup();
  startMonitors();
  report(internet, Reachability::ReachableViaNetwork);
  report(internet, Reachability::NotReachable);
  report(internet, Reachability::ReachableViaNetwork);
  ASSERT_TRUE(testsupport::waitFor([&] { return stored().empty(); })) << "both stored records were answered";

  std::vector<std::string> steps;
  for (const auto& line : log.lines()) {
    if (line.starts_with("KDSDK:Post:")) steps.push_back("sent");
    if (line.starts_with("KDSDK:response=")) steps.push_back("answered");
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"sent", "answered", "sent", "answered"}));
  report(internet, Reachability::NotReachable);
  report(internet, Reachability::ReachableViaNetwork);
  EXPECT_EQ(server.requestCount("idcardadd"), 2u);
}

// A report being handled on another thread when the manager goes finishes on a manager that is
// still there (the sanitizer builds see any report that reaches a freed one).
TEST_F(SRequestCacheManagerTest, AReportOnAnotherThreadNeverReachesAManagerThatWent) {
  manager.reset();
  std::atomic<bool> done = false;
  std::thread poster([&] {
    while (!done) foundation::NotificationCenter::defaultCenter().post(Reachability::changedNotification, host.get());
  });
  for (int i = 0; i < 500; ++i) {
    auto short_lived = std::make_shared<SRequestCacheManager>();
    short_lived->setHostReachability(host);
  }
  done = true;
  poster.join();
  EXPECT_FALSE(host->isRunning());
}

struct StoredCase {
  const char* name;
  Reply reply;
  int retries;
  Value after;  // the record's stored "retryCount" afterwards; null: removed
};

// Test names in ctest come from this.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class SRequestCacheStoredTest : public SRequestCacheManagerTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(SRequestCacheStoredTest, EachRecordIsSentOnceAndKeptOrDroppedByItsOutcome) {
  server.script("login", GetParam().reply);
  store(Value::array({record("r1", "login", GetParam().retries), record("r2", "init", 0)}));
  manager->reloadRequestCaches();
  manager->setNetworkIsConnected(true);
  log.clear();

  manager->sendCacheRequest();
  // One at a time: the second record waits for the first one's reply.
  auto caches = manager->requestCaches();
  ASSERT_EQ(caches.size(), 2u);
  EXPECT_TRUE(caches[0]->requested());
  EXPECT_FALSE(caches[1]->requested());
  ASSERT_TRUE(testsupport::waitFor([&] {
    auto left = manager->requestCaches();
    return server.requestCount("init") == 1 &&
           std::none_of(left.begin(), left.end(), [](const auto& r) { return r->identifier() == "r2"; });
  })) << "the first record was answered and the second sent and answered";

  if (GetParam().after.is_null()) {
    EXPECT_TRUE(stored().empty());
  } else {
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0]["reqId"], "r1");
    EXPECT_EQ(stored()[0]["retryCount"], GetParam().after);
  }
  manager->sendCacheRequest();  // each record once per run
  EXPECT_EQ(startedRequests(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SRequestCacheStoredTest,
    testing::Values(StoredCase{"Accepted", Reply::json({{"errno", 0}}), 2, Value()},
                    StoredCase{"RefusedStaysUncounted", Reply::json({{"errno", 30001}, {"errmsg", "no"}}), 2, 2},
                    StoredCase{"FailureIsCounted", Reply::closed(), 0, 1},
                    StoredCase{"NotJsonIsAFailure", Reply::text("<html/>", "text/html"), 3, 4},
                    StoredCase{"FifthFailureDrops", Reply::closed(), 4, Value()}),
    testsupport::CaseName());

TEST_F(SRequestCacheManagerTest, LoadingKeepsOnlyRecordsThatCanBeStoredAgain) {
  Value good = record("ok", "login", 3);
  Value noId = record("x", "login", 0);
  noId.erase("reqId");
  Value numericUrl = record("y", "login", 0);
  numericUrl["url"] = 5;
  Value textParams = record("z", "login", 0);
  textParams["params"] = "a=1";
  store(Value::array({noId, good, numericUrl, textParams}));

  manager->reloadRequestCaches();
  auto caches = manager->requestCaches();
  ASSERT_EQ(caches.size(), 1u);
  EXPECT_EQ(caches[0]->identifier(), "ok");
  EXPECT_EQ(caches[0]->retryTimes(), 3u);
  EXPECT_EQ(caches[0]->method(), SRequest::MethodPost);
  EXPECT_FALSE(caches[0]->requested());
  EXPECT_EQ(caches[0]->dictionaryValue(), good);
}

// An earlier version kept the queue under one defaults key: it moves to the journal once. A
// stop between storing it there and removing the key (the key found again, unchanged) moves
// nothing twice; a queue stored there again later (by an earlier version run meanwhile) is
// added after the queue already moved.
TEST_F(SRequestCacheManagerTest, AQueueAnEarlierVersionStoredMovesOnceInItsOrder) {
  auto defaults = foundation::UserDefaults::standard();
  const Value earlier = Value::array({record("r1", "login", 2), record("r2", "init", 0), record("r3", "role", 4)});
  store(earlier);
  manager->reloadRequestCaches();
  EXPECT_FALSE(defaults->hasKey("SRequestCache"));
  EXPECT_EQ(stored(), earlier);

  store(earlier);  // the removal of the key never reached the disk
  auto restarted = std::make_shared<SRequestCacheManager>();
  restarted->reloadRequestCaches();
  EXPECT_FALSE(defaults->hasKey("SRequestCache"));
  EXPECT_EQ(stored(), earlier);
  ASSERT_EQ(restarted->requestCaches().size(), 3u);
  EXPECT_EQ(restarted->requestCaches()[2]->retryTimes(), 4u);

  store(Value::array({record("r4", "login", 0)}));
  restarted->reloadRequestCaches();
  ASSERT_EQ(stored().size(), 4u);
  EXPECT_EQ(stored()[3]["reqId"], "r4");
}

// Each reply changes exactly its own record on disk, and the stored queue is the one in memory.
TEST_F(SRequestCacheManagerTest, DrainingStoresExactlyWhatEachReplyChanged) {
  server.script("login", Reply::json({{"errno", 0}}));
  server.script("init", Reply::json({{"errno", 30001}, {"errmsg", "no"}}));
  server.script("role", Reply::closed());
  server.script("idcardadd", Reply::closed());
  server.script("gamelevelchange", Reply::json({{"errno", 0}}));
  store(Value::array({record("r1", "login", 0), record("r2", "init", 1), record("r3", "role", 0),
                      record("r4", "idcardadd", 4), record("r5", "gamelevelchange", 0)}));
  manager->reloadRequestCaches();
  manager->setNetworkIsConnected(true);
  manager->sendCacheRequest();

  const Value expected = Value::array({record("r2", "init", 1), record("r3", "role", 1)});
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount("gamelevelchange") == 1 && stored() == expected; })) << "the stored queue drained to what the replies left";
  Value inMemory = Value::array();
  for (const auto& cache : manager->requestCaches()) inMemory.push_back(cache->dictionaryValue());
  EXPECT_EQ(inMemory, expected);
}

TEST_F(SRequestCacheManagerTest, StoredRecordsAreAddedReplacedAndRemovedByIdentifier) {
  auto request = std::make_shared<SRequest>(SRequest::MethodGet, "http://first/", Value{{"a", "1"}}, nullptr, nullptr);
  manager->addRequestCache(SRequestCache::requestWithIdentifier("a", request));
  manager->addRequestCache(SRequestCache::requestWithIdentifier("b", request));
  request->setUrl("http://second/");
  manager->addRequestCache(SRequestCache::requestWithIdentifier("a", request));
  manager->addRequestCache(nullptr);

  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored()[0]["reqId"], "b");
  EXPECT_EQ(stored()[1], (Value{{"reqId", "a"}, {"url", "http://second/"}, {"params", {{"a", "1"}}},
                                {"httpMode", 0}, {"retryCount", 0}}));
  ASSERT_EQ(manager->requestCaches().size(), 2u);
  EXPECT_TRUE(manager->requestCaches()[1]->requested());

  manager->removeRequestCacheByIdentifier(std::nullopt);
  manager->removeRequestCacheByIdentifier("a");
  ASSERT_EQ(manager->requestCaches().size(), 1u);
  manager->removeRequestCache(manager->requestCaches()[0]);
  EXPECT_TRUE(stored().empty());

  manager->addRequestCache(SRequestCache::requestWithIdentifier("c", request));
  manager->clear();
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(manager->requestCaches().size(), 1u);
}

// A record the stored queue has no room for is not queued (it would be gone after a restart),
// and the record of the same identifier that it was to replace stays, in memory and on disk.
TEST_F(SRequestCacheManagerTest, ARecordTheStoredQueueHasNoRoomForIsNotQueued) {
  auto request = std::make_shared<SRequest>(SRequest::MethodGet, "http://first/", Value{{"a", std::string(1 << 20, 'x')}},
                                            nullptr, nullptr);
  std::shared_ptr<SRequestCache> refused;
  // Bounded, so that a queue that never refuses cannot fill the disk.
  for (int n = 0; n < 80 && !refused; ++n) {
    auto record = SRequestCache::requestWithIdentifier("r" + std::to_string(n), request);
    manager->addRequestCache(record);
    const auto caches = manager->requestCaches();
    if (caches.empty() || caches.back() != record) refused = record;
  }
  ASSERT_TRUE(refused) << "every record was queued";
  EXPECT_FALSE(refused->requested());
  EXPECT_TRUE(log.contains("the record " + refused->identifier() + " cannot be stored; it is not queued"));
  const auto queued = manager->requestCaches();
  ASSERT_FALSE(queued.empty()) << "the first record was queued";
  const auto first = queued.front();

  request->setParams(Value{{"a", std::string(2 << 20, 'y')}});
  manager->addRequestCache(SRequestCache::requestWithIdentifier(first->identifier(), request));
  EXPECT_EQ(manager->requestCaches(), queued);

  // Compared by identifier and size: a failure prints these.
  auto summary = [](const Value& list) {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& r : list) out.emplace_back(r.value("reqId", ""), r.dump().size());
    return out;
  };
  Value inMemory = Value::array();
  for (const auto& cache : queued) inMemory.push_back(cache->dictionaryValue());
  EXPECT_EQ(summary(stored()), summary(inMemory));
  auto restarted = std::make_shared<SRequestCacheManager>();
  restarted->reloadRequestCaches();
  EXPECT_EQ(restarted->requestCaches().size(), queued.size());

  // A record not sent yet that goes back in its place is still the next one sent.
  restarted->addRequestCache(SRequestCache::requestWithIdentifier(first->identifier(), request));
  const auto loaded = restarted->requestCaches();
  ASSERT_FALSE(loaded.empty());
  ASSERT_EQ(loaded.front()->identifier(), first->identifier());
  ASSERT_FALSE(loaded.front()->requested());
  restarted->sendCacheRequest();
  EXPECT_TRUE(loaded.front()->requested());
}

// However the queue was filled (loaded from the stored queue, set whole, changed since), a
// record added under an identifier it holds replaces that record.
TEST_F(SRequestCacheManagerTest, AnAddedRecordReplacesTheOneWithItsIdentifierHoweverTheQueueWasFilled) {
  auto request = std::make_shared<SRequest>(SRequest::MethodGet, "http://first/", Value::object(), nullptr, nullptr);
  auto make = [&](const std::string& id) { return SRequestCache::requestWithIdentifier(id, request); };
  auto identifiers = [&] {
    std::vector<std::string> ids;
    for (const auto& cache : manager->requestCaches()) ids.push_back(cache->identifier());
    return ids;
  };
  store(Value::array({record("r1", "login", 0), record("r2", "init", 0)}));
  manager->reloadRequestCaches();
  manager->addRequestCache(make("r1"));
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"r2", "r1"}));

  manager->setRequestCaches({make("s1"), make("s2"), make("s3")});
  manager->removeRequestCacheByIdentifier("s1");
  manager->addRequestCache(make("s2"));
  manager->addRequestCache(make("s1"));
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"s3", "s2", "s1"}));
  EXPECT_EQ(stored().size(), 3u);
}

TEST_F(SRequestCacheManagerTest, RequeuedRequestMovesToTheEndWithoutCallbacks) {
  auto make = [] {
    return std::make_shared<SRequest>(SRequest::MethodPost, "http://x/", Value::object(),
                                      [](const auto&, const auto&) {}, nullptr);
  };
  auto first = make();
  auto second = make();
  manager->addTempRequest(first);
  manager->addTempRequest(second);
  manager->addTempRequest(nullptr);
  manager->addTempRequest(first);
  EXPECT_EQ(manager->tempRequestCaches(), (std::vector<std::shared_ptr<SRequest>>{second, first}));
  EXPECT_FALSE(first->success());

  manager->removeTempRequest(second);
  EXPECT_FALSE(second->success());
  EXPECT_EQ(manager->tempRequestCaches(), std::vector<std::shared_ptr<SRequest>>{first});
}

TEST_F(SRequestCacheManagerTest, TemporaryQueueTakesRequestsFromTwoThreadsAtOnce) {
  constexpr int kEach = 200;
  auto fill = [&] {
    for (int i = 0; i < kEach; ++i) {
      manager->addTempRequest(std::make_shared<SRequest>());
      if (i % 10 == 0) manager->removeTempRequest(std::make_shared<SRequest>());
    }
  };
  foundation::RunLoopThread script("script");
  script.loop()->post(fill);
  fill();
  script.sync([] {});
  EXPECT_EQ(manager->tempRequestCaches().size(), 2u * kEach);
}

}  // namespace
