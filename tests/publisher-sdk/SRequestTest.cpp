/*
 * Tests SRequest against a scripted local server: form encoding of params, the default 30-second
 * timeout, and how each outcome of an asynchronous POST is reported. The fixture's send builds a
 * request for a path, sets its timeout and starts it, with success and failure callbacks from run,
 * so the reply or error ends up in an Outcome. A reply whose body parses as a JSON object goes to
 * success whatever the HTTP status. Other bodies and transport failures go to failure with a net
 * error code. Further cases check the thread that reports, cancellation, and the masking of
 * secrets in debug log lines.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <thread>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "net/Http.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SRequest.h"
#include "RequestTestSupport.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using requesttest::Outcome;
using sandbox::Reply;

class SRequestTest : public requesttest::RequestTest {
 protected:
  // For path "a" this gives baseURL + shortName + "/a/testkey"; tests script the server's reply
  // under that same path name.
  std::string url(const std::string& path) { return server.baseURL() + shortName + "/" + path + "/testkey"; }

  // Posts params to path and waits for the report, which goes to out; fails when none comes.
  testing::AssertionResult send(const std::string& path, Outcome* out = nullptr, Value params = Value::object(),
                                double timeout = 30.0) {
    // run hands the lambda the two callbacks that record into out, and then waits for the single
    // report.
    return run(
        [&](auto success, auto failure) {
          auto request = std::make_shared<SRequest>(SRequest::MethodPost, url(path), params, success, failure);
          request->setTimeoutInterval(timeout);
          request->asyncExecute();
        },
        out);
  }
};

TEST(SRequestFormTest, FormTextEncodesValuesButNotKeys) {
  Value params = Value::object();
  params["blank"] = "a b";
  params["slash"] = "a/b";
  params["accent"] = "\xC3\xA9";
  params["n"] = 6;
  params["my key"] = "x";
  // Values are percent-encoded as UTF-8 bytes, a space becomes %20 rather than +, and a slash
  // becomes %2F. Numbers are printed as digits, keys such as "my key" pass through unchanged, and
  // pairs keep insertion order joined by &.
  EXPECT_EQ(SRequest::dic2HttpStr(params), "blank=a%20b&slash=a%2Fb&accent=%C3%A9&n=6&my key=x");
  // A null Value and an empty object both give the empty string.
  EXPECT_EQ(SRequest::dic2HttpStr(Value()), "");
  EXPECT_EQ(SRequest::dic2HttpStr(Value::object()), "");
  // The unreserved characters - . _ ~ pass through, while + becomes %2B so a form decoder cannot
  // read it as a space.
  EXPECT_EQ(SRequest::urlEncoded("-._~+"), "-._~%2B");
}

TEST(SRequestFormTest, NewRequestsWaitThirtySeconds) {
  // Both the default constructor and the full constructor start at 30 seconds.
  EXPECT_EQ(SRequest().timeoutInterval(), 30.0);
  SRequest request(SRequest::MethodGet, "http://h/", Value::object(), nullptr, nullptr);
  EXPECT_EQ(request.timeoutInterval(), 30.0);
  // A request that has not been executed holds no connection.
  EXPECT_FALSE(request.connection());
}

TEST_F(SRequestTest, JsonReplyReachesSuccessWhateverTheStatus) {
  // A status of 500 with a JSON object body still goes to success: the reply is judged by its
  // body, not by its status.
  server.script("a", Reply::json({{"errno", 5}, {"errmsg", "no"}}, 500));
  Outcome outcome;
  ASSERT_TRUE(send("a", &outcome, {{"k", "v"}}));
  EXPECT_EQ(outcome.reports, 1);
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ((*outcome.reply)["errno"], 5);
  ASSERT_TRUE(outcome.reportedRequest);
  // The reported request is the one built in send and still carries its params; its connection is
  // gone by the time it reports.
  EXPECT_EQ(outcome.reportedRequest->params(), (Value{{"k", "v"}}));
  EXPECT_FALSE(outcome.reportedRequest->connection());
  auto received = server.requests("a");
  ASSERT_EQ(received.size(), 1u);
  // The params {k: v} reach the server form-encoded as the POST body.
  EXPECT_EQ(received[0].body, "k=v");
}

// name feeds the ctest name through PrintTo; reply is what the server sends; error is the code the
// failure must carry.
struct BadReplyCase {
  const char* name;
  Reply reply;
  net::ReplyError error;
};

// Test names in ctest come from this.
void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }

class SRequestBadReplyTest : public SRequestTest, public testing::WithParamInterface<BadReplyCase> {};

TEST_P(SRequestBadReplyTest, RepliesThatAreNotAJsonObjectReachFailure) {
  server.script("a", GetParam().reply);
  Outcome outcome;
  ASSERT_TRUE(send("a", &outcome));
  EXPECT_EQ(outcome.reports, 1);
  EXPECT_FALSE(outcome.reply);
  ASSERT_TRUE(outcome.error);
  // The enum is compared as an int because the error exposes a plain integer code.
  EXPECT_EQ(outcome.error->code(), static_cast<int>(GetParam().error));
  EXPECT_FALSE(outcome.error->message().empty());
}

// Plain text and an empty body fail to parse, giving NotJson; a JSON array parses but is not an
// object, giving NotJsonObject.
INSTANTIATE_TEST_SUITE_P(Cases, SRequestBadReplyTest,
                         testing::Values(BadReplyCase{"PlainText", Reply::text("success", "text/html"),
                                                      net::ReplyError::NotJson},
                                         BadReplyCase{"EmptyBody", Reply::text(""), net::ReplyError::NotJson},
                                         BadReplyCase{"JsonArray", Reply::json({1, 2}), net::ReplyError::NotJsonObject}),
                         testsupport::CaseName());

TEST_F(SRequestTest, TransportFailuresCarryTheSystemErrorsCodeAndDescription) {
  server.script("closed", Reply::closed());
  Outcome closed, timedOut;
  ASSERT_TRUE(send("closed", &closed));
  // The reply is delayed 30 s against a 0.3 s timeout, so this request times out long before the
  // body comes.
  server.script("slow", Reply::text("{}").delayed(30));
  ASSERT_TRUE(send("slow", &timedOut, Value::object(), 0.3));

  for (const Outcome* outcome : {&closed, &timedOut}) {
    EXPECT_EQ(outcome->reports, 1);
    ASSERT_TRUE(outcome->error);
    // The integer code is rebuilt as a std::error_code in net's category so that net can classify
    // it.
    EXPECT_TRUE(net::isTransportError({static_cast<int>(outcome->error->code()), net::errorCategory()}));
    EXPECT_FALSE(outcome->error->message().empty());
  }
  // Only the delayed request must count as a timeout; the closed one is another transport error.
  EXPECT_TRUE(net::isTimeout({static_cast<int>(timedOut.error->code()), net::errorCategory()}));
}

TEST_F(SRequestTest, ReportsOnTheThreadThatStartedIt) {
  std::thread::id reportedOn;
  std::atomic<bool> done = false;
  // After what its work writes to, so that a failure that ends the test stops it first.
  foundation::RunLoopThread script("script");
  // sync runs the block on the script thread, so asyncExecute starts there and the callback must
  // come back on that same thread.
  script.sync([&] {
    auto request = std::make_shared<SRequest>(
        SRequest::MethodPost, url("init"), Value::object(),
        [&](const auto&, const auto&) {
          reportedOn = std::this_thread::get_id();
          done = true;
        },
        nullptr);
    request->asyncExecute();
  });
  // done is atomic because the script thread writes it while this thread polls it.
  ASSERT_TRUE(waitOffLoop([&] { return done.load(); })) << "the request reported on the script thread";
  EXPECT_EQ(reportedOn, script.id());
}

TEST_F(SRequestTest, CancelledRequestReportsNothing) {
  server.script("slow", Reply::text("{}").delayed(30));
  auto outcome = std::make_shared<Outcome>();
  auto request = std::make_shared<SRequest>(SRequest::MethodPost, url("slow"), Value::object(),
                                            recordSuccess(outcome), recordFailure(outcome));
  request->asyncExecute();
  // The cancel comes only after the server holds the request, so it hits a request that is in
  // flight.
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount() == 1; })) << "the stand-in received /slow";
  // Cancelling drops both the connection and the success callback, as the next two lines check.
  request->cancelAndCleanCallback();
  EXPECT_FALSE(request->connection());
  EXPECT_FALSE(request->success());
  server.stop();  // ends the slow reply
  ASSERT_TRUE(send("init"));  // a later request completes; the cancelled one stays silent
  EXPECT_EQ(outcome->reports, 0);
}

// Debug lines appear only after setDebugEnabled(true). The request line then shows the method, the
// URL and the query with sign, password and idcard masked as ***. The response shows token masked,
// while username and uid stay readable.
TEST_F(SRequestTest, DebugLinesShowRequestAndReplyWithoutSecrets) {
  foundation::LogCapture log;
  ASSERT_TRUE(send("init", nullptr, {{"a", "1"}}));
  EXPECT_FALSE(log.contains("KDSDK:"));

  SDataCenter::getInstance()->setDebugEnabled(true);
  server.script("login", Reply::json({{"errno", 0}, {"data", {{"uid", "u1"}, {"token", "t0ken"}}}}));
  ASSERT_TRUE(send("login", nullptr, {{"username", "bob"}, {"sign", "s1gn"}, {"password", "pw"}, {"idcard", "110"}}));
  EXPECT_TRUE(log.contains("KDSDK:Post:" + url("login") + "?username=bob&sign=***&password=***&idcard=***"));
  EXPECT_TRUE(log.contains("KDSDK:response={\"errno\":0,\"data\":{\"uid\":\"u1\",\"token\":\"***\"}}"));
  // "pw&" is the unmasked password as it would sit in the query just before &idcard.
  for (const char* secret : {"s1gn", "t0ken", "pw&", "110"}) EXPECT_FALSE(log.contains(secret)) << secret;
}

}  // namespace
