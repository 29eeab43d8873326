/*
 * Drives the channel SDK's three HTTP clients against a local ChannelApiServer: the coded client
 * (NetWorkManager::PostCouponURL), the gzip client (BVONetTool::POST) and the form client
 * (BVONktNetTool). The fixture starts the server and points ORVANTA_CHANNEL_HOST at it, so
 * QZApiConstants::baseURL() leads to the server. Each helper starts one request, records which
 * callback ran, its value and its thread in an Outcome, and waits for it. Tests script a reply per
 * path before sending, then check the outcome, the requests the server recorded and the captured
 * log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "channel-sdk/api/BVONetTool.h"
#include "channel-sdk/api/BVONktNetTool.h"
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "foundation/Coding.h"
#include "foundation/Log.h"
#include "net/Http.h"
#include "sandbox/ChannelApiServer.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using sandbox::ChannelApiServer;
using sandbox::Reply;

// What one request ended with: a reply (possibly nothing) or an error.
struct Outcome {
  // succeeded says which callback ran. reply is empty when success came with nothing decodable.
  // thread lets tests check where callbacks run.
  bool succeeded = false;
  std::optional<Value> reply;
  std::error_code error;
  std::thread::id thread;
};

// Both builders stamp the current thread, so they only mean something when called inside the
// callback itself.
Outcome succeeded(std::optional<Value> reply) { return {true, std::move(reply), {}, std::this_thread::get_id()}; }
Outcome failed(const std::error_code& error) { return {false, std::nullopt, error, std::this_thread::get_id()}; }

class ChannelClientsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The server must listen before its host is known. The ScopedEnv in host puts the variable
    // back when destroyed, which happens before server's destruction because host is declared
    // after it.
    ASSERT_TRUE(server.start());
    host.emplace("ORVANTA_CHANNEL_HOST", server.channelHost());
  }

  // Waits for the outcome; nothing when none comes. The post and request helpers answer the
  // same: a test asserts it has an outcome before it reads one.
  static std::optional<Outcome> waitFor(const std::optional<Outcome>& outcome) {
    testsupport::waitFor([&] { return outcome.has_value(); });
    return outcome;
  }

  // PostCouponURL is handed the bare path, while postGzip and requestForm prefix
  // QZApiConstants::baseURL() themselves.
  std::optional<Outcome> postCoded(const std::string& path, const Value& fields) {
    std::optional<Outcome> outcome;
    NetWorkManager::sharedInstance()->PostCouponURL(
        path, fields, [&](const std::optional<Value>& reply) { outcome = succeeded(reply); },
        [&](const std::error_code& error) { outcome = failed(error); });
    return waitFor(outcome);
  }

  std::optional<Outcome> postGzip(const std::string& path, const Value& fields) {
    std::optional<Outcome> outcome;
    BVONetTool::sharedInstance()->POST(
        QZApiConstants::baseURL() + path, fields,
        [&](const std::optional<Value>& reply) { outcome = succeeded(reply); },
        [&](const std::error_code& error) { outcome = failed(error); });
    return waitFor(outcome);
  }

  // method defaults to kPost; tests pass kGet or another value to reach the other branches.
  std::optional<Outcome> requestForm(const std::string& path, const Value& fields, int method = BVONktNetTool::kPost) {
    std::optional<Outcome> outcome;
    BVONktNetTool::sharedTool()->requestWithURLString(
        QZApiConstants::baseURL() + path, fields, method,
        [&](const Value& reply) { outcome = succeeded(reply); },
        [&](const std::error_code& error) { outcome = failed(error); });
    return waitFor(outcome);
  }

  // log collects log output for the fixture's lifetime so tests can search it with contains.
  ChannelApiServer server;
  std::optional<testsupport::ScopedEnv> host;
  foundation::LogCapture log;
};

TEST_F(ChannelClientsTest, CodedRequestAndReplyRoundTrip) {
  server.scriptJson("login/dologin", {{"z", "1"}, {"b", "player01"}, {"x", "ok"}});
  // Seven fields, one of them empty, so the round trip also shows an empty value survives the
  // coding.
  Value fields{{"z", "player01"}, {"b", "secret"}, {"c", "iPhone"}, {"d", "7"}, {"e", "dev"}, {"f", ""}, {"x", "3"}};
  auto outcome = postCoded("login/dologin", fields);
  ASSERT_TRUE(outcome) << "waited for the login's outcome";
  ASSERT_TRUE(outcome->succeeded);
  EXPECT_EQ(outcome->reply, (Value{{"z", "1"}, {"b", "player01"}, {"x", "ok"}}));
  // The success callback runs on the test's own thread, not on a network thread.
  EXPECT_EQ(outcome->thread, std::this_thread::get_id());

  auto requests = server.requests("login/dologin");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // The coded body goes out labelled text/html.
  EXPECT_EQ(requests[0].header("Content-Type"), "text/html");
  // The request's Base64 runs over several lines; the server reads past the coded breaks.
  EXPECT_EQ(ChannelApiServer::fieldsOf(requests[0]), fields);
}

// decoded is what the success callback should receive. It is std::nullopt where the body is empty
// or not in the coded form.
struct CompletedCase {
  const char* name;
  Reply reply;
  std::optional<Value> decoded;
};
void PrintTo(const CompletedCase& c, std::ostream* os) { *os << c.name; }

class CodedClientCompletionTest : public ChannelClientsTest, public testing::WithParamInterface<CompletedCase> {};

// With the coded client a finished HTTP exchange lands in success whatever its status or content
// type. Only the body's decoding decides whether a value comes with it.
TEST_P(CodedClientCompletionTest, AnyCompletedExchangeGoesToSuccess) {
  server.script("pay/getjiasu", GetParam().reply);
  auto outcome = postCoded("pay/getjiasu", {{"g", "7"}});
  ASSERT_TRUE(outcome) << "waited for the request's outcome";
  EXPECT_TRUE(outcome->succeeded);
  EXPECT_EQ(outcome->reply, GetParam().decoded);
}

// Takes the reply by value and changes only its content type.
Reply withContentType(Reply reply, const char* type) {
  reply.contentType = type;
  return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CodedClientCompletionTest,
    testing::Values(CompletedCase{"ok", ChannelApiServer::codedReply({{"b", 1}}), Value{{"b", 1}}},
                    CompletedCase{"server_error_status", ChannelApiServer::codedReply({{"z", "0"}}, 500),
                                  Value{{"z", "0"}}},
                    CompletedCase{"other_content_type",
                                  withContentType(ChannelApiServer::codedReply({{"b", 0}}), "image/png"),
                                  Value{{"b", 0}}},
                    CompletedCase{"empty_body", Reply::text("", "text/html"), std::nullopt},
                    CompletedCase{"plain_json", Reply::json({{"b", 1}}), std::nullopt},
                    CompletedCase{"not_found", Reply::text("not found", "text/plain", 404), std::nullopt}),
    testsupport::CaseName());

// A connection closed mid-exchange and one refused after server.stop() both reach failure as
// transport errors.
TEST_F(ChannelClientsTest, CodedClientReportsTransportFailures) {
  server.script("login/logout", Reply::closed());
  auto cut = postCoded("login/logout", {{"z", "player01"}});
  ASSERT_TRUE(cut) << "waited for the cut exchange's outcome";
  EXPECT_FALSE(cut->succeeded);
  EXPECT_TRUE(net::isTransportError(cut->error));

  server.stop();
  auto refused = postCoded("login/logout", {{"z", "player01"}});
  ASSERT_TRUE(refused) << "waited for the refused exchange's outcome";
  EXPECT_FALSE(refused->succeeded);
  EXPECT_TRUE(net::isTransportError(refused->error));
}

// Both replies are held back 30 seconds, and the wait gives up after 25. So each client must time
// out on its own before any reply could come.
TEST_F(ChannelClientsTest, CodedAndGzipClientsGiveUpAfterTenSeconds) {
  server.script("login/setTime", ChannelApiServer::codedReply({{"z", "1"}}).delayed(30));
  server.script("login/iosxiaohao", ChannelApiServer::gzipReply({{"code", 1}}).delayed(30));
  std::optional<Outcome> coded, gzip;
  NetWorkManager::sharedInstance()->PostCouponURL(
      "login/setTime", {{"n", "player01"}}, [&](const std::optional<Value>&) { coded = succeeded(std::nullopt); },
      [&](const std::error_code& error) { coded = failed(error); });
  BVONetTool::sharedInstance()->POST(
      QZApiConstants::baseURL() + "login/iosxiaohao", {{"z", "player01"}},
      [&](const std::optional<Value>&) { gzip = succeeded(std::nullopt); },
      [&](const std::error_code& error) { gzip = failed(error); });
  ASSERT_TRUE(testsupport::waitFor([&] { return coded && gzip; }, 25)) << "waited for both clients to give up";
  EXPECT_TRUE(net::isTimeout(coded->error));
  EXPECT_TRUE(net::isTimeout(gzip->error));
}

// The request starts on another thread, which is joined before the wait. The outcome must still be
// recorded on the test thread.
TEST_F(ChannelClientsTest, CodedClientAnswersOnTheMainThreadWhateverThreadStarts) {
  server.scriptJson("User/setRole", {{"z", "1"}});
  std::optional<Outcome> outcome;
  std::thread starter([&] {
    NetWorkManager::sharedInstance()->PostCouponURL(
        "User/setRole", {{"z", "player01"}},
        [&](const std::optional<Value>& reply) { outcome = succeeded(reply); },
        [&](const std::error_code& error) { outcome = failed(error); });
  });
  starter.join();
  ASSERT_TRUE(waitFor(outcome)) << "waited for the role upload's outcome";
  EXPECT_TRUE(outcome->succeeded);
  EXPECT_EQ(outcome->thread, std::this_thread::get_id());
}

// A small reply that would inflate to far more than any real one fails as a broken exchange does.
TEST_F(ChannelClientsTest, RepliesInflatingPastTheLimitFailLikeTransportFailures) {
  // With the limit at 100000 bytes, 8 << 20 = 8,388,608 bytes of '1' compressed at level 9 make a
  // small body that would inflate far past it.
  testsupport::ScopedEnv limit("ORVANTA_MAX_INFLATED_BODY_BYTES", "100000");
  Reply bomb = Reply::text(*foundation::gzipCompress(std::string(8 << 20, '1'), 9), "text/html");
  server.script("pay/getjiasu", bomb);
  server.script("login/iosxiaohao", bomb);
  // The initializer list runs both requests, one after the other, before the loop checks either
  // outcome.
  for (const auto& outcome : {postCoded("pay/getjiasu", {{"g", "7"}}), postGzip("login/iosxiaohao", {{"z", "p"}})}) {
    ASSERT_TRUE(outcome) << "waited for the request's outcome";
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->error, net::bodyTooLargeError());
  }
  // The refusal is logged with the limit in its text.
  EXPECT_TRUE(log.contains("inflates past 100000 bytes; refused"));
}

TEST_F(ChannelClientsTest, GzipClientSendsACodedBodyAndDecodesAGzipReply) {
  // A nested reply with an array of objects checks that decoding the gzip body keeps its
  // structure.
  Value list{{"code", 1}, {"data", {{{"nickname", "小号1"}, {"username", "p01_1"}, {"sign", "s"}, {"login_time", "9"}}}}};
  server.scriptJson("login/iosxiaohao", list);
  Value fields{{"z", "player01"}, {"c", "7"}, {"e", "ch"}, {"f", "3"}};
  auto outcome = postGzip("login/iosxiaohao", fields);
  ASSERT_TRUE(outcome) << "waited for the list's outcome";
  ASSERT_TRUE(outcome->succeeded);
  EXPECT_EQ(outcome->reply, list);
  // The client writes this banner to the log while handling the request.
  EXPECT_TRUE(log.contains("*********************请求开始*********************"));
  auto requests = server.requests("login/iosxiaohao");
  ASSERT_EQ(requests.size(), 1u);
  // The gzip client also labels its body text/html, and the server reads back the same fields the
  // coded client would send.
  EXPECT_EQ(requests[0].header("Content-Type"), "text/html");
  EXPECT_EQ(ChannelApiServer::fieldsOf(requests[0]), fields);
}

TEST_F(ChannelClientsTest, GzipClientHandsAnyCompletedLoadToSuccess) {
  // Like the coded client, the gzip client passes a 500 reply's decoded body on, and an empty body
  // gives success with nothing.
  server.script("login/iosaddxiaohao", ChannelApiServer::gzipReply({{"code", 0}}, 500));
  auto refused = postGzip("login/iosaddxiaohao", {{"z", "p"}});
  ASSERT_TRUE(refused) << "waited for the refusal's outcome";
  EXPECT_EQ(refused->reply, (Value{{"code", 0}}));
  server.script("login/iosaddxiaohao", Reply::text("", "text/html"));
  auto empty = postGzip("login/iosaddxiaohao", {{"z", "p"}});
  ASSERT_TRUE(empty) << "waited for the empty reply's outcome";
  EXPECT_TRUE(empty->succeeded);
  EXPECT_EQ(empty->reply, std::nullopt);
}

// A cut connection reaches failure and leaves both log lines below in the captured log.
TEST_F(ChannelClientsTest, GzipClientLogsAndReportsAFailedConnection) {
  server.script("login/iosxiaohao", Reply::closed());
  auto outcome = postGzip("login/iosxiaohao", {{"z", "p"}});
  ASSERT_TRUE(outcome) << "waited for the failed connection's outcome";
  EXPECT_FALSE(outcome->succeeded);
  EXPECT_TRUE(net::isTransportError(outcome->error));
  EXPECT_TRUE(log.contains("***********************请求失败**************"));
  EXPECT_TRUE(log.contains("失败信息: "));
}

// Two requests in flight on one shared tool must each reach their own success block, not the later
// request's. Failure blocks are nullptr, as neither is expected to fail.
TEST_F(ChannelClientsTest, TwoGzipRequestsInFlightEachAnswerTheirOwnCaller) {
  server.scriptJson("login/iosxiaohao", {{"code", 1}, {"data", Value::array()}});
  server.scriptJson("login/iosaddxiaohao", {{"code", 1}, {"msg", "added"}});
  std::vector<std::string> listReplies, addReplies;
  auto tool = BVONetTool::sharedInstance();
  tool->POST(QZApiConstants::baseURL() + "login/iosxiaohao", {{"z", "p"}},
             [&](const std::optional<Value>& reply) { listReplies.push_back(reply.value_or(Value()).dump()); }, nullptr);
  tool->POST(QZApiConstants::baseURL() + "login/iosaddxiaohao", {{"z", "p"}, {"n", "alt"}},
             [&](const std::optional<Value>& reply) { addReplies.push_back(reply.value_or(Value()).dump()); }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return listReplies.size() + addReplies.size() == 2; }))
      << "waited for both replies";
  EXPECT_EQ(listReplies, std::vector<std::string>{R"({"code":1,"data":[]})"});
  EXPECT_EQ(addReplies, std::vector<std::string>{R"({"code":1,"msg":"added"})"});
  // The accessors keep the latest request's pair.
  EXPECT_TRUE(static_cast<bool>(tool->successBlock()));
}

// The form client sends plain fields, by POST in the body and by GET in the query. It answers on
// the test thread.
TEST_F(ChannelClientsTest, FormClientPostsAndGetsPlainFields) {
  server.scriptJson("Sdkmsg/indexios", {{"code", 1}, {"data", {{"title", "公告"}}}});
  auto posted = requestForm("Sdkmsg/indexios", {{"z", "player01"}, {"b", "ch"}, {"c", "7"}});
  ASSERT_TRUE(posted) << "waited for the POST's outcome";
  ASSERT_TRUE(posted->succeeded);
  EXPECT_EQ(posted->reply, (Value{{"code", 1}, {"data", {{"title", "公告"}}}}));
  EXPECT_EQ(posted->thread, std::this_thread::get_id());

  server.scriptJson("Sdkmsg/indexios", {{"code", 1}});
  // The space in the value checks that escaping in the GET query round-trips.
  auto got = requestForm("Sdkmsg/indexios", {{"z", "player 01"}}, BVONktNetTool::kGet);
  ASSERT_TRUE(got) << "waited for the GET's outcome";
  EXPECT_TRUE(got->succeeded);

  auto requests = server.requests("Sdkmsg/indexios");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(ChannelApiServer::fieldsOf(requests[0]), (Value{{"z", "player01"}, {"b", "ch"}, {"c", "7"}}));
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(ChannelApiServer::fieldsOf(requests[1]), (Value{{"z", "player 01"}}));
}

// PostWithURLString is given a bare endpoint and resolves it against the API base.
// requestWithURLString, by contrast, takes a full address.
TEST_F(ChannelClientsTest, FormClientPostsToAnEndpointOfTheApiBase) {
  server.scriptJson("Alipayapp/apppayios", {{"code", 1}, {"data", "order"}});
  std::optional<Outcome> outcome;
  BVONktNetTool::sharedTool()->PostWithURLString(
      "Alipayapp/apppayios", {{"z", "player01"}}, [&](const Value& reply) { outcome = succeeded(reply); },
      [&](const std::error_code& error) { outcome = failed(error); });
  ASSERT_TRUE(waitFor(outcome)) << "waited for the order's outcome";
  EXPECT_EQ(outcome->reply, (Value{{"code", 1}, {"data", "order"}}));
  EXPECT_EQ(server.requestCount("Alipayapp/apppayios"), 1u);
}

TEST_F(ChannelClientsTest, FormClientWithAnotherMethodSendsNothingAndCallsNothing) {
  bool called = false;
  // The method value 2 is neither kPost nor kGet as the test passes them. Neither callback may
  // run, and no request may reach the server.
  BVONktNetTool::sharedTool()->requestWithURLString(
      QZApiConstants::baseURL() + "Sdkmsg/indexios", {{"z", "p"}}, 2, [&](const Value&) { called = true; },
      [&](const std::error_code&) { called = true; });
  server.scriptJson("Home/number", {{"code", 1}});
  // A later request completes after anything the first could have started.
  auto later = requestForm("Home/number", {{"z", "p"}});
  ASSERT_TRUE(later) << "waited for the later request's outcome";
  EXPECT_TRUE(later->succeeded);
  EXPECT_FALSE(called);
  EXPECT_EQ(server.requestCount("Sdkmsg/indexios"), 0u);
}

// error is the exact error code the failure callback must receive for the scripted reply.
struct RefusedCase {
  const char* name;
  Reply reply;
  std::error_code error;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class FormClientRefusalTest : public ChannelClientsTest, public testing::WithParamInterface<RefusedCase> {};

// Unlike the coded and gzip clients, the form client sends a bad status, an unacceptable content
// type, a non-JSON body or a cut connection to failure. Each time it logs the error.
TEST_P(FormClientRefusalTest, GoesToFailureWithItsReason) {
  server.script("Sdkmsg/indexios", GetParam().reply);
  auto outcome = requestForm("Sdkmsg/indexios", {{"z", "p"}});
  ASSERT_TRUE(outcome) << "waited for the request's outcome";
  EXPECT_FALSE(outcome->succeeded);
  EXPECT_EQ(outcome->error, GetParam().error);
  EXPECT_TRUE(log.contains("error = "));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FormClientRefusalTest,
    testing::Values(RefusedCase{"server_error_status", Reply::json({{"code", 1}}, 500),
                                net::make_error_code(net::ReplyError::BadStatus)},
                    RefusedCase{"plain_text", Reply::text(R"({"code":1})", "text/plain"),
                                net::make_error_code(net::ReplyError::UnacceptableContentType)},
                    RefusedCase{"not_json", Reply::text("<html></html>", "text/html"),
                                net::make_error_code(net::ReplyError::NotJson)},
                    RefusedCase{"cut_short", Reply::closed(), net::transportError(18)}),
    testsupport::CaseName());

TEST_F(ChannelClientsTest, FormClientAcceptsHtmlLabelledJson) {
  server.script("Sdkmsg/indexios", Reply::text(R"({"code":1})", "text/html"));
  auto outcome = requestForm("Sdkmsg/indexios", {{"z", "p"}});
  ASSERT_TRUE(outcome) << "waited for the request's outcome";
  EXPECT_EQ(outcome->reply, (Value{{"code", 1}}));
}

}  // namespace
