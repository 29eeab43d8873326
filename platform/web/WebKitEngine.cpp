/*
 * Wraps one WebKitGTK view, with its own user content manager, behind the Engine interface: the
 * view's signals are forwarded to member methods, which turn them into calls on the EngineClient.
 * When GTK cannot start, no view is made, loads fail at once with a "display" error, and the other
 * calls do nothing. The load methods, the timer and the signals share a load's state:
 * loadGeneration_ and finishPending_ hold back the finish until a title is known, failed_ keeps a
 * failed load from also finishing, and timedOut_ turns the timer's stop into a time-out failure.
 */
#include "web/WebKitEngine.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <mutex>

#include "foundation/Log.h"
#include "foundation/Text.h"
#include "web/ScriptText.h"
#include "foundation/RunLoop.h"

namespace web {
namespace {

// Reloads after the page's process ends on its own, counted since the last finished load.
constexpr int kMaxCrashReloads = 3;


NavigationType navigationType(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
    default: return NavigationType::Other;
  }
}

// One per registered handler name, owned by its signal connection and deleted by that connection's
// notify when it is disconnected.
struct HandlerData {
  WebKitEngine* engine;
  std::string name;
};

void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* handler = static_cast<HandlerData*>(data);
  handler->engine->scriptMessage(handler->name, webkit_javascript_result_get_js_value(result));
}

struct Evaluation {
  Engine::ResultHandler done;
};

void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // Only the destructor cancels cancellable_, and done is then dropped without a call.
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_error_free(error);  // the engine is gone
    return;
  }
  ScriptResult answer;
  if (error) {
    // A result that has no JSON form (undefined, a function) is not an error of the script.
    if (!g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT))
      answer.error = error->message;
    g_error_free(error);
  } else if (value) {
    // Undefined and null give no value; anything else gives its String() text, so a title "Home"
    // arrives as "Home" and the number 3 as "3".
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) answer.value = textOf(value);
  }
  if (value) g_object_unref(value);
  evaluation->done(answer);
}

}  // namespace

// GTK is started once per process, on the first caller's thread, and every later call returns that
// first answer; false means there is no display.
bool WebKitEngine::available() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = gtk_init_check(nullptr, nullptr); });
  return started;
}

void WebKitEngine::clearSharedCache() {
  if (!available()) return;
  webkit_web_context_clear_cache(webkit_web_context_get_default());
}

WebKitEngine::WebKitEngine(EngineClient& client) : client_(client) {
  // Without a display, view_, content_ and cancellable_ stay null, which the entry points check
  // before touching WebKit.
  if (!available()) {
    foundation::log("web: no display for the web engine; pages will not load");
    return;
  }
  cancellable_ = g_cancellable_new();
  content_ = webkit_user_content_manager_new();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_, nullptr));
  // The new view's floating reference is taken, so the engine owns the view until the last unref
  // in the destructor.
  g_object_ref_sink(view_);

  g_signal_connect(view_, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) -> gboolean {
                     return static_cast<WebKitEngine*>(self)->decidePolicy(decision, type);
                   }),
                   this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     static_cast<WebKitEngine*>(self)->loadChanged(event);
                   }),
                   this);
  g_signal_connect(view_, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) -> gboolean {
                     static_cast<WebKitEngine*>(self)->loadFailed(uri, error);
                     return TRUE;  // no built-in error page: a failed page stays as it was
                   }),
                   this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                     static_cast<WebKitEngine*>(self)->webProcessTerminated(reason);
                   }),
                   this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                     static_cast<WebKitEngine*>(self)->titleChanged();
                   }),
                   this);
  g_signal_connect(view_, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer self) -> GtkWidget* {
                     WebKitURIRequest* request = webkit_navigation_action_get_request(action);
                     // A request for a new window goes to the client; returning no widget lets
                     // WebKit open nothing itself.
                     static_cast<WebKitEngine*>(self)->client_.engineOpenWindow(
                         {webkit_uri_request_get_uri(request),
                          navigationType(webkit_navigation_action_get_navigation_type(action)), true});
                     return nullptr;
                   }),
                   this);
  g_signal_connect(view_, "script-dialog",
                   G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) -> gboolean {
                     // Only alerts are handled here, and other dialogs fall back to WebKit's own
                     // handling. The alert holds a reference until the client runs its completion,
                     // which closes the dialog and drops that reference, so the completion must
                     // run exactly once.
                     if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_ALERT) return FALSE;
                     webkit_script_dialog_ref(dialog);
                     static_cast<WebKitEngine*>(self)->client_.engineScriptAlert(
                         webkit_script_dialog_get_message(dialog), [dialog] {
                           webkit_script_dialog_close(dialog);
                           webkit_script_dialog_unref(dialog);
                         });
                     return TRUE;
                   }),
                   this);
}

WebKitEngine::~WebKitEngine() {
  if (!view_) return;
  // Order matters: the timer is disarmed and pending evaluations cancelled first, so neither calls
  // back into this engine. The view's signals are then disconnected before loading stops and the
  // view is destroyed, so nothing raised by that reaches the client.
  timeout_.disarm();
  g_cancellable_cancel(cancellable_);
  g_signal_handlers_disconnect_by_data(view_, this);
  // Each removal takes its name out of the list, so the list is emptied from a copy of each name.
  while (!handlers_.empty()) removeMessageHandler(std::string(handlers_.back()));
  // Keyed scripts hold the reference made in setUserScript; anonymous ones were released when
  // added.
  for (auto& [key, script] : keyedScripts_) webkit_user_script_unref(script);
  webkit_web_view_stop_loading(view_);
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
  g_object_unref(content_);
  g_object_unref(cancellable_);
}

void WebKitEngine::failWithoutDisplay(const std::string& url) {
  // Told at once, on the caller's stack, with domain "display" and code -1.
  client_.engineLoadFailed({"display", -1, "no display for the web engine", url});
}

void WebKitEngine::loadURL(const std::string& url) {
  if (!view_) return failWithoutDisplay(url);
  // Each load drops the previous load's timer and time-out mark; loadURL arms no timer of its own.
  timeout_.disarm();
  timedOut_ = false;
  webkit_web_view_load_uri(view_, url.c_str());
}

void WebKitEngine::loadRequest(const URLRequest& request) {
  if (!view_) return failWithoutDisplay(request.url);
  timeout_.disarm();
  timedOut_ = false;
  // Rejected only after the old timer is disarmed, so the previous load's time-out cannot also be
  // reported.
  if (foundation::lowercased(request.method) != "get") {
    client_.engineLoadFailed({"unsupported", -1, "pages load by GET only", request.url});
    return;
  }
  WebKitURIRequest* uri = webkit_uri_request_new(request.url.c_str());
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uri)) {
    for (const auto& [name, value] : request.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  webkit_web_view_load_request(view_, uri);
  g_object_unref(uri);
  std::string url = request.url;
  // Armed after the load starts; the page's commit disarms it, as do a failure and a new load.
  timeout_.arm(request.timeoutInterval, [this, url] { timedOut(url); });
}

void WebKitEngine::timedOut(const std::string& url) {
  // When nothing is loading there is nothing to stop, so the time-out is reported here, and
  // failed_ keeps a later finish from being told.
  if (!webkit_web_view_is_loading(view_)) {
    failed_ = true;
    client_.engineLoadFailed({"timeout", -1001, "the request timed out", url});
    return;
  }
  // Otherwise the load is stopped, and loadFailed turns the cancellation WebKit then reports into
  // the time-out.
  timedOut_ = true;
  webkit_web_view_stop_loading(view_);
}

void WebKitEngine::loadHTML(const std::string& html, const std::string& baseURL) {
  if (!view_) return failWithoutDisplay(baseURL);
  timeout_.disarm();
  timedOut_ = false;
  GBytes* bytes = g_bytes_new(html.data(), html.size());
  // An empty baseURL is passed as null; this kind of load arms no timer.
  webkit_web_view_load_bytes(view_, bytes, "text/html", "UTF-8", baseURL.empty() ? nullptr : baseURL.c_str());
  g_bytes_unref(bytes);
}

void WebKitEngine::reload() {
  if (view_) webkit_web_view_reload(view_);
}

void WebKitEngine::stopLoading() {
  timeout_.disarm();
  if (view_) webkit_web_view_stop_loading(view_);
}

bool WebKitEngine::canGoBack() const { return view_ && webkit_web_view_can_go_back(view_); }

void WebKitEngine::goBack() {
  if (view_) webkit_web_view_go_back(view_);
}

bool WebKitEngine::isLoading() const { return view_ && webkit_web_view_is_loading(view_); }

std::string WebKitEngine::title() const { return title_; }

void WebKitEngine::titleChanged() {
  const char* title = webkit_web_view_get_title(view_);
  // An empty or missing title leaves title_ as it is: this page's title, or empty after a commit.
  if (title && *title) title_ = title;
  // A finish waiting for the title goes out with the first one the page's process sends.
  const bool finishNow = finishPending_ && !title_.empty();
  if (finishNow) finishPending_ = false;
  client_.engineTitleChanged();
  if (finishNow) client_.engineLoadFinished();
}

std::string WebKitEngine::url() const {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  return uri ? uri : "";
}

void WebKitEngine::evaluateScript(const std::string& script, ResultHandler done) {
  // Without a display, done (when given) gets an error at once, on the caller's stack.
  if (!view_) {
    if (done) done({std::nullopt, "no display for the web engine"});
    return;
  }
  if (!done) {
    // Nobody reads the result, so the page's process is not asked to send one back.
    webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return;
  }
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      cancellable_, onEvaluated, new Evaluation{std::move(done)});
}

namespace {

WebKitUserScript* newUserScript(const UserScript& script) {
  // mainFrameOnly picks the top frame alone, otherwise every frame; no address lists limit where
  // the script runs.
  return webkit_user_script_new(
      script.source.c_str(),
      script.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      script.time == InjectionTime::AtDocumentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                     : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
      nullptr, nullptr);
}

}  // namespace

// The manager keeps its own reference, so this one is dropped, and the script can then only go
// with removeAllUserScripts.
void WebKitEngine::addUserScript(const UserScript& script) {
  if (!content_) return;
  WebKitUserScript* user = newUserScript(script);
  webkit_user_content_manager_add_script(content_, user);
  webkit_user_script_unref(user);
}

void WebKitEngine::removeAllUserScripts() {
  if (!content_) return;
  webkit_user_content_manager_remove_all_scripts(content_);
  for (auto& [key, script] : keyedScripts_) webkit_user_script_unref(script);
  keyedScripts_.clear();
}

void WebKitEngine::setUserScript(const std::string& key, const UserScript& script) {
  if (!content_) return;
  // Setting a key again replaces its script instead of adding a second one.
  removeUserScript(key);
  WebKitUserScript* user = newUserScript(script);
  webkit_user_content_manager_add_script(content_, user);
  // The reference from newUserScript is kept so removeUserScript can find this very script later.
  keyedScripts_[key] = user;
}

void WebKitEngine::removeUserScript(const std::string& key) {
  auto it = keyedScripts_.find(key);
  if (!content_ || it == keyedScripts_.end()) return;
  webkit_user_content_manager_remove_script(content_, it->second);
  webkit_user_script_unref(it->second);
  keyedScripts_.erase(it);
}

void WebKitEngine::addMessageHandler(const std::string& name) {
  // A name already registered is ignored, so a message never reaches two handlers of one name.
  if (!content_ || std::find(handlers_.begin(), handlers_.end(), name) != handlers_.end()) return;
  // The signal's detail is the handler name, so each connection receives only the messages posted
  // to its own name.
  std::string signal = "script-message-received::" + name;
  g_signal_connect_data(content_, signal.c_str(), G_CALLBACK(onScriptMessage), new HandlerData{this, name},
                        [](gpointer data, GClosure*) { delete static_cast<HandlerData*>(data); },
                        GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler(content_, name.c_str());
  handlers_.push_back(name);
}

void WebKitEngine::removeMessageHandler(const std::string& name) {
  auto it = std::find(handlers_.begin(), handlers_.end(), name);
  if (!content_ || it == handlers_.end()) return;
  webkit_user_content_manager_unregister_script_message_handler(content_, name.c_str());
  // Matching by signal, detail and function finds the one connection made for this name; its
  // notify then deletes the HandlerData.
  guint signal = g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
  GQuark detail = g_quark_from_string(name.c_str());
  g_signal_handlers_disconnect_matched(content_, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DETAIL |
                                                                  G_SIGNAL_MATCH_FUNC),
                                       signal, detail, nullptr, reinterpret_cast<gpointer>(onScriptMessage),
                                       nullptr);
  // Last: name may be the very entry erased here.
  handlers_.erase(it);
}

void WebKitEngine::applySettings(const EngineSettings& settings) {
  settings_ = settings;
  if (!view_) return;
  WebKitSettings* s = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(s, settings.javaScriptEnabled);
  webkit_settings_set_javascript_can_open_windows_automatically(s, settings.javaScriptCanOpenWindowsAutomatically);
  // A negative size is raised to 0 before it becomes the unsigned type.
  webkit_settings_set_minimum_font_size(s, static_cast<guint32>(std::max(0.0, settings.minimumFontSize)));
  webkit_settings_set_media_playback_requires_user_gesture(s, settings.mediaPlaybackRequiresUserAction);
  webkit_settings_set_media_playback_allows_inline(s, settings.allowsInlineMediaPlayback);
  applyScrollIndicatorStyle();
}

void WebKitEngine::applyScrollIndicatorStyle() {
  // Removes every style sheet in the manager, so calling again never stacks sheets; with the
  // indicator shown, none is put back.
  webkit_user_content_manager_remove_all_style_sheets(content_);
  if (settings_.showsVerticalScrollIndicator) return;
  WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
      "::-webkit-scrollbar:vertical { display: none; width: 0; }", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content_, sheet);
  webkit_user_style_sheet_unref(sheet);
}

void WebKitEngine::setBackgroundColor(double red, double green, double blue, double alpha) {
  if (!view_) return;
  GdkRGBA color{red, green, blue, alpha};
  webkit_web_view_set_background_color(view_, &color);
}

GtkWidget* WebKitEngine::widget() const { return view_ ? GTK_WIDGET(view_) : nullptr; }

bool WebKitEngine::decidePolicy(void* raw, int type) {
  auto* decision = static_cast<WebKitPolicyDecision*>(raw);
  // Responses are left to WebKit: false lets its default handler decide.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return false;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  NavigationAction navigation{webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)),
                              navigationType(webkit_navigation_action_get_navigation_type(action)), true};
  // A new-window navigation goes to the client and is ignored in this view.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    client_.engineOpenWindow(navigation);
    webkit_policy_decision_ignore(decision);
    return true;
  }
  if (client_.engineDecideNavigation(navigation)) webkit_policy_decision_use(decision);
  else webkit_policy_decision_ignore(decision);
  return true;
}

void WebKitEngine::loadChanged(int event) {
  if (event == WEBKIT_LOAD_STARTED) {
    // The new generation turns any title query of an earlier load into a no-op.
    ++loadGeneration_;
    failed_ = false;
    finishPending_ = false;
    client_.engineLoadStarted();
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    timeout_.disarm();  // the page has arrived
    // Cleared so the previous page's title is not told with this one.
    title_.clear();
  } else if (event == WEBKIT_LOAD_FINISHED && !failed_) {
    // A finished load ends the run of crash reloads, so the process may end three more times
    // before reloading stops.
    crashReloads_ = 0;
    // The finish is told once the document's title is known, so a delegate can show it: now
    // when the title came before the finish; else with the title the page's process sends
    // next, which mostly follows the finish closely, or with the page's answer when asked for
    // it (a page without a title sends none), whichever comes first.
    if (!title_.empty()) {
      client_.engineLoadFinished();  // last: the client may end this engine
      return;
    }
    finishPending_ = true;
    unsigned generation = loadGeneration_;
    evaluateScript("document.title", [this, generation](const ScriptResult& result) {
      // Asked during generation 5, an answer arriving after a new load started (6) is dropped, as
      // is one that comes after titleChanged already told the finish, so each load's finish is
      // told once.
      if (generation != loadGeneration_ || !finishPending_) return;
      finishPending_ = false;
      // A page without a title answers an empty string, which then stays the title.
      if (result.value) title_ = *result.value;
      client_.engineLoadFinished();
    });
  }
}

void WebKitEngine::loadFailed(const char* uri, const void* raw) {
  const auto* error = static_cast<const GError*>(raw);
  failed_ = true;
  timeout_.disarm();
  LoadError failure{"network", error ? error->code : -1, error ? error->message : "", uri ? uri : ""};
  // Cancelled and policy failures get their own domains; any other failure keeps "network" with
  // WebKit's code and message.
  if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) failure.domain = "cancelled";
  else if (error && error->domain == WEBKIT_POLICY_ERROR) failure.domain = "policy";
  // A cancellation caused by the timer becomes the time-out error, and the mark is cleared either
  // way, so a later cancellation stays one.
  if (timedOut_ && failure.cancelled()) failure = {"timeout", -1001, "the request timed out", failure.url};
  timedOut_ = false;
  client_.engineLoadFailed(failure);
}

void WebKitEngine::webProcessTerminated(int reason) {
  // An ending asked for through the API is not a crash and gets no reload.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (crashReloads_ >= kMaxCrashReloads) {
    foundation::log("web: the page's process ended again ({}); not reloading", reason);
    return;
  }
  ++crashReloads_;
  foundation::log("web: the page's process ended ({}); reloading", reason);
  webkit_web_view_reload(view_);
}

void WebKitEngine::scriptMessage(const std::string& name, void* raw) {
  auto* value = static_cast<JSCValue*>(raw);
  ScriptMessage message{name, std::nullopt, url()};
  // Only string bodies are passed on, and any other value arrives as no body; the address is the
  // view's address when the message is handled.
  if (value && jsc_value_is_string(value)) message.body = textOf(value);
  client_.engineScriptMessage(message);
}

}  // namespace web
