#pragma once
// What a web view asks of a web engine. Two engines stand behind it: WebKitGTK (the product) and
// an in-process JavaScriptCore engine without a display (tests). Everything here runs on the
// main thread; clients are called there too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web/WebTypes.h"

typedef struct _GtkWidget GtkWidget;

namespace web {

// Told of what the engine does; every operation has an empty default.
class EngineClient {
 public:
  virtual ~EngineClient() = default;
  // Answers whether the navigation may go on.
  virtual bool engineDecideNavigation(const NavigationAction&) { return true; }
  virtual void engineLoadStarted() {}
  virtual void engineLoadFinished() {}
  virtual void engineLoadFailed(const LoadError&) {}
  virtual void engineTitleChanged() {}
  virtual void engineScriptMessage(const ScriptMessage&) {}
  // The page asked for a new window (window.open, a link with a target); none is made.
  virtual void engineOpenWindow(const NavigationAction&) {}
  // The page called alert(); done() lets the page go on.
  virtual void engineScriptAlert(const std::string& /*message*/, std::function<void()> done) { done(); }
};

struct EngineSettings {
  bool javaScriptEnabled = true;
  bool javaScriptCanOpenWindowsAutomatically = false;
  double minimumFontSize = 0;
  bool mediaPlaybackRequiresUserAction = true;
  bool allowsInlineMediaPlayback = true;
  bool showsVerticalScrollIndicator = true;
};

// An evaluated script's result as text (String(result)), or the error it raised.
struct ScriptResult {
  std::optional<std::string> value;
  std::string error;
};

class Engine {
 public:
  using ResultHandler = std::function<void(const ScriptResult&)>;
  virtual ~Engine() = default;

  // An engine of the process's backend (web/Backend.h).
  static std::unique_ptr<Engine> create(EngineClient& client);

  virtual void loadURL(const std::string& url) = 0;
  // A page by its request: method, header fields and a time-out on the Clock (URLRequest).
  virtual void loadRequest(const URLRequest& request) = 0;
  virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
  virtual void reload() = 0;
  virtual void stopLoading() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual bool isLoading() const = 0;
  virtual std::string title() const = 0;
  virtual std::string url() const = 0;

  // Runs script (any bytes, NULs included) in the main frame of the shown page.
  virtual void evaluateScript(const std::string& script, ResultHandler done) = 0;

  // Scripts run in every page loaded after this call.
  virtual void addUserScript(const UserScript& script) = 0;
  virtual void removeAllUserScripts() = 0;
  // A script kept under a key: setting the key again replaces that script alone, so one part
  // of a view can change its script without dropping another's (the scripts do not depend
  // on their order). Pages loaded later run the new text; the shown page keeps what it ran.
  virtual void setUserScript(const std::string& key, const UserScript& script) = 0;
  virtual void removeUserScript(const std::string& key) = 0;
  // window.webkit.messageHandlers.<name>.postMessage(value) reaches engineScriptMessage.
  virtual void addMessageHandler(const std::string& name) = 0;
  virtual void removeMessageHandler(const std::string& name) = 0;

  virtual void applySettings(const EngineSettings& settings) = 0;
  // Colour behind the page's own content (RGBA, 0...1); alpha 0 lets the view show through.
  virtual void setBackgroundColor(double red, double green, double blue, double alpha) = 0;

  // The GTK widget that shows the page, or null for an engine without a display.
  virtual GtkWidget* widget() const { return nullptr; }

  // Empties the response cache every web view of the process shares (memory and disk) on the
  // backend in use. Main thread.
  static void clearSharedCache();
  // How often the shared cache was emptied since the process started, for tests.
  static std::uint64_t sharedCacheClears();
};

}  // namespace web
