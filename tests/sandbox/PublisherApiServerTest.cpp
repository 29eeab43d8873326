#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "net/FormClient.h"
#include "sandbox/PublisherApiServer.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using sandbox::PublisherApiServer;
using sandbox::Reply;

struct PathCase {
  const char* path;
  std::optional<PublisherApiServer::ApiPath> parts;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class SplitPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SplitPathTest, ReadsShortNamePathAndPlatformKey) {
  auto parts = PublisherApiServer::splitPath(GetParam().path);
  ASSERT_EQ(parts.has_value(), GetParam().parts.has_value());
  if (!parts) return;
  EXPECT_EQ(parts->shortName, GetParam().parts->shortName);
  EXPECT_EQ(parts->path, GetParam().parts->path);
  EXPECT_EQ(parts->platformKey, GetParam().parts->platformKey);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPathTest,
                         testing::Values(PathCase{"/orvantakpw/login/key", PublisherApiServer::ApiPath{"orvantakpw", "login", "key"}},
                                         PathCase{"/g/pay/notify/key", PublisherApiServer::ApiPath{"g", "pay/notify", "key"}},
                                         PathCase{"/g/login/", PublisherApiServer::ApiPath{"g", "login", ""}},
                                         PathCase{"/g/key", std::nullopt}, PathCase{"/", std::nullopt},
                                         PathCase{"", std::nullopt}), testsupport::CaseName());

class PublisherApiServerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // POSTs fields to a path of the API; the reply's HTTP status and body.
  std::pair<long, Value> post(const std::string& path, const Value& fields) {
    net::FormClient::Options options;
    options.requireSuccessStatus = false;
    net::FormClient client(options);
    std::optional<std::pair<long, Value>> result;
    client.post(
        server.baseURL() + "orvantakpw/" + path + "/key", fields,
        [&](const Value& reply, const net::Response& response) { result = {response.status, reply}; },
        [&](const std::error_code& error, const net::Response*) { result = {-1, error.message()}; });
    EXPECT_TRUE(testsupport::waitFor([&] { return result.has_value(); }));
    return result.value_or(std::pair<long, Value>{-1, Value()});
  }

  PublisherApiServer server;
};

TEST_F(PublisherApiServerTest, LoginAnswersWithTheUserOfTheAccount) {
  auto [status, reply] = post("login", {{"username", "bob"}, {"sign", "s"}, {"logintime", "1"}});
  EXPECT_EQ(status, 200);
  EXPECT_EQ(reply["errno"], 0);
  EXPECT_EQ(reply["data"]["uid"], "u-bob");
  EXPECT_EQ(reply["data"]["puid"], "bob");
  EXPECT_EQ(reply["data"]["token"].get<std::string>().size(), 32u);

  EXPECT_EQ(post("login", {{"username", "bob"}}).second["errno"], 30001);
  // An empty sign proves no more than a missing one.
  EXPECT_EQ(post("login", {{"username", "bob"}, {"sign", ""}, {"logintime", "1"}}).second["errno"], 30001);
  auto received = server.requests("login");
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].path, "/orvantakpw/login/key");
  EXPECT_EQ(received[0].field("logintime"), "1");
}

TEST_F(PublisherApiServerTest, OrdersGetNumbersOfTheirOwn) {
  Value first = post("order", {{"psid", "3"}}).second;
  Value second = post("order", {{"psid", "4"}}).second;
  EXPECT_EQ(first["errno"], 0);
  EXPECT_EQ(first["data"]["sid"], "3");
  EXPECT_NE(first["data"]["orderno"], second["data"]["orderno"]);
}

TEST_F(PublisherApiServerTest, StatisticsAndRealNameUploadAreAcceptedUnknownPathsAreNot) {
  for (const auto& label : PublisherApiServer::statisticsLabels()) EXPECT_EQ(post(label, {}).second["errno"], 0) << label;
  EXPECT_EQ(post("idcardadd", {{"uid", "u"}}).second["errno"], 0);
  auto [status, reply] = post("nosuch", {});
  EXPECT_EQ(status, 404);
  EXPECT_EQ(reply["errno"], 404);
}

TEST_F(PublisherApiServerTest, ScriptedRepliesComeFirstInOrderThenTheDefaultThenTheCannedOne) {
  server.script("init", Reply::json({{"errno", 1}}));
  server.script("init", Reply::json({{"errno", 2}}));
  EXPECT_EQ(post("init", {}).second["errno"], 1);
  EXPECT_EQ(post("init", {}).second["errno"], 2);
  EXPECT_EQ(post("init", {}).second["errno"], 0);
  server.setDefaultReply("init", Reply::json({{"errno", 9}}, 503));
  EXPECT_EQ(post("init", {}), (std::pair<long, Value>{503, {{"errno", 9}}}));
  server.clearScripts();
  EXPECT_EQ(post("init", {}).second["errno"], 0);
  EXPECT_EQ(server.requestCount("init"), 5u);
  server.clearRequests();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PublisherApiServerTest, StoppingCutsAPendingDelayShort) {
  server.script("init", Reply::json({{"errno", 0}}).delayed(300));
  std::optional<std::error_code> failed;
  net::FormClient().post(server.baseURL() + "orvantakpw/init/key", Value::object(), nullptr,
                         [&](const std::error_code& error, const net::Response*) { failed = error; });
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount() == 1; }));
  server.stop();
  ASSERT_TRUE(testsupport::waitFor([&] { return failed.has_value(); }));
  EXPECT_TRUE(net::isTransportError(*failed));
}

}  // namespace
