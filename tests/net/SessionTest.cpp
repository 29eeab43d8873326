/*
 * Exercises net::Session against a local scripted server. It covers completion-style dataTask and
 * delegate-style start exchanges, what the server receives, redirects, transport failures and
 * timeouts, and the body limit set by ORVANTA_MAX_RECEIVED_BODY_BYTES. It also covers
 * cancellation, idle tracking and which thread receives a report. The fixture's fetch starts one
 * dataTask on the main thread and waits for its single Result, so most tests script, fetch and
 * compare recorded requests. RecordingDelegate writes callbacks as text, so one comparison of its
 * events checks order and that nothing follows an end or a cancel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <thread>
#include <vector>

#include "foundation/Coding.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "net/Session.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"

namespace {

using sandbox::Reply;

class SessionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // Only the URL is set, so the method and everything else keep the Request defaults; the server
  // then sees GET.
  net::Request get(const std::string& path) {
    net::Request request;
    request.url = server.baseURL() + path;
    return request;
  }

  // Runs one exchange from this (the main) thread and waits for its one report, which goes to
  // out; fails, naming the exchange, when none comes: ASSERT_TRUE(fetch(request, &result)).
  testing::AssertionResult fetch(net::Request request, net::Result* out = nullptr) {
    // Taken before the request is moved into the session, so the failure message can still name
    // the exchange.
    const std::string asked = request.method + " " + request.url;
    // Shared with the completion, which may still come after a failed wait has returned.
    auto result = std::make_shared<std::optional<net::Result>>();
    session.dataTask(std::move(request), [result](const net::Result& r) { *result = r; });
    if (!testsupport::waitFor([&] { return result->has_value(); }))
      return testing::AssertionFailure() << "no report of " << asked << " within 10 s";
    // out is optional; tests that only need the exchange to end pass nothing.
    if (out) *out = **result;
    return testing::AssertionSuccess();
  }

  sandbox::ScriptedServer server;
  net::Session session;
};

TEST_F(SessionTest, GetDeliversStatusHeadersAndBody) {
  Reply reply = Reply::text("hello", "text/plain; charset=utf-8", 201);
  reply.headers.emplace_back("X-Answer", "42");
  server.script("/greeting", reply);

  net::Request request = get("greeting?x=1");
  request.headers.emplace_back("X-Asked", "yes");
  net::Result result;
  ASSERT_TRUE(fetch(request, &result));

  ASSERT_TRUE(result.ok()) << result.error.message();
  EXPECT_EQ(result.response.status, 201);
  EXPECT_EQ(result.body, "hello");
  // The response header lookup ignores case: the server sent X-Answer and the test asks for
  // x-answer.
  EXPECT_EQ(result.response.header("x-answer"), "42");
  // mimeType drops the parameters after ;, so "text/plain; charset=utf-8" gives text/plain.
  EXPECT_EQ(result.response.mimeType(), "text/plain");
  EXPECT_EQ(result.response.url, server.baseURL() + "greeting?x=1");
  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].query, "x=1");
  EXPECT_EQ(received[0].header("X-Asked"), "yes");
}

TEST_F(SessionTest, PostSendsTheBodyAsGiven) {
  net::Request request = get("form");
  request.method = "POST";
  // The body goes out byte for byte, and the server's form parser turns %20 back into a space.
  request.body = "a=1&b=%20";
  ASSERT_TRUE(fetch(request));

  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, "a=1&b=%20");
  EXPECT_EQ(received[0].field("b"), " ");
}

// Exchanges one after the other share nothing of what an earlier one asked for.
TEST_F(SessionTest, EachExchangeSendsOnlyWhatItAsks) {
  net::Request post = get("first");
  post.method = "POST";
  post.body = "a=1";
  post.headers = {{"X-First", "yes"}};
  ASSERT_TRUE(fetch(post));
  ASSERT_TRUE(fetch(get("second")));
  net::Request head = get("third");
  head.method = "HEAD";
  ASSERT_TRUE(fetch(head));

  auto received = server.requests();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1].method, "GET");
  EXPECT_EQ(received[1].body, "");
  // Neither the body nor the header of the first POST leaks into the second request.
  EXPECT_EQ(received[1].header("X-First"), "");
  EXPECT_EQ(received[2].method, "HEAD");
}

TEST_F(SessionTest, RedirectsAreFollowed) {
  Reply moved = Reply::text("", "text/plain", 302);
  // A relative Location: the session resolves it against the first URL, and response.url names
  // where the exchange ended.
  moved.headers.emplace_back("Location", "/there");
  server.script("/here", moved);
  server.script("/there", Reply::text("arrived"));

  net::Result result;
  ASSERT_TRUE(fetch(get("here"), &result));
  EXPECT_EQ(result.body, "arrived");
  EXPECT_EQ(result.response.url, server.baseURL() + "there");
}

// A reply that cannot complete, the timeout to give the request, and whether the error must count
// as a timeout.
struct FailureCase {
  const char* name;
  Reply reply;
  double timeout;
  bool timedOut;
};

// Test names in ctest come from this.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SessionFailureTest : public SessionTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SessionFailureTest, TransportFailuresReportOnceWithAReadableError) {
  server.script("/x", GetParam().reply);
  net::Request request = get("x");
  request.timeoutInterval = GetParam().timeout;
  // Shared with the completion, which may report again after the test has ended.
  auto reports = std::make_shared<int>(0);
  auto result = std::make_shared<std::optional<net::Result>>();
  // Counting reports catches a completion that is called twice.
  session.dataTask(request, [reports, result](const net::Result& r) {
    ++*reports;
    *result = r;
  });
  ASSERT_TRUE(testsupport::waitFor([&] { return result->has_value(); })) << "the failed exchange reported";
  // A later exchange on the same session completes without a second report of the first.
  server.script("/y", Reply::text("ok"));
  ASSERT_TRUE(fetch(get("y")));

  // Checked only after the second exchange, so a late duplicate of the first has had time to
  // arrive.
  EXPECT_EQ(*reports, 1);
  const net::Result& failed = **result;
  EXPECT_TRUE(net::isTransportError(failed.error));
  // Only the 0.3 s timeout against a reply delayed by 30 s is a timeout. A closed connection is a
  // transport error but not a timeout.
  EXPECT_EQ(net::isTimeout(failed.error), GetParam().timedOut);
  EXPECT_FALSE(failed.error.message().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionFailureTest,
                         testing::Values(FailureCase{"ConnectionClosed", Reply::closed(), 30, false},
                                         FailureCase{"TimedOut", Reply::text("late").delayed(30), 0.3, true}),
                         testsupport::CaseName());

TEST_F(SessionTest, RefusedConnectionIsATransportFailure) {
  std::string url = server.baseURL();
  server.stop();
  net::Request request;
  request.url = url;
  net::Result result;
  ASSERT_TRUE(fetch(request, &result));
  EXPECT_TRUE(net::isTransportError(result.error));
  // Status 0 shows that no response came.
  EXPECT_EQ(result.response.status, 0);
}


// Records each callback as a word in events, with the status for a response. Data is appended to
// body instead, so chunks of any size compare as one string.
class RecordingDelegate : public net::ConnectionDelegate {
 public:
  void connectionDidReceiveResponse(net::Task&, const net::Response& response) override {
    events.push_back("response " + std::to_string(response.status));
  }
  void connectionDidReceiveData(net::Task&, std::string_view data) override { body.append(data); }
  void connectionDidFinishLoading(net::Task&) override { events.push_back("finish"); }
  void connectionDidFailWithError(net::Task&, const std::error_code&) override { events.push_back("fail"); }
  // True only once finish or fail is the latest event.
  bool ended() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }

  std::vector<std::string> events;
  std::string body;
};

// A hostile or broken server cannot make the program take more than the setting allows, also
// when a small compressed body inflates to a huge one.
TEST_F(SessionTest, RepliesPastTheBodyLimitFailAsTransportFailures) {
  constexpr std::size_t kLimit = 200000;
  testsupport::ScopedEnv limit("ORVANTA_MAX_RECEIVED_BODY_BYTES", std::to_string(kLimit));
  // 50 MiB of '0' compresses to a small body but inflates far past the limit, so the limit has to
  // count decoded bytes.
  auto packed = foundation::gzipCompress(std::string(50 << 20, '0'), 9);
  ASSERT_TRUE(packed.has_value());
  Reply bomb = Reply::text(*packed, "application/octet-stream");
  bomb.headers.emplace_back("Content-Encoding", "gzip");
  server.script("/bomb", bomb);
  server.script("/long", Reply::text(std::string(kLimit + 1, 'x'), "application/octet-stream"));
  // kLimit + 1 bytes must fail while exactly kLimit passes, so the limit itself is allowed.
  server.script("/full", Reply::text(std::string(kLimit, 'x'), "application/octet-stream"));
  // Gathers the log lines written during the test, which the check on the cut-off message reads.
  foundation::LogCapture log;

  for (const char* path : {"bomb", "long"}) {
    net::Result result;
    ASSERT_TRUE(fetch(get(path), &result));
    EXPECT_EQ(result.error, net::bodyTooLargeError()) << path;
    EXPECT_TRUE(net::isTransportError(result.error)) << path;
  }
  // The log line names both the URL and the limit.
  EXPECT_TRUE(log.contains("net: the reply of " + server.baseURL() + "bomb passed 200000 bytes; cut off"));
  net::Result full;
  ASSERT_TRUE(fetch(get("full"), &full));
  EXPECT_EQ(full.body.size(), kLimit);

  server.script("/long", Reply::text(std::string(kLimit + 1, 'x'), "application/octet-stream"));
  auto delegate = std::make_shared<RecordingDelegate>();
  // The delegate path must also end with fail, not finish, once the limit is passed.
  session.start(get("long"), delegate);
  ASSERT_TRUE(testsupport::waitFor([&] { return delegate->ended(); })) << "the delegate heard the end of /long";
  EXPECT_EQ(delegate->events.back(), "fail");
}

TEST_F(SessionTest, DelegateSeesResponseThenBodyThenOneEnd) {
  std::string big(200000, 'x');
  server.script("/big", Reply::text(big));
  auto delegate = std::make_shared<RecordingDelegate>();
  auto task = session.start(get("big"), delegate);
  ASSERT_TRUE(testsupport::waitFor([&] { return delegate->ended(); })) << "the delegate heard the end of /big";
  // Data callbacks are not recorded as events, so the list holds only the response and one finish,
  // however many chunks came.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", "finish"}));
  EXPECT_EQ(delegate->body, big);
  EXPECT_TRUE(task->isFinished());
}

// The events of one exchange may reach the delivery loop together; a delegate that cancels on
// the response still hears nothing after it.
TEST_F(SessionTest, DelegateThatCancelsOnTheResponseHearsNothingMore) {
  server.script("/small", Reply::text("short body"));
  struct Cancelling : RecordingDelegate {
    void connectionDidReceiveResponse(net::Task& task, const net::Response& response) override {
      RecordingDelegate::connectionDidReceiveResponse(task, response);
      // Cancels inside the response callback, while the data and finish of this exchange may
      // already be queued for delivery.
      task.cancel();
    }
  };
  auto delegate = std::make_shared<Cancelling>();
  auto task = session.start(get("small"), delegate);
  ASSERT_TRUE(testsupport::waitFor([&] { return task->isCancelled(); })) << "the delegate cancelled on the response";
  // Waiting for idle gives any queued data or finish time to arrive before the checks.
  ASSERT_TRUE(testsupport::waitForNetworkIdle(session)) << "the session went idle";
  EXPECT_EQ(delegate->events, std::vector<std::string>{"response 200"});
  EXPECT_EQ(delegate->body, "");
  // A cancelled task never counts as finished.
  EXPECT_FALSE(task->isFinished());
}

TEST_F(SessionTest, DelegateOfAFailedExchangeHearsOnlyTheFailure) {
  std::string url = server.baseURL();
  server.stop();
  auto delegate = std::make_shared<RecordingDelegate>();
  net::Request request;
  request.url = url;
  session.start(request, delegate);
  ASSERT_TRUE(testsupport::waitFor([&] { return delegate->ended(); })) << "the delegate heard the failure";
  EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
}

TEST_F(SessionTest, CancelledExchangeNeverReports) {
  server.script("/slow", Reply::text("late").delayed(30));
  bool reported = false;
  auto task = session.dataTask(get("slow"), [&](const net::Result&) { reported = true; });
  // Cancel only once the server holds the request, so the cancel hits an exchange that is in
  // flight.
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount() == 1; })) << "the server received /slow";
  task->cancel();
  ASSERT_TRUE(testsupport::waitFor([&] { return session.activeTransferCount() == 0; }))
      << "the cancelled exchange left the network thread";
  server.stop();  // ends the slow reply

  // A full exchange on a fresh server gives any stray report of the cancelled exchange time to
  // arrive before reported is checked.
  sandbox::ScriptedServer other;
  ASSERT_TRUE(other.start());
  net::Request request;
  request.url = other.baseURL();
  ASSERT_TRUE(fetch(request));
  EXPECT_FALSE(reported);
  EXPECT_TRUE(task->isCancelled());
  EXPECT_FALSE(task->isFinished());
}

// The idle wait holds until every exchange has reported, whatever order the replies come in,
// including exchanges that a completion starts; a cancelled exchange is over at once.
TEST_F(SessionTest, IdleMeansEveryExchangeHasReportedAndNothingItStartedIsLeft) {
  server.script("/slow", Reply::text("slow").delayed(0.2));
  std::vector<std::string> reports;
  // The slow completion starts /after-slow, so idle must also wait for an exchange begun inside a
  // completion.
  session.dataTask(get("slow"), [&](const net::Result& r) {
    reports.push_back(r.body);
    session.dataTask(get("after-slow"), [&](const net::Result&) { reports.push_back("after-slow"); });
  });
  session.dataTask(get("fast"), [&](const net::Result&) { reports.push_back("fast"); });
  auto cancelled = session.dataTask(get("cancelled"), [&](const net::Result&) { reports.push_back("cancelled"); });
  // Three exchanges have started and none has reported yet; a cancel removes one from the count at
  // once.
  EXPECT_EQ(session.unfinishedTaskCount(), 3u);
  cancelled->cancel();
  EXPECT_EQ(session.unfinishedTaskCount(), 2u);

  ASSERT_TRUE(testsupport::waitForNetworkIdle(session)) << "every exchange reported";
  EXPECT_THAT(reports, testing::UnorderedElementsAre("fast", "slow", "after-slow"));
  EXPECT_EQ(session.unfinishedTaskCount(), 0u);
}

TEST_F(SessionTest, ReportsOnTheRunLoopOfTheStartingThread) {
  std::thread::id reportedOn;
  bool done = false;
  // After what its work writes to, so that a failure that ends the test stops it first.
  foundation::RunLoopThread worker("worker");
  // The exchange starts on the worker, whose run loop then receives the report.
  worker.sync([&] {
    session.dataTask(get("a"), [&](const net::Result&) {
      reportedOn = std::this_thread::get_id();
      done = true;
    });
  });
  // done is read on the worker, where the completion writes it, so the read and the write never
  // run at the same time.
  ASSERT_TRUE(testsupport::waitFor([&] {
    bool finished = false;
    worker.sync([&] { finished = done; });
    return finished;
  })) << "the exchange reported on the worker";
  EXPECT_EQ(reportedOn, worker.id());
}

TEST_F(SessionTest, MainDeliveryReportsOnTheMainThreadWhoeverStarted) {
  foundation::RunLoopThread worker("worker");
  bool onMain = false;
  bool done = false;
  worker.sync([&] {
    session.dataTask(get("a"), [&](const net::Result&) {
      onMain = foundation::RunLoop::isMainThread();
      done = true;
    }, net::Delivery::Main);
  });
  // done can be read here directly because the completion runs on the main thread.
  ASSERT_TRUE(testsupport::waitFor([&] { return done; })) << "the exchange reported";
  EXPECT_TRUE(onMain);
}

}  // namespace
