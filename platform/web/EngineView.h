#pragma once
// The part the two kinds of web view share: a view of the screen tree whose content a web engine
// shows. With WebKitGTK the desktop presenter places the engine's widget at the view's frame;
// the renderer still draws the view's background (behind the page) and subviews (above it).
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"
#include "web/Engine.h"

namespace web {

class EngineView : public ui::View, protected EngineClient {
 public:
  explicit EngineView(const ui::Rect& frame);
  ~EngineView() override;

  bool isNativeHost() const override { return nativeWidget() != nullptr; }
  // The widget that shows the page, or null with the headless engine.
  GtkWidget* nativeWidget() const { return engine_->widget(); }
  // Brings the engine's backdrop in line with the view: an opaque view shows a white page
  // ground, a non-opaque one lets its own background and what lies behind show through.
  void updateNativeBackdrop();

  // The scroll view's bounce of the phone; the engines never scroll past the page's edges,
  // so it is kept as the screens set it.
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }

  void loadRequest(const std::string& url);
  // With method, header fields and a time-out on the Clock (web/WebTypes.h).
  void loadRequest(const URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void reload();
  void stopLoading();
  bool isLoading() const;
  bool canGoBack() const;
  void goBack();
  // The shown document's title and address.
  std::string title() const;
  std::string url() const;

 protected:
  Engine& engine() const { return *engine_; }
  // Runs task on the main thread: at once when called there, else posted to it.
  void onMain(std::function<void()> task);
  // Runs script in the shown page on the main thread (from any thread); done, when given, gets
  // the result there.
  void evaluateOnMain(const std::string& script, std::function<void(const ScriptResult&)> done);

 private:
  std::unique_ptr<Engine> engine_;
  bool bounces_ = true;
  int backdrop_ = -1;  // -1 unset, 0 clear, 1 white
};

}  // namespace web
