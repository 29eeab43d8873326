/*
 * Serves a sample game page at a fixed path and records the steps that page posts back to the
 * autoplay endpoint. routeOf names requests "page" or "autoplay" by path, and cannedReply answers
 * them; any other path falls through to the scripted base. Recorded steps and the step handler are
 * shared state, guarded by mutex_.
 */
#include "sandbox/GamePageServer.h"

#include "foundation/Text.h"

namespace sandbox {
namespace {

constexpr const char* kAutoplayPath = "/sample/autoplay";
// A step is a short label; anything longer is not the sample page speaking.
constexpr std::size_t kLongestStep = 64;

}  // namespace

const std::string& GamePageServer::pagePath() {
  static const std::string path = "/v1/channel/index/641/101802/";
  return path;
}

std::string GamePageServer::origin() const { return "http://" + hostAndPort(); }

std::string GamePageServer::pageURL() const { return origin() + pagePath(); }

void GamePageServer::setAutoplay(bool on) {
  std::lock_guard lock(mutex_);
  autoplay_ = on;
}

bool GamePageServer::autoplay() const {
  std::lock_guard lock(mutex_);
  return autoplay_;
}

void GamePageServer::setStepHandler(std::function<void(const std::string& step)> handler) {
  std::lock_guard lock(mutex_);
  stepHandler_ = std::move(handler);
}

std::vector<std::string> GamePageServer::steps() const {
  std::lock_guard lock(mutex_);
  return steps_;
}

std::string GamePageServer::routeOf(const RecordedRequest& request) const {
  if (request.path == pagePath()) return "page";
  if (request.path == kAutoplayPath) return "autoplay";
  return request.path;
}

Reply GamePageServer::cannedReply(const RecordedRequest& request) {
  if (request.route == "page") {
    if (request.method != "GET") return Reply::text("method not allowed", "text/plain", 405);
    // Only a query-less GET is redirected; the redirected request carries "autoplay=1", so it gets
    // the page instead of looping.
    if (request.query.empty() && autoplay()) {
      Reply moved = Reply::text("", "text/plain", 302);
      moved.headers.emplace_back("Location", pagePath() + "?autoplay=1");
      return moved;
    }
    Reply page = Reply::text(samplePage(), "text/html; charset=utf-8");
    page.headers.emplace_back("Cache-Control", "no-store");
    return page;
  }
  if (request.route == "autoplay" && request.method == "POST") {
    std::string step = foundation::trimmed(request.body);
    // A body of "  jump\n" is recorded as "jump"; an empty or over-64-character body gets 400 and
    // is not recorded.
    if (step.empty() || step.size() > kLongestStep) return Reply::text("bad step", "text/plain", 400);
    std::function<void(const std::string&)> handler;
    {
      std::lock_guard lock(mutex_);
      steps_.push_back(step);
      handler = stepHandler_;
    }
    // The handler runs after the lock is released, so a handler that calls steps() does not block
    // on mutex_.
    if (handler) handler(step);
    return Reply::text("", "text/plain", 204);
  }
  return ScriptedServer::cannedReply(request);
}

}  // namespace sandbox
