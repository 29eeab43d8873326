#pragma once
// The product's engine: one WebKitGTK web view, shown by the desktop presenter where its view
// stands. Needs GTK initialised on the main thread with a display.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "web/Engine.h"
#include "web/LoadTimeout.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _GCancellable GCancellable;
typedef struct _WebKitUserScript WebKitUserScript;

namespace web {

class WebKitEngine final : public Engine {
 public:
  explicit WebKitEngine(EngineClient& client);
  ~WebKitEngine() override;

  // False when GTK cannot start here (no display); such an engine fails every load.
  static bool available();
  // Empties the default web context's memory and disk caches (no-op without a display).
  static void clearSharedCache();

  void loadURL(const std::string& url) override;
  void loadRequest(const URLRequest& request) override;
  void loadHTML(const std::string& html, const std::string& baseURL) override;
  void reload() override;
  void stopLoading() override;
  bool canGoBack() const override;
  void goBack() override;
  bool isLoading() const override;
  std::string title() const override;
  std::string url() const override;
  void evaluateScript(const std::string& script, ResultHandler done) override;
  void addUserScript(const UserScript& script) override;
  void removeAllUserScripts() override;
  void setUserScript(const std::string& key, const UserScript& script) override;
  void removeUserScript(const std::string& key) override;
  void addMessageHandler(const std::string& name) override;
  void removeMessageHandler(const std::string& name) override;
  void applySettings(const EngineSettings& settings) override;
  void setBackgroundColor(double red, double green, double blue, double alpha) override;
  GtkWidget* widget() const override;

  // Signal handlers (C callbacks reach them).
  bool decidePolicy(void* decision, int type);
  void loadChanged(int event);
  void loadFailed(const char* uri, const void* error);
  void webProcessTerminated(int reason);
  void scriptMessage(const std::string& name, void* value);
  void titleChanged();

 private:
  void failWithoutDisplay(const std::string& url);
  void timedOut(const std::string& url);
  void applyScrollIndicatorStyle();

  EngineClient& client_;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  std::vector<std::string> handlers_;
  // The keyed scripts, each held (one reference) until replaced or removed.
  std::map<std::string, WebKitUserScript*> keyedScripts_;
  EngineSettings settings_;
  bool failed_ = false;
  LoadTimeout timeout_;
  // The stop that the time-out caused; its cancelled failure is told as the time-out.
  bool timedOut_ = false;
  // The document's title as of the last finished load, then as the page changes it: the
  // engine's own title can arrive after the load has finished (on reloads it does).
  std::string title_;
  unsigned loadGeneration_ = 0;
  // A finished load not yet told, waiting for the document's title.
  bool finishPending_ = false;
  // Crashes since the last finished load; a page that keeps crashing its process is not
  // reloaded forever.
  int crashReloads_ = 0;
};

}  // namespace web
