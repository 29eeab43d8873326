/*
 * Runs pages without a display. Each committed page gets its own JavaScriptCore context, a
 * script-built window (kPrelude) whose hooks call back into C++, and timers on the main run loop.
 * start cancels the running load, then on a later turn asks the client, fetches the page and calls
 * commit. commit updates history, installs a new Page, re-adds message handlers and runs user and
 * page scripts before firing load events. A generation counter, bumped by every cancel and
 * time-out, lets late callbacks see they are stale, and alive_ expires with the engine for posted
 * tasks to check.
 */
#include "web/HeadlessEngine.h"

#include <glib.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "foundation/Log.h"
#include "web/ScriptText.h"
#include "foundation/RunLoop.h"
#include "foundation/Value.h"
#include "web/PageDocument.h"

namespace web {
namespace {

// The window of a headless page. Runs once per page, before any script of the page; it gets the
// native hooks and the page's address parts and answers the hooks the engine calls later.
constexpr const char* kPrelude = R"JS((function (native, infoText) {
  'use strict';
  var info = JSON.parse(infoText);
  var g = globalThis;
  g.window = g; g.self = g; g.top = g; g.parent = g; g.frames = g;
  var listeners = {};
  function add(type, f) { if (typeof f === 'function') (listeners[type] = listeners[type] || []).push(f); }
  function remove(type, f) {
    var l = listeners[type]; if (!l) return;
    var i = l.indexOf(f); if (i >= 0) l.splice(i, 1);
  }
  function fire(type, target) {
    (listeners[type] || []).slice().forEach(function (f) {
      try { f.call(target, {type: type, target: target}); } catch (e) { native.log('error', String(e)); }
    });
  }
  g.addEventListener = add; g.removeEventListener = remove;
  var title = info.title;
  var loc = {};
  ['origin', 'protocol', 'host', 'hostname', 'port', 'pathname', 'search', 'hash'].forEach(function (k) {
    Object.defineProperty(loc, k, {get: function () { return info[k]; }, enumerable: true});
  });
  Object.defineProperty(loc, 'href', {
    get: function () { return info.href; },
    set: function (v) { native.navigate(String(v), false); }, enumerable: true});
  loc.assign = function (u) { native.navigate(String(u), false); };
  loc.replace = function (u) { native.navigate(String(u), true); };
  loc.reload = function () { native.reload(); };
  loc.toString = function () { return info.href; };
  Object.defineProperty(g, 'location', {
    get: function () { return loc; }, set: function (v) { native.navigate(String(v), false); }});
  var doc = {readyState: 'loading', URL: info.href, addEventListener: add, removeEventListener: remove};
  Object.defineProperty(doc, 'title', {
    get: function () { return title; },
    set: function (v) { title = String(v); native.titleChanged(); }, enumerable: true});
  Object.defineProperty(doc, 'location', {get: function () { return loc; }});
  g.document = doc;
  var handlers = {};
  g.webkit = {messageHandlers: handlers};
  function timer(repeats) {
    return function (f, ms) {
      var args = Array.prototype.slice.call(arguments, 2);
      var run = typeof f === 'function' ? function () { f.apply(g, args); } : function () { (0, eval)(String(f)); };
      return native.setTimer(run, Number(ms) || 0, repeats);
    };
  }
  g.setTimeout = timer(false); g.setInterval = timer(true);
  g.clearTimeout = g.clearInterval = function (id) { native.clearTimer(Number(id) || 0); };
  function logger(level) {
    return function () { native.log(level, Array.prototype.map.call(arguments, String).join(' ')); };
  }
  g.console = {log: logger('log'), info: logger('info'), warn: logger('warn'), error: logger('error'), debug: logger('debug')};
  g.open = function (u) { native.openWindow(String(u)); return null; };
  g.alert = function (m) { native.alert(String(m)); };
  return {
    addHandler: function (name) {
      handlers[name] = {postMessage: function (v) { native.post(name, v); }};
    },
    removeHandler: function (name) { delete handlers[name]; },
    fireLoad: function () {
      doc.readyState = 'interactive'; fire('DOMContentLoaded', doc);
      doc.readyState = 'complete'; fire('load', g);
      if (typeof g.onload === 'function') { try { g.onload({type: 'load'}); } catch (e) { native.log('error', String(e)); } }
    }
  };
}))JS";


foundation::Value addressParts(const std::string& url, const std::string& title) {
  foundation::Value info = {{"href", url},     {"origin", originOf(url)}, {"protocol", ""},
                            {"host", ""},      {"hostname", ""},          {"port", ""},
                            {"pathname", ""},  {"search", ""},            {"hash", ""},
                            {"title", title}};
  if (GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr)) {
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    info["protocol"] = text(g_uri_get_scheme(uri)) + ":";
    info["hostname"] = text(g_uri_get_host(uri));
    int port = g_uri_get_port(uri);
    // g_uri_get_port answers -1 when there is no port, so only a real port shows up in port and
    // host.
    info["port"] = port > 0 ? std::to_string(port) : "";
    info["host"] = info["hostname"].get<std::string>() + (port > 0 ? ":" + std::to_string(port) : "");
    info["pathname"] = text(g_uri_get_path(uri));
    if (g_uri_get_query(uri)) info["search"] = "?" + text(g_uri_get_query(uri));
    if (g_uri_get_fragment(uri)) info["hash"] = "#" + text(g_uri_get_fragment(uri));
    g_uri_unref(uri);
  }
  return info;
}

// WebKitGTK's UI side and our in-process JavaScriptCore share one runtime library, and with
// it one record of which thread is the process's main thread and one run loop per thread.
// WebKit writes that record when it starts; JavaScriptCore's own API does not. A context
// made on the main thread before WebKit has started binds the main thread's run loop to a
// private GLib main context that nobody runs; WebKit later adopts that same run loop, so the
// answers of its web and network processes are never dispatched and every WebKit page of
// the process stays blank. Starting WebKit's side first (no display needed) makes the main
// thread's run loop the default main context's, where GTK and our main loop run.
void startSharedScriptRuntime() {
  if (!foundation::RunLoop::isMainThread()) return;  // only the main thread's record matters
  static std::once_flag once;
  // Taking and at once dropping a reference to the web context class is enough to start WebKit's
  // side; the class reference itself is not kept.
  std::call_once(once, [] { g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT)); });
}

}  // namespace

// One loaded page: its script context, the hooks its window calls, and its timers.
struct HeadlessEngine::Page : std::enable_shared_from_this<Page> {
  // A non-owning back pointer through which the native hooks reach the engine's client and handler
  // set; posted tasks check the engine's liveness separately through alive_.
  HeadlessEngine* engine = nullptr;
  // context and api are owned references, released in the destructor.
  JSCContext* context = nullptr;
  JSCValue* api = nullptr;
  std::string url;
  // Message of the last uncaught exception, written by the context's exception handler and cleared
  // before each evaluation.
  std::string lastError;
  struct Timer {
    JSCValue* function;
    bool repeats;
    foundation::RunLoop::TimerId runLoopTimer;
  };
  // Keyed by the id handed back to the page; each entry holds a reference to its function until it
  // fires once, is cleared, or the page goes.
  std::map<int, Timer> timers;
  // Ids start at 1, so clearTimeout with a non-numeric id, which the prelude turns into 0, never
  // matches a timer.
  int nextTimer = 1;

  // Cancels every pending run-loop timer before releasing the functions, so none stays scheduled
  // for this page.
  ~Page() {
    for (auto& [id, timer] : timers) {
      foundation::RunLoop::main()->cancel(timer.runLoopTimer);
      g_object_unref(timer.function);
    }
    if (api) g_object_unref(api);
    if (context) g_object_unref(context);
  }

  // A fresh undefined value for hooks to return; the caller takes the reference.
  JSCValue* undefined() { return jsc_value_new_undefined(context); }

  // Evaluates code; answers the result (owned) and leaves any error in lastError.
  JSCValue* evaluate(const std::string& code, const std::string& sourceURL) {
    lastError.clear();
    // The explicit length lets scripts hold NUL bytes; line numbers in error reports start at 1.
    return jsc_context_evaluate_with_source_uri(context, code.data(), static_cast<gssize>(code.size()),
                                                sourceURL.c_str(), 1);
  }

  // Calls one method of the object the prelude returned. An empty argument calls the method with
  // no arguments at all.
  void callApi(const char* name, const std::string& argument = {}) {
    JSCValue* function = jsc_value_object_get_property(api, name);
    JSCValue* result = argument.empty()
                           ? jsc_value_function_call(function, G_TYPE_NONE)
                           : jsc_value_function_call(function, G_TYPE_STRING, argument.c_str(), G_TYPE_NONE);
    if (result) g_object_unref(result);
    g_object_unref(function);
  }

  // Wraps body as a variadic JS function set on object. The heap copy of body belongs to the
  // function and is deleted by the destroy notify when the function is collected. The local
  // reference is dropped once the property holds one.
  void addNative(JSCValue* object, const char* name, std::function<JSCValue*(GPtrArray*)> body) {
    auto* stored = new std::function<JSCValue*(GPtrArray*)>(std::move(body));
    JSCValue* function = jsc_value_new_function_variadic(
        context, name,
        G_CALLBACK(+[](GPtrArray* args, gpointer data) -> JSCValue* {
          return (*static_cast<std::function<JSCValue*(GPtrArray*)>*>(data))(args);
        }),
        stored, [](gpointer data) { delete static_cast<std::function<JSCValue*(GPtrArray*)>*>(data); },
        JSC_TYPE_VALUE);
    jsc_value_object_set_property(object, name, function);
    g_object_unref(function);
  }

  // Missing arguments come back as nullptr instead of reading past args->len; textArg then gives
  // empty text.
  static JSCValue* arg(GPtrArray* args, guint i) {
    return i < args->len ? static_cast<JSCValue*>(g_ptr_array_index(args, i)) : nullptr;
  }
  static std::string textArg(GPtrArray* args, guint i) {
    JSCValue* v = arg(args, i);
    return v ? textOf(v) : std::string();
  }

  // A one-shot timer is erased before its call, so a clearTimeout inside its own callback finds
  // nothing. The extra reference keeps the function alive after the erase.
  void fireTimer(int id) {
    auto it = timers.find(id);
    if (it == timers.end()) return;
    JSCValue* function = g_object_ref(it->second.function);
    if (!it->second.repeats) {
      g_object_unref(it->second.function);
      timers.erase(it);
    }
    auto keep = shared_from_this();  // the callback may navigate away
    JSCValue* result = jsc_value_function_call(function, G_TYPE_NONE);
    if (result) g_object_unref(result);
    g_object_unref(function);
  }

  void install(const std::string& title);
};

// Needs the Page already owned by a shared_ptr, since weak_from_this is taken here; commit makes
// page_ own it first.
void HeadlessEngine::Page::install(const std::string& title) {
  startSharedScriptRuntime();
  context = jsc_context_new();
  // The handler receives the raw Page and lives only as long as the context, which the Page owns.
  jsc_context_push_exception_handler(
      context,
      [](JSCContext*, JSCException* exception, gpointer data) {
        auto* page = static_cast<Page*>(data);
        gchar* report = jsc_exception_report(exception);
        page->lastError = jsc_exception_get_message(exception) ? jsc_exception_get_message(exception) : "error";
        foundation::log("web: script error: {}", report ? report : page->lastError);
        g_free(report);
      },
      this, nullptr);

  JSCValue* native = jsc_value_new_object(context, nullptr, nullptr);
  std::weak_ptr<Page> weak = weak_from_this();
  // Messages reach the client only for names still registered on the engine. A string body is
  // kept; any other value arrives without a body. The page's URL goes along.
  addNative(native, "post", [this](GPtrArray* args) {
    std::string name = textArg(args, 0);
    JSCValue* value = arg(args, 1);
    if (engine->handlers_.count(name)) {
      ScriptMessage message{name, std::nullopt, url};
      if (value && jsc_value_is_string(value)) message.body = textOf(value);
      engine->client_.engineScriptMessage(message);
    }
    return undefined();
  });
  // Script navigation is posted rather than run at once, because it would replace the page whose
  // script is running. The task acts only if the engine and this page both still exist and the
  // page is still shown. A true second argument, sent by location.replace, turns off addsHistory.
  addNative(native, "navigate", [this, weak](GPtrArray* args) {
    Request request{resolveURL(url, textArg(args, 0)), std::nullopt, NavigationType::Other,
                    !(arg(args, 1) && jsc_value_to_boolean(arg(args, 1)))};
    HeadlessEngine* target = engine;
    std::weak_ptr<bool> alive = engine->alive_;
    foundation::RunLoop::main()->post([target, alive, weak, request] {
      if (alive.lock() && weak.lock() && target->page_ == weak.lock()) target->start(request);
    });
    return undefined();
  });
  // Posted and checked the same way as navigate.
  addNative(native, "reload", [this, weak](GPtrArray*) {
    HeadlessEngine* target = engine;
    std::weak_ptr<bool> alive = engine->alive_;
    foundation::RunLoop::main()->post([target, alive, weak] {
      if (alive.lock() && weak.lock() && target->page_ == weak.lock()) target->reload();
    });
    return undefined();
  });
  addNative(native, "titleChanged", [this](GPtrArray*) {
    engine->client_.engineTitleChanged();
    return undefined();
  });
  // A missing or non-function callback gets no id. Delays are in milliseconds; negative ones
  // become 0, and repeating ones are floored at 4 ms, so setInterval(f, 0) repeats every 0.004 s.
  // The run-loop task holds the page only weakly.
  addNative(native, "setTimer", [this, weak](GPtrArray* args) {
    JSCValue* function = arg(args, 0);
    double ms = arg(args, 1) ? jsc_value_to_double(arg(args, 1)) : 0;
    bool repeats = arg(args, 2) && jsc_value_to_boolean(arg(args, 2));
    if (!function || !jsc_value_is_function(function)) return undefined();
    int id = nextTimer++;
    double seconds = std::max(ms, repeats ? 4.0 : 0.0) / 1000.0;
    auto runLoopTimer = foundation::RunLoop::main()->addTimer(seconds, repeats, [weak, id] {
      if (auto page = weak.lock()) page->fireTimer(id);
    });
    timers[id] = Timer{g_object_ref(function), repeats, runLoopTimer};
    return jsc_value_new_number(context, id);
  });
  // Unknown ids are ignored, so clearing twice, or after a one-shot timer has fired, does nothing.
  addNative(native, "clearTimer", [this](GPtrArray* args) {
    int id = arg(args, 0) ? jsc_value_to_int32(arg(args, 0)) : 0;
    if (auto it = timers.find(id); it != timers.end()) {
      foundation::RunLoop::main()->cancel(it->second.runLoopTimer);
      g_object_unref(it->second.function);
      timers.erase(it);
    }
    return undefined();
  });
  addNative(native, "log", [this](GPtrArray* args) {
    foundation::log("web: console {}: {}", textArg(args, 0), textArg(args, 1));
    return undefined();
  });
  // window.open only tells the client the resolved address; the prelude gives the page null back.
  addNative(native, "openWindow", [this](GPtrArray* args) {
    engine->client_.engineOpenWindow({resolveURL(url, textArg(args, 0)), NavigationType::Other, true});
    return undefined();
  });
  // The engine passes a done that does nothing, because the page's script has already gone on by
  // the time the client answers.
  addNative(native, "alert", [this](GPtrArray* args) {
    engine->client_.engineScriptAlert(textArg(args, 0), [] {});
    return undefined();
  });

  // The prelude evaluates to a function. Calling it with the native object and the address JSON
  // builds the window and returns the api object that callApi uses.
  JSCValue* prelude = evaluate(kPrelude, "orvanta:prelude");
  std::string info = addressParts(url, title).dump();
  api = jsc_value_function_call(prelude, JSC_TYPE_VALUE, native, G_TYPE_STRING, info.c_str(), G_TYPE_NONE);
  g_object_unref(prelude);
  g_object_unref(native);
}

HeadlessEngine::HeadlessEngine(EngineClient& client) : client_(client) {}

// Drops the page, and with it its timers, before any member of the engine is destroyed.
HeadlessEngine::~HeadlessEngine() {
  *alive_ = false;
  page_.reset();
}

void HeadlessEngine::loadURL(const std::string& url) { start({url, std::nullopt, NavigationType::Other, true}); }

// The time-out is armed after start, because start's cancelCurrentLoad disarms any earlier one.
void HeadlessEngine::loadRequest(const URLRequest& request) {
  Request load{request.url, std::nullopt, NavigationType::Other, true};
  load.method = request.method;
  load.headers = request.headers;
  start(load);
  std::string url = request.url;
  timeout_.arm(request.timeoutInterval, [this, url] { timedOut(url); });
}

// page_ is left as it was; only the pending fetch is made stale.
void HeadlessEngine::timedOut(const std::string& url) {
  ++generation_;  // the page that comes late is not shown
  loading_ = false;
  client_.engineLoadFailed({"timeout", -1001, "the request timed out", url});
}

void HeadlessEngine::loadHTML(const std::string& html, const std::string& baseURL) {
  // An empty base URL loads the HTML under about:blank; the HTML travels inside the request.
  start({baseURL.empty() ? "about:blank" : baseURL, html, NavigationType::Other, true});
}

// Repeats the current history entry without adding one; commit keeps historyIndex_ for a Reload.
void HeadlessEngine::reload() {
  if (history_.empty()) return;
  Request request = history_[historyIndex_];
  request.type = NavigationType::Reload;
  request.addsHistory = false;
  start(request);
}

void HeadlessEngine::stopLoading() { cancelCurrentLoad(); }

bool HeadlessEngine::canGoBack() const { return historyIndex_ > 0 && !history_.empty(); }

// commit moves historyIndex_ back only when this load commits, so a back load that is cancelled or
// refused leaves history as it was.
void HeadlessEngine::goBack() {
  if (!canGoBack()) return;
  Request request = history_[historyIndex_ - 1];
  request.type = NavigationType::BackForward;
  request.addsHistory = false;
  start(request);
}

// Reads document.title from the live page, so a title a script set is seen; a null or undefined
// title gives empty text.
std::string HeadlessEngine::title() const {
  if (!page_ || !page_->api) return {};
  JSCValue* global = jsc_context_get_global_object(page_->context);
  JSCValue* document = jsc_value_object_get_property(global, "document");
  std::string text;
  if (jsc_value_is_object(document)) {
    JSCValue* title = jsc_value_object_get_property(document, "title");
    if (!jsc_value_is_undefined(title) && !jsc_value_is_null(title)) text = textOf(title);
    g_object_unref(title);
  }
  g_object_unref(document);
  g_object_unref(global);
  return text;
}

std::string HeadlessEngine::url() const { return page_ ? page_->url : std::string(); }

// Runs at once on the calling thread, and keep holds the page while the script runs. value is set
// only when there is no error and the script gave neither undefined nor null. Errors come from the
// exception handler through lastError.
void HeadlessEngine::evaluateScript(const std::string& script, ResultHandler done) {
  ScriptResult result;
  if (!page_) {
    result.error = "no page is shown";
  } else if (!settings_.javaScriptEnabled) {
    result.error = "scripts are off";
  } else {
    auto keep = page_;
    JSCValue* value = keep->evaluate(script, keep->url);
    result.error = keep->lastError;
    if (done && value && result.error.empty() && !jsc_value_is_undefined(value) && !jsc_value_is_null(value))
      result.value = textOf(value);
    if (value) g_object_unref(value);
  }
  if (done) done(result);
}

// Appended with an empty key; commit runs all scripts in list order.
void HeadlessEngine::addUserScript(const UserScript& script) { userScripts_.push_back({{}, script}); }

void HeadlessEngine::removeAllUserScripts() { userScripts_.clear(); }

// Replaces the first script under key in place, so it keeps its position, or appends it.
void HeadlessEngine::setUserScript(const std::string& key, const UserScript& script) {
  auto it = std::find_if(userScripts_.begin(), userScripts_.end(), [&](const KeyedScript& k) { return k.key == key; });
  if (it != userScripts_.end()) it->script = script;
  else userScripts_.push_back({key, script});
}

void HeadlessEngine::removeUserScript(const std::string& key) {
  std::erase_if(userScripts_, [&](const KeyedScript& k) { return k.key == key; });
}

// A name already registered is ignored. A new one reaches the shown page at once, and commit adds
// every registered name to each new page.
void HeadlessEngine::addMessageHandler(const std::string& name) {
  if (!handlers_.insert(name).second) return;
  if (page_) page_->callApi("addHandler", name);
}

// Only a name that was registered is taken back from the shown page.
void HeadlessEngine::removeMessageHandler(const std::string& name) {
  if (!handlers_.erase(name)) return;
  if (page_) page_->callApi("removeHandler", name);
}

// Disarms the time-out and stales pending work even when nothing is loading. The client hears of a
// cancel only for a load that had already started.
void HeadlessEngine::cancelCurrentLoad() {
  timeout_.disarm();
  ++generation_;
  if (!loading_) return;
  loading_ = false;
  client_.engineLoadFailed({"cancelled", -999, "the load was stopped", url()});
}

void HeadlessEngine::start(Request request) {
  cancelCurrentLoad();
  std::uint64_t generation = generation_;
  std::weak_ptr<bool> alive = alive_;
  // Loads begin on a later turn of the run loop, as a real engine's do.
  foundation::RunLoop::main()->post([this, alive, generation, request] {
    // A later start or cancel has bumped generation_, so a stale task returns without telling the
    // client anything.
    if (!alive.lock() || generation != generation_) return;
    // A refused navigation leaves loading_ false and reports no failure.
    if (!client_.engineDecideNavigation({request.url, request.type, true})) return;
    loading_ = true;
    client_.engineLoadStarted();
    URLRequest http(request.url);
    http.method = request.method;
    http.headers = request.headers;
    fetchPage(http, request.html, [this, alive, generation, request](FetchResult fetched, PageDocument doc) {
      // Checked again because a load or cancel may have come while fetching. A fetch error ends
      // the load; success commits.
      if (!alive.lock() || generation != generation_) return;
      timeout_.disarm();
      if (!fetched.error.empty()) {
        loading_ = false;
        client_.engineLoadFailed({"network", -1, fetched.error, request.url});
        return;
      }
      commit(request, fetched, doc);
    });
  });
}

void HeadlessEngine::commit(const Request& request, const FetchResult& fetched, const PageDocument& doc) {
  // The generation this commit belongs to. A script that starts another load or stops this one
  // changes generation_, which ends the runs below.
  std::uint64_t generation = generation_;
  Request entry = request;
  entry.url = fetched.url;
  // A new entry drops the forward history. With entries A B C and historyIndex_ 0, loading D
  // leaves A D with the index at 1.
  if (request.addsHistory) {
    if (!history_.empty()) history_.resize(historyIndex_ + 1);
    history_.push_back(entry);
    historyIndex_ = history_.size() - 1;
  } else if (request.type == NavigationType::BackForward && historyIndex_ > 0) {
    --historyIndex_;
  } else if (!history_.empty() && request.type != NavigationType::Reload) {
    history_[historyIndex_] = entry;  // location.replace
  }

  // page_ is set before install, so hooks see this page as current and install can take
  // weak_from_this.
  auto page = std::make_shared<Page>();
  page->engine = this;
  page->url = fetched.url;
  page_ = page;
  page->install(doc.title);
  for (const std::string& name : handlers_) page->callApi("addHandler", name);
  client_.engineTitleChanged();

  // Each script runs only while this commit is still current; after a script navigates or stops
  // the load, the rest are skipped.
  auto run = [&](const std::string& source, const std::string& sourceURL) {
    if (generation != generation_ || page_ != page) return;
    JSCValue* result = page->evaluate(source, sourceURL);
    if (result) g_object_unref(result);
  };
  // A copy: a script may make the page's view replace the list while it runs.
  const auto scripts = userScripts_;
  // Order: document-start user scripts, then the page's own scripts when JavaScript is on, then
  // document-end user scripts. Page scripts that could not be fetched are logged and skipped.
  for (const auto& [key, script] : scripts)
    if (script.time == InjectionTime::AtDocumentStart) run(script.source, "orvanta:user-script");
  if (settings_.javaScriptEnabled) {
    for (const PageScript& script : doc.scripts) {
      if (!script.fetched) {
        foundation::log("web: script not loaded: {}", script.src);
        continue;
      }
      run(script.source, script.src.empty() ? page->url : script.src);
    }
  }
  for (const auto& [key, script] : scripts)
    if (script.time == InjectionTime::AtDocumentEnd) run(script.source, "orvanta:user-script");
  // Checked again around fireLoad, since load listeners can also start another load; only an
  // untouched commit reports finished.
  if (generation != generation_ || page_ != page) return;
  page->callApi("fireLoad");
  if (generation != generation_ || page_ != page) return;
  loading_ = false;
  client_.engineLoadFinished();
}

}  // namespace web
