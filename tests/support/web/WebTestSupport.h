#pragma once
// Helpers for web view tests: loopback page servers, a delegate that writes down what it is
// told and a native object that keeps each page call with the thread it arrived on. The servers
// keep the HTTP server library out of this header: most tests that include it serve nothing.
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "web/MessageWebView.h"
#include "support/TestSupport.h"
#include "web/PageView.h"

namespace webtest {

// Pages served on a loopback port: path -> (content, content type).
class PageServer {
 public:
  explicit PageServer(std::map<std::string, std::pair<std::string, std::string>> pages);
  ~PageServer();
  std::string url(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A loopback server that writes down the method and header fields of each request: "/page"
// answers a small page at once, "/hang" answers only when the server stops.
class RequestServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names lower-cased
  };
  RequestServer();
  ~RequestServer();
  std::string url(const std::string& path) const;
  std::vector<Seen> seen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs script in the view's page and waits for its result, which goes to out when given (its
// text, or "error: ..." when it raised, or nullopt when it gave undefined or null). Fails, naming
// the script, when no result comes, so a test stops there:
//   std::optional<std::string> now;
//   ASSERT_TRUE(webtest::evaluate(*view, "Date.now()", &now));
// wait runs the main loop until its predicate holds (the run loop's by default; a test with a
// display passes its own).
using Waiter = std::function<bool(const std::function<bool()>&)>;
inline testing::AssertionResult evaluate(web::PageView& view, const std::string& script,
                                         std::optional<std::string>* out = nullptr, const Waiter& wait = nullptr) {
  // Shared with the callback, which may come after a timed-out wait has returned.
  auto answer = std::make_shared<std::optional<web::ScriptResult>>();
  view.evaluateScript(script, [answer](const web::ScriptResult& r) { *answer = r; });
  auto arrived = [&] { return answer->has_value(); };
  if (!(wait ? wait(arrived) : testsupport::waitFor(arrived)))
    return testing::AssertionFailure() << "the page gave no result for the script " << script.substr(0, 120);
  const web::ScriptResult& result = **answer;
  if (out) *out = result.error.empty() ? result.value : std::optional<std::string>("error: " + result.error);
  return testing::AssertionSuccess();
}

// As evaluate, for a script whose result is a whole number (a Date's milliseconds); fails also
// when the result is anything else.
inline testing::AssertionResult evaluateNumber(web::PageView& view, const std::string& script, std::int64_t& out,
                                               const Waiter& wait = nullptr) {
  std::optional<std::string> text;
  if (auto answered = evaluate(view, script, &text, wait); !answered) return answered;
  std::int64_t number = 0;
  const char* end = text ? text->data() + text->size() : nullptr;
  if (!text || text->empty() || std::from_chars(text->data(), end, number).ptr != end)
    return testing::AssertionFailure() << "the script " << script.substr(0, 120) << " gave "
                                       << text.value_or("undefined") << ", not a whole number";
  out = number;
  return testing::AssertionSuccess();
}

// A text as a script string in single quotes, escaped the way the host escapes its messages.
inline std::string singleQuoted(const std::string& text) {
  std::string out = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\'') out += "\\'";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (text.compare(i, 3, "\xE2\x80\xA8") == 0) out += "\\u2028", i += 2;
    else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) out += "\\u2029", i += 2;
    else out += c;
  }
  return out + "'";
}

// Texts that must cross the bridge unchanged: NULs, quotes, backslashes, scripts of many
// languages, line and paragraph separators, markup.
inline std::vector<std::string> hostileTexts() {
  return {
      "",
      "{\"action\":\"login\"}",
      std::string("nul\0inside\0", 11),
      "single ' and double \" quotes",
      "back\\slash \\' \\\\ \\u0041",
      "中文 テキスト 한국어 😀",
      "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph",
      "new\nline\r\nand\ttab",
      "</script><script>alert(1)</script>",
      "{\"param\":{\"msg\":\"a b  c\"}}",
  };
}

struct LoadRecorder : web::PageViewDelegate {
  std::vector<web::NavigationAction> navigations;
  std::vector<std::string> events;  // "start", "finish", "fail"
  std::vector<web::LoadError> errors;
  std::string refuse;  // navigations whose address contains this are refused

  bool webViewShouldStartLoad(web::PageView&, const web::NavigationAction& action) override {
    navigations.push_back(action);
    return refuse.empty() || action.url.find(refuse) == std::string::npos;
  }
  void webViewDidStartLoad(web::PageView&) override { events.push_back("start"); }
  void webViewDidFinishLoad(web::PageView&) override { events.push_back("finish"); }
  void webViewDidFailLoad(web::PageView&, const web::LoadError& error) override {
    events.push_back("fail");
    errors.push_back(error);
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
};

class CallRecorder : public web::ScriptObject {
 public:
  void call(const std::optional<std::string>& text) override {
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
    threads_.push_back(std::this_thread::get_id());
    if (onCall) onCall(text);
  }
  std::vector<std::optional<std::string>> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return texts_.size();
  }
  // Runs on the calling thread after the call is written down.
  std::function<void(const std::optional<std::string>&)> onCall;

 private:
  mutable std::mutex mutex_;
  std::vector<std::optional<std::string>> texts_;
  std::vector<std::thread::id> threads_;
};

// Sends text to a page whose SClientToJs(t) calls calls (exported as SJsToClient) with t, and
// waits for that one call; what it carried goes to arrived. Fails when the call does not come:
//   ASSERT_TRUE(webtest::roundTrip(*view, *calls, text, arrived));
inline testing::AssertionResult roundTrip(web::PageView& view, const CallRecorder& calls, const std::string& text,
                                          std::optional<std::string>& arrived, const Waiter& wait = nullptr) {
  const std::size_t before = calls.size();
  view.evaluateScript("javascript:SClientToJs(" + singleQuoted(text) + ")");
  auto called = [&] { return calls.size() > before; };
  if (!(wait ? wait(called) : testsupport::waitFor(called)))
    return testing::AssertionFailure() << "the page did not call back with the text sent";
  const auto texts = calls.texts();
  if (texts.size() != before + 1)
    return testing::AssertionFailure() << "the page called back " << texts.size() - before << " times";
  arrived = texts.back();
  return testing::AssertionSuccess();
}

}  // namespace webtest
