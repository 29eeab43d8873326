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
  // The expected split, or nullopt when the path must be refused.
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

// Segments between the short name and the last one join into path ("pay/notify"). A trailing slash
// gives an empty key. Fewer than three segments, a bare slash or an empty string is refused.
INSTANTIATE_TEST_SUITE_P(Cases, SplitPathTest,
                         testing::Values(PathCase{"/orvantakpw/login/key", PublisherApiServer::ApiPath{"orvantakpw", "login", "key"}},
                                         PathCase{"/g/pay/notify/key", PublisherApiServer::ApiPath{"g", "pay/notify", "key"}},
                                         PathCase{"/g/login/", PublisherApiServer::ApiPath{"g", "login", ""}},
                                         PathCase{"/g/key", std::nullopt}, PathCase{"/", std::nullopt},
                                         PathCase{"", std::nullopt}), testsupport::CaseName());

class PublisherApiServerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // The reply's HTTP status and body, or -1 and the failure's message.
  struct Answer {
    long status = -1;
    Value reply;
  };

  // POSTs fields to a path of the API and waits for the answer, which goes to out; fails when
  // none comes: ASSERT_TRUE(post(path, fields, answer)).
  testing::AssertionResult post(const std::string& path, const Value& fields, Answer& out) {
    net::FormClient::Options options;
    // Non-success statuses still reach the success callback with their code, which the 404 and 503
    // checks below rely on.
    options.requireSuccessStatus = false;
    net::FormClient client(options);
    // Shared with the callbacks, which may still come after a failed wait has returned.
    auto result = std::make_shared<std::optional<Answer>>();
    client.post(
        server.baseURL() + "orvantakpw/" + path + "/key", fields,
        [result](const Value& reply, const net::Response& response) { *result = Answer{response.status, reply}; },
        [result](const std::error_code& error, const net::Response*) { *result = Answer{-1, error.message()}; });
    if (!testsupport::waitFor([&] { return result->has_value(); }))
      return testing::AssertionFailure() << "no answer to the post to " << path << " within 10 s";
    out = **result;
    return testing::AssertionSuccess();
  }

  PublisherApiServer server;
};

TEST_F(PublisherApiServerTest, LoginAnswersWithTheUserOfTheAccount) {
  Answer login;
  ASSERT_TRUE(post("login", {{"username", "bob"}, {"sign", "s"}, {"logintime", "1"}}, login));
  EXPECT_EQ(login.status, 200);
  EXPECT_EQ(login.reply["errno"], 0);
  // uid is "u-" followed by the username, puid is the username itself, and the token is 32
  // characters long.
  EXPECT_EQ(login.reply["data"]["uid"], "u-bob");
  EXPECT_EQ(login.reply["data"]["puid"], "bob");
  ASSERT_TRUE(login.reply["data"]["token"].is_string());
  EXPECT_EQ(login.reply["data"]["token"].get<std::string>().size(), 32u);

  Answer withoutSign;
  ASSERT_TRUE(post("login", {{"username", "bob"}}, withoutSign));
  EXPECT_EQ(withoutSign.reply["errno"], 30001);
  // An empty sign proves no more than a missing one.
  Answer emptySign;
  ASSERT_TRUE(post("login", {{"username", "bob"}, {"sign", ""}, {"logintime", "1"}}, emptySign));
  EXPECT_EQ(emptySign.reply["errno"], 30001);
  // All three logins are recorded, the refused ones included, each with its full request path.
  auto received = server.requests("login");
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].path, "/orvantakpw/login/key");
  EXPECT_EQ(received[0].field("logintime"), "1");
}

TEST_F(PublisherApiServerTest, OrdersGetNumbersOfTheirOwn) {
  Answer first, second;
  ASSERT_TRUE(post("order", {{"psid", "3"}}, first));
  ASSERT_TRUE(post("order", {{"psid", "4"}}, second));
  EXPECT_EQ(first.reply["errno"], 0);
  // sid echoes the posted psid, while each order gets an orderno of its own.
  EXPECT_EQ(first.reply["data"]["sid"], "3");
  EXPECT_NE(first.reply["data"]["orderno"], second.reply["data"]["orderno"]);
}

TEST_F(PublisherApiServerTest, StatisticsAndRealNameUploadAreAcceptedUnknownPathsAreNot) {
  Answer answer;
  for (const auto& label : PublisherApiServer::statisticsLabels()) {
    // Each statistics label answers errno 0, even when no fields are posted.
    ASSERT_TRUE(post(label, {}, answer));
    EXPECT_EQ(answer.reply["errno"], 0) << label;
  }
  ASSERT_TRUE(post("idcardadd", {{"uid", "u"}}, answer));
  EXPECT_EQ(answer.reply["errno"], 0);
  ASSERT_TRUE(post("nosuch", {}, answer));
  // An unknown path answers 404 both as the HTTP status and as errno.
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.reply["errno"], 404);
}

TEST_F(PublisherApiServerTest, ScriptedRepliesComeFirstInOrderThenTheDefaultThenTheCannedOne) {
  // Two scripted replies queue up and are each used once, in order, before the canned errno 0
  // comes back.
  server.script("init", Reply::json({{"errno", 1}}));
  server.script("init", Reply::json({{"errno", 2}}));
  Answer answer;
  for (int errorNumber : {1, 2, 0}) {
    ASSERT_TRUE(post("init", {}, answer));
    EXPECT_EQ(answer.reply["errno"], errorNumber);
  }
  // A default reply, here with status 503, takes the place of the canned one for every later call
  // until it is cleared.
  server.setDefaultReply("init", Reply::json({{"errno", 9}}, 503));
  ASSERT_TRUE(post("init", {}, answer));
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.reply, (Value{{"errno", 9}}));
  // clearScripts drops the default as well, so the canned errno 0 returns. Recorded requests stay,
  // five in all, until clearRequests.
  server.clearScripts();
  ASSERT_TRUE(post("init", {}, answer));
  EXPECT_EQ(answer.reply["errno"], 0);
  EXPECT_EQ(server.requestCount("init"), 5u);
  server.clearRequests();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PublisherApiServerTest, StoppingCutsAPendingDelayShort) {
  // The scripted reply is held back, so the post is still open when stop() runs.
  server.script("init", Reply::json({{"errno", 0}}).delayed(300));
  // Shared with the callback, which may still come after a failed wait has ended the test.
  auto failed = std::make_shared<std::optional<std::error_code>>();
  // The success callback is null because only a failure is expected.
  net::FormClient().post(server.baseURL() + "orvantakpw/init/key", Value::object(), nullptr,
                         [failed](const std::error_code& error, const net::Response*) { *failed = error; });
  // Stopping only after the server holds the request makes stop() cut the delayed reply rather
  // than the connection attempt.
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount() == 1; })) << "the stand-in received the post";
  server.stop();
  ASSERT_TRUE(testsupport::waitFor([&] { return failed->has_value(); })) << "the client reported the cut-off reply";
  EXPECT_TRUE(net::isTransportError(**failed));
}

}  // namespace
