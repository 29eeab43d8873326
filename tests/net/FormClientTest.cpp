/*
 * Drives net::FormClient against a local scripted server. Form fields go out as a URL-encoded POST
 * body or a GET query, and JSON replies come back parsed. A reply with a bad status, an unlisted
 * content type or a body that is not JSON fails with a net::ReplyError together with the response
 * that came. The fixture's wait helper folds the success and failure callbacks into one Outcome
 * and records which thread reported, so each test only scripts, sends and checks. A raw postBody
 * started on a worker must hand over any body and report on the main thread.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>

#include "foundation/RunLoop.h"
#include "net/FormClient.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"

namespace {

using sandbox::Reply;

// One report from the client: reply is set only on success, and error and failedStatus only on
// failure.
struct Outcome {
  std::optional<foundation::Value> reply;
  std::error_code error;
  long failedStatus = -1;  // -1: no response came with the failure
  bool onMain = false;
};

class FormClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // Both JSON and HTML are accepted. An HTML page therefore passes the content-type check and
  // fails only as not JSON, while text/plain fails at the content-type check.
  net::FormClient client(bool requireSuccess = true) {
    net::FormClient::Options options;
    options.acceptableContentTypes = {"application/json", "text/html"};
    options.requireSuccessStatus = requireSuccess;
    return net::FormClient(options);
  }

  // Sends through send and waits for the client's one report, which goes to out; fails when
  // none comes: ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) { ... })).
  testing::AssertionResult wait(Outcome& out,
                                const std::function<void(net::FormClient::JsonSuccess, net::FormClient::Failure)>& send) {
    // Shared with the callbacks, which may still come after a failed wait has returned.
    auto outcome = std::make_shared<std::optional<Outcome>>();
    // The callbacks hold outcome by value; the waitFor lambda below captures by reference only
    // while this call runs.
    send(
        [outcome](const foundation::Value& reply, const net::Response&) {
          Outcome o;
          o.reply = reply;
          o.onMain = foundation::RunLoop::isMainThread();
          *outcome = o;
        },
        [outcome](const std::error_code& error, const net::Response* response) {
          Outcome o;
          o.error = error;
          // -1 when no response came, as when the connection was refused.
          o.failedStatus = response ? response->status : -1;
          o.onMain = foundation::RunLoop::isMainThread();
          *outcome = o;
        });
    if (!testsupport::waitFor([&] { return outcome->has_value(); }))
      return testing::AssertionFailure() << "the client reported neither a reply nor a failure within 10 s";
    out = **outcome;
    return testing::AssertionSuccess();
  }

  sandbox::ScriptedServer server;
};

TEST_F(FormClientTest, PostSendsFormFieldsAndParsesTheJsonReply) {
  server.script("/api", Reply::json({{"z", "1"}, {"list", {1, 2}}}));
  Outcome outcome;
  ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) {
    // The space is sent as %20, and the number 7 as the text 7, which the server's form parser
    // returns as the string "7".
    client().post(server.baseURL() + "api", {{"name", "a b"}, {"n", 7}}, success, failure);
  }));

  ASSERT_TRUE(outcome.reply) << outcome.error.message();
  EXPECT_EQ((*outcome.reply)["list"][1], 2);
  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, "name=a%20b&n=7");
  EXPECT_EQ(received[0].fields, (foundation::Value{{"name", "a b"}, {"n", "7"}}));
  EXPECT_TRUE(received[0].header("Content-Type").starts_with("application/x-www-form-urlencoded"));
}

TEST_F(FormClientTest, GetPutsTheFieldsInTheQuery) {
  server.script("/list", Reply::json(foundation::Value::array()));
  Outcome outcome;
  ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) {
    // é is the two UTF-8 bytes C3 A9, and each one is percent-encoded in the query.
    client().get(server.baseURL() + "list", {{"page", 2}, {"q", "é"}}, success, failure);
  }));
  ASSERT_TRUE(outcome.reply);
  EXPECT_TRUE(outcome.reply->is_array());
  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].query, "page=2&q=%C3%A9");
}

// One unusable reply together with the ReplyError it must produce.
struct ReplyCase {
  const char* name;
  Reply reply;
  net::ReplyError error;
};

// Test names in ctest come from this.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class FormClientReplyTest : public FormClientTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(FormClientReplyTest, UnusableRepliesFailWithTheirReason) {
  server.script("/api", GetParam().reply);
  Outcome outcome;
  ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) { client().post(server.baseURL() + "api", {}, success, failure); }));
  EXPECT_FALSE(outcome.reply);
  EXPECT_EQ(outcome.error, GetParam().error);
  // Every failure here carries its response, so the status equals the scripted one, for example
  // 500 for ServerError.
  EXPECT_EQ(outcome.failedStatus, GetParam().reply.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormClientReplyTest,
    testing::Values(ReplyCase{"ServerError", Reply::json({{"a", 1}}, 500), net::ReplyError::BadStatus},
                    ReplyCase{"PlainText", Reply::text("{}", "text/plain"), net::ReplyError::UnacceptableContentType},
                    ReplyCase{"HtmlPage", Reply::text("<html>oops</html>", "text/html"), net::ReplyError::NotJson},
                    ReplyCase{"EmptyBody", Reply::text("", "application/json"), net::ReplyError::NotJson}),
    testsupport::CaseName());

TEST_F(FormClientTest, StatusCheckCanBeLeftOut) {
  server.script("/api", Reply::json({{"code", 1}}, 404));
  Outcome outcome;
  // client(false) skips the status check, so a 404 with a JSON body arrives as a success.
  ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) { client(false).post(server.baseURL() + "api", {}, success, failure); }));
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ((*outcome.reply)["code"], 1);
}

TEST_F(FormClientTest, TransportFailureComesWithoutAResponse) {
  std::string url = server.baseURL();
  // Once the server is stopped nothing listens at the URL, so the failure comes without any
  // response.
  server.stop();
  Outcome outcome;
  ASSERT_TRUE(wait(outcome, [&](auto success, auto failure) { client().post(url, {}, success, failure); }));
  EXPECT_TRUE(net::isTransportError(outcome.error));
  EXPECT_EQ(outcome.failedStatus, -1);
}

TEST_F(FormClientTest, RawPostHandsOverAnyReplyAndReportsOnTheMainThread) {
  // Binary bytes with a 404 status: the raw post hands both over unparsed and without a status
  // check.
  server.script("/coded", Reply::text("\x1f\x8b binary", "application/octet-stream", 404));
  std::optional<std::string> body;
  bool onMain = false;
  // After what its work writes to, so that a failure that ends the test stops it first.
  foundation::RunLoopThread worker("worker");
  // sync runs the lambda on the worker and returns after it has run, so the post starts off the
  // main thread.
  worker.sync([&] {
    client().postBody(
        server.baseURL() + "coded", "x1_2y", "text/html",
        [&](const net::Response& response, const std::string& received) {
          body = std::to_string(response.status) + ":" + received;
          onMain = foundation::RunLoop::isMainThread();
        },
        nullptr);
  });
  ASSERT_TRUE(testsupport::waitFor([&] { return body.has_value(); })) << "the raw post handed over the reply";
  EXPECT_EQ(*body, "404:\x1f\x8b binary");
  // The report reached the main thread although the post started on the worker.
  EXPECT_TRUE(onMain);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& received = requests[0];
  EXPECT_EQ(received.body, "x1_2y");
  EXPECT_EQ(received.header("Content-Type"), "text/html");
}

}  // namespace
