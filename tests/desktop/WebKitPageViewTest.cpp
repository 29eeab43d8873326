// The page view on WebKitGTK: the same bridge rules as on the headless engine, in a real page.
#include <dirent.h>
#include <signal.h>

#include <fstream>

#include "DesktopTestSupport.h"
#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "support/web/WebTestSupport.h"
#include "web/PageView.h"

namespace {

using desktoptest::DesktopTest;

// SClientToJs hands its text straight to the exported SJsToClient object, which is how a round
// trip's text comes back to the test.
const std::string kGamePage =
    "<html><head><title>Game</title></head><body>"
    "<script>function SClientToJs(t) { SJsToClient.call(t); }</script></body></html>";

class WebKitPageViewTest : public DesktopTest {
 protected:
  // The bridge object is exported only after the first load has finished, so every test begins
  // with one recorded finish, and later waits count from 2.
  void SetUp() override {
    DesktopTest::SetUp();
    auto window = showWindow();
    view = std::make_shared<web::PageView>(window->bounds());
    view->setDelegate(loads);
    window->addSubview(view);
    view->loadRequest(server.url("/game/"));
    ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 1; })) << "the game page finished loading";
    view->exportObject("SJsToClient", calls);
  }

  // Sends text to the page, which calls back with it; what arrived goes to arrived.
  testing::AssertionResult roundTrip(const std::string& text, std::optional<std::string>& arrived) {
    // waitFor is static, so a capture-less lambda can hand it to the shared helper to run the main
    // loop while waiting.
    return webtest::roundTrip(*view, *calls, text, arrived, [](const std::function<bool()>& pred) { return waitFor(pred); });
  }

  webtest::PageServer server{{{"/game/", {kGamePage, "text/html"}},
                               {"/untitled/", {"<html><body>no title</body></html>", "text/html"}}}};
  std::shared_ptr<web::PageView> view;
  std::shared_ptr<webtest::LoadRecorder> loads = std::make_shared<webtest::LoadRecorder>();
  std::shared_ptr<webtest::CallRecorder> calls = std::make_shared<webtest::CallRecorder>();
};

TEST_F(WebKitPageViewTest, HostileTextsCrossTheBridgeUnchangedBothWays) {
  for (const std::string& text : webtest::hostileTexts()) {
    SCOPED_TRACE(text);
    std::optional<std::string> arrived;
    ASSERT_TRUE(roundTrip(text, arrived));
    EXPECT_EQ(arrived, text);
  }
}

// The call is recorded on the view's script thread; onCall then blocks on a sync hop to the main
// queue, which runs only while the test thread turns the main loop inside waitFor, so hopThread
// ends up as the test's own thread. hopped is atomic because it is written on the script thread
// and read on the main one.
TEST_F(WebKitPageViewTest, PageCallsArriveOnTheScriptThreadAndMayHopToMain) {
  std::atomic<bool> hopped{false};
  std::thread::id hopThread;
  calls->onCall = [&](const std::optional<std::string>&) {
    foundation::DispatchQueue::main()->sync([&] { hopThread = std::this_thread::get_id(); });
    hopped = true;
  };
  view->evaluateScript("SJsToClient.call('{\"action\":\"login\"}')");
  ASSERT_TRUE(waitFor([&] { return hopped.load(); })) << "the page's call hopped to the main thread";
  ASSERT_EQ(calls->threads().size(), 1u);
  EXPECT_EQ(calls->threads()[0], view->scriptThreadId());
  EXPECT_EQ(hopThread, std::this_thread::get_id());
}

// The reload gives the second finish; its navigation is the last one recorded, with type Reload,
// and the bridge still works afterwards.
TEST_F(WebKitPageViewTest, EveryFinishedLoadIsReportedReloadsIncluded) {
  view->reload();
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; })) << "the reload finished";
  ASSERT_FALSE(loads->navigations.empty());
  EXPECT_EQ(loads->navigations.back().type, web::NavigationType::Reload);
  EXPECT_EQ(view->title(), "Game");
  std::optional<std::string> arrived;
  ASSERT_TRUE(roundTrip("after reload", arrived));
  EXPECT_EQ(arrived, "after reload");
}

// A delegate hears each finished load once, with the document's title already known, whether
// the title came before the finish, after it, or not at all.
TEST_F(WebKitPageViewTest, EachFinishIsToldOnceWithTheDocumentsTitle) {
  // The title is read at the very moment each finish is told, after the base recorder has counted
  // it.
  struct TitleAtFinish : webtest::LoadRecorder {
    std::vector<std::string> titles;
    void webViewDidFinishLoad(web::PageView& view) override {
      LoadRecorder::webViewDidFinishLoad(view);
      titles.push_back(view.title());
    }
  };
  // The fresh recorder starts from zero, so counts 1, 2 and 3 are this test's three loads; the
  // untitled page's title is expected as an empty string.
  auto recorder = std::make_shared<TitleAtFinish>();
  view->setDelegate(recorder);
  view->reload();
  ASSERT_TRUE(waitFor([&] { return recorder->count("finish") == 1; })) << "the reload finished";
  view->loadRequest(server.url("/untitled/"));
  ASSERT_TRUE(waitFor([&] { return recorder->count("finish") == 2; })) << "the untitled page finished loading";
  view->loadRequest(server.url("/game/"));
  ASSERT_TRUE(waitFor([&] { return recorder->count("finish") == 3; })) << "the game page finished loading again";
  // A late answer to an earlier finish would show up as a fourth.
  std::optional<std::string> arrived;
  // The round trip gives any late finish time to arrive before the titles are compared.
  ASSERT_TRUE(roundTrip("settled", arrived));
  EXPECT_EQ(arrived, "settled");
  EXPECT_EQ(recorder->titles, (std::vector<std::string>{"Game", "", "Game"}));
}

// A message posted straight to the bridge's handler without the token must yield no call: only the
// later round trip is recorded, so the count is 1.
TEST_F(WebKitPageViewTest, MessagesWithoutTheTokenAreIgnored) {
  view->evaluateScript(
      "window.webkit.messageHandlers.orvantaPageBridge.postMessage("
      "JSON.stringify(['guess', 'SJsToClient', 'pay', location.origin]));");
  std::optional<std::string> arrived;
  ASSERT_TRUE(roundTrip("real", arrived));
  EXPECT_EQ(arrived, "real");
  EXPECT_EQ(calls->size(), 1u);
}

// The recorder is asked about the blocked page (navigations reaches 2, counting the first load)
// but refuses it, so no load starts: after the later navigation to /game/?again, start is still
// only 2.
TEST_F(WebKitPageViewTest, ARefusedNavigationDoesNotLoad) {
  loads->refuse = "blocked";
  view->loadHTMLString("<p>x</p>", "http://127.0.0.1:9/blocked/");
  ASSERT_TRUE(waitFor([&] { return loads->navigations.size() == 2; })) << "the delegate was asked about the blocked page";
  view->evaluateScript("location.href = '/game/?again'");
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; })) << "the game page finished loading again";
  EXPECT_EQ(view->url(), server.url("/game/?again"));
  EXPECT_EQ(loads->count("start"), 2);
}

// The web processes this test program started (WebKit names them WebKitWebProcess).
std::vector<pid_t> webProcesses() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    // atoi gives 0 for entries that are not numbers, such as "self", and these are skipped.
    pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    if (line.find("(WebKitWebProces") == std::string::npos) continue;
    // Walk up the parents to this process.
    for (pid_t p = pid; p > 1;) {
      std::ifstream s("/proc/" + std::to_string(p) + "/stat");
      std::string text;
      std::getline(s, text);
      // The name in stat sits in parentheses and may itself contain spaces or ')', so the fields
      // after the last ')' are parsed: state first, then the parent id.
      std::size_t close = text.rfind(')');
      if (close == std::string::npos) break;
      int parent = 0;
      char state = 0;
      std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent);
      if (parent == getpid()) {
        found.push_back(pid);
        break;
      }
      // The walk stops at pid 1 or below, or when a stat file cannot be read.
      p = parent;
    }
  }
  if (proc) closedir(proc);
  return found;
}

// Killing every such process makes the view load the page again, recorded as the second finish;
// the round trip shows the bridge works in the new process.
TEST_F(WebKitPageViewTest, APageWhoseProcessDiesIsLoadedAgain) {
  auto processes = webProcesses();
  ASSERT_FALSE(processes.empty());
  for (pid_t pid : processes) kill(pid, SIGKILL);
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; })) << "the page was loaded again";
  std::optional<std::string> arrived;
  ASSERT_TRUE(roundTrip("after the crash", arrived));
  EXPECT_EQ(arrived, "after the crash");
}

// A request's header fields reach the server on WebKitGTK too; the time-out runs on the manual
// clock; a method WebKitGTK cannot load with fails at once.
TEST_F(WebKitPageViewTest, RequestsCarryHeadersAndTimeOutOnTheClock) {
  webtest::RequestServer pay;
  web::URLRequest request(pay.url("/page"));
  request.headers = {{"Referer", "pay.example://"}};
  view->loadRequest(request);
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; })) << "the page with the header finished loading";
  ASSERT_EQ(pay.seen().size(), 1u);
  EXPECT_EQ(pay.seen()[0].method, "GET");
  // The server's recorded header names are looked up in lower case.
  EXPECT_EQ(pay.seen()[0].headers["referer"], "pay.example://");

  foundation::ScopedManualClock clock;
  web::URLRequest slow(pay.url("/hang"));
  slow.timeoutInterval = 60;
  view->loadRequest(slow);
  // Waiting until the server has seen /hang makes sure the load is under way before any time
  // passes on the clock.
  ASSERT_TRUE(waitFor([&] { return pay.seen().size() == 2; })) << "the server received the request for /hang";
  // At 59 s of a 60 s time-out the load has not failed; the 60th second fails it with a timed-out
  // error.
  clock.advance(59);
  EXPECT_EQ(loads->count("fail"), 0);
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return loads->count("fail") == 1; })) << "the load of /hang timed out";
  ASSERT_EQ(loads->errors.size(), 1u);
  EXPECT_TRUE(loads->errors[0].timedOut()) << loads->errors[0].domain;

  web::URLRequest posted(pay.url("/page"));
  posted.method = "POST";
  view->loadRequest(posted);
  // Checked right after loadRequest, without waiting: a POST fails at once, with the domain
  // "unsupported".
  ASSERT_EQ(loads->count("fail"), 2);
  ASSERT_EQ(loads->errors.size(), 2u);
  EXPECT_EQ(loads->errors[1].domain, "unsupported");
}

}  // namespace
