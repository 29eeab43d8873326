#pragma once
// The engine without a display: each loaded page gets a fresh JavaScriptCore context on the main
// thread, with the small window the bridge and simple pages need (document.title, location,
// timers on the main run loop, console, message handlers, load events) and no DOM.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "web/Engine.h"
#include "web/LoadTimeout.h"

namespace web {

class HeadlessEngine final : public Engine {
 public:
  explicit HeadlessEngine(EngineClient& client);
  ~HeadlessEngine() override;

  void loadURL(const std::string& url) override;
  void loadRequest(const URLRequest& request) override;
  void loadHTML(const std::string& html, const std::string& baseURL) override;
  void reload() override;
  void stopLoading() override;
  bool canGoBack() const override;
  void goBack() override;
  bool isLoading() const override { return loading_; }
  std::string title() const override;
  std::string url() const override;
  void evaluateScript(const std::string& script, ResultHandler done) override;
  void addUserScript(const UserScript& script) override;
  void removeAllUserScripts() override;
  void setUserScript(const std::string& key, const UserScript& script) override;
  void removeUserScript(const std::string& key) override;
  void addMessageHandler(const std::string& name) override;
  void removeMessageHandler(const std::string& name) override;
  void applySettings(const EngineSettings& settings) override { settings_ = settings; }
  void setBackgroundColor(double, double, double, double) override {}

  struct Page;

 private:
  struct Request {
    Request() = default;
    Request(std::string address, std::optional<std::string> text, NavigationType kind, bool adds)
        : url(std::move(address)), html(std::move(text)), type(kind), addsHistory(adds) {}
    std::string url;
    std::optional<std::string> html;
    NavigationType type = NavigationType::Other;
    bool addsHistory = true;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
  };
  void start(Request request);
  void commit(const Request& request, const struct FetchResult& fetched, const struct PageDocument& doc);
  void cancelCurrentLoad();
  void timedOut(const std::string& url);

  EngineClient& client_;
  EngineSettings settings_;
  struct KeyedScript {
    std::string key;  // empty: added without a key
    UserScript script;
  };
  std::vector<KeyedScript> userScripts_;
  std::set<std::string> handlers_;
  std::shared_ptr<Page> page_;
  std::vector<Request> history_;
  std::size_t historyIndex_ = 0;
  std::uint64_t generation_ = 0;
  bool loading_ = false;
  LoadTimeout timeout_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace web
