#include "net/Session.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"

namespace net {

// ---------------------------------------------------------------------------------------------
// Task: the caller's side of an exchange.

struct Task::Private {
  using Event = std::function<void(Task&, ConnectionDelegate&)>;

  // Delegate events in order, the last one possibly final (it ends the task).
  struct Batch {
    std::vector<Event> events;
    bool endsWithFinal = false;
  };

  // Posts a batch of delegate events as one piece of work, so the delivery thread wakes once
  // per network round rather than once per event. Each event still sees the task as a posted
  // event of its own would: a delegate that cancels the task hears nothing after that.
  static void post(const std::shared_ptr<Task>& task, Batch batch) {
    task->target_->post([task, batch = std::move(batch)] {
      for (std::size_t i = 0; i < batch.events.size(); ++i) {
        const bool final = batch.endsWithFinal && i + 1 == batch.events.size();
        std::shared_ptr<ConnectionDelegate> delegate;
        {
          std::lock_guard lock(task->mutex_);
          if (task->cancelled_ || task->finished_) return;
          // Over once its final event comes round, with or without a delegate to hear it.
          if (final) task->finished_ = true;
          delegate = final ? std::move(task->delegate_) : task->delegate_;
        }
        if (delegate) batch.events[i](*task, *delegate);
      }
    });
  }

  static void postResult(const std::shared_ptr<Task>& task, Result result) {
    task->target_->post([task, result = std::move(result)] {
      Completion completion;
      {
        std::lock_guard lock(task->mutex_);
        if (task->cancelled_ || task->finished_) return;
        completion.swap(task->completion_);
        task->finished_ = true;
      }
      if (completion) completion(result);
    });
  }

  static void setCancelHook(Task& task, std::function<void(std::uint64_t)> hook) { task.cancelHook_ = std::move(hook); }

  static bool isLive(const Task& task) {
    std::lock_guard lock(task.mutex_);
    return !task.cancelled_ && !task.finished_;
  }
};

Task::Task(Request request, std::uint64_t identifier, std::shared_ptr<foundation::RunLoop> target)
    : request_(std::move(request)), identifier_(identifier), target_(std::move(target)) {}

Task::~Task() = default;

void Task::cancel() {
  std::shared_ptr<ConnectionDelegate> delegate;
  Completion completion;
  std::function<void(std::uint64_t)> hook;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_ || finished_) return;
    cancelled_ = true;
    delegate.swap(delegate_);
    completion.swap(completion_);
    hook = cancelHook_;
  }
  // The delegate and completion are released outside the lock: releasing them may run code
  // that touches this task again.
  if (hook) hook(identifier_);
}

bool Task::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool Task::isFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

// ---------------------------------------------------------------------------------------------
// The network thread.

namespace {

struct Transfer {
  std::shared_ptr<Task> task;
  bool streaming = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Response response;
  bool responsePosted = false;
  std::string pending;  // body bytes not yet handed on (streaming) or the whole body
  char errorText[CURL_ERROR_SIZE] = {};
  // The body (inflated, when it came compressed) may not pass maxBody bytes: a hostile or broken
  // server could otherwise send until memory runs out.
  std::size_t maxBody = SIZE_MAX;
  std::size_t received = 0;
  bool overLimit = false;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  void readResponseInfo() {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    char* url = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) response.url = url;
  }

  // Delegate events of this network round, handed to the delivery run loop together.
  Task::Private::Batch outbox;

  void queue(Task::Private::Event event, bool final = false) {
    outbox.events.push_back(std::move(event));
    outbox.endsWithFinal = final;
  }

  void queueResponseOnce() {
    if (responsePosted) return;
    responsePosted = true;
    readResponseInfo();
    queue([response = response](Task& t, ConnectionDelegate& d) { d.connectionDidReceiveResponse(t, response); });
  }

  void queueData() {
    if (!streaming || pending.empty()) return;
    queue([data = std::move(pending)](Task& t, ConnectionDelegate& d) { d.connectionDidReceiveData(t, data); });
    pending.clear();
  }

  // Ends a network round: what arrived in it goes to the delivery run loop as one post.
  void deliver() {
    queueData();
    if (outbox.events.empty()) return;
    Task::Private::post(task, std::exchange(outbox, {}));
  }

  // The outcome of a whole-body exchange, between finish() and deliverEnd().
  std::optional<Result> result;

  // Reads the end of the exchange from the handle, which may be reused once this returns.
  void finish(CURLcode code) {
    std::error_code error = code == CURLE_OK ? std::error_code() : transportError(code);
    if (overLimit) {
      const std::string& url = task->request().url;
      foundation::log("net: the reply of {} passed {} bytes; cut off", url.substr(0, url.find('?')), maxBody);
      error = bodyTooLargeError();
    }
    if (streaming) {
      if (!error) queueResponseOnce();
      queueData();
      if (error) {
        queue([error](Task& t, ConnectionDelegate& d) { d.connectionDidFailWithError(t, error); }, true);
      } else {
        queue([](Task& t, ConnectionDelegate& d) { d.connectionDidFinishLoading(t); }, true);
      }
    } else {
      readResponseInfo();
      result = Result{response, std::move(pending), error};
    }
  }

  // Hands the end of the exchange to the delivery run loop.
  void deliverEnd() {
    if (streaming) deliver();
    else if (result) Task::Private::postResult(task, std::move(*result));
  }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t length = size * count;
  std::string_view line(data, length);
  // Each response of a redirect chain starts again with its status line.
  if (foundation::startsWith(line, "HTTP/")) {
    transfer->response.headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer->response.headers.emplace_back(foundation::trimmed(line.substr(0, colon)),
                                            foundation::trimmed(line.substr(colon + 1)));
  }
  return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t length = size * count;
  // Any other answer than length makes libcurl end the exchange.
  if (length > transfer->maxBody - transfer->received) {
    transfer->overLimit = true;
    return 0;
  }
  transfer->received += length;
  try {
    if (transfer->streaming) transfer->queueResponseOnce();
    transfer->pending.append(data, length);
  } catch (const std::bad_alloc&) {
    // No exception may cross libcurl; a body there is no memory for is one too large.
    transfer->overLimit = true;
    return 0;
  }
  return length;
}

bool hasHeader(const Headers& headers, std::string_view name) {
  std::string wanted = foundation::lowercased(name);
  for (const auto& header : headers) {
    if (foundation::lowercased(header.first) == wanted) return true;
  }
  return false;
}

void configure(Transfer& transfer) {
  const Request& request = transfer.task->request();
  CURL* easy = transfer.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 20L);
  // Compressed replies are welcome; brotli is left out, its encoder costs servers more than it
  // saves on the small replies of our APIs.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  if (request.timeoutInterval > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(request.timeoutInterval * 1000.0)));
  }
  if (!hasHeader(request.headers, "User-Agent")) curl_easy_setopt(easy, CURLOPT_USERAGENT, "Orvanta");

  std::string method = foundation::uppercased(request.method);
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method == "POST" || !request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // A body goes out at once, never after waiting for "100 Continue".
  transfer.headers = curl_slist_append(transfer.headers, "Expect:");
  for (const auto& [name, value] : request.headers) {
    std::string line = name + ": " + value;
    if (value.empty()) line = name + ";";  // curl's way of sending an empty header
    transfer.headers = curl_slist_append(transfer.headers, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
}

void initializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct Session::Impl : std::enable_shared_from_this<Session::Impl> {
  CURLM* multi = nullptr;
  std::thread thread;

  mutable std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toAdd;
  std::vector<std::uint64_t> toCancel;
  bool stopping = false;
  std::uint64_t nextIdentifier = 1;
  std::atomic<std::size_t> activeCount{0};
  // Every task made and not yet released, for unfinishedTaskCount (guarded by mutex).
  std::vector<std::weak_ptr<Task>> tasks;
  // Handles of ended exchanges, reset and ready for the next ones (guarded by mutex): making
  // and freeing a handle with its buffers for every request costs more than resetting one.
  std::vector<CURL*> idleHandles;
  static constexpr std::size_t kMaxIdleHandles = 8;

  // Network thread only.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> running;

  Impl() {
    initializeCurlOnce();
    multi = curl_multi_init();
  }

  ~Impl() {
    running.clear();
    toAdd.clear();
    for (CURL* easy : idleHandles) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }

  void startThread() {
    thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "net");
      run();
    });
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy);
    running.clear();
    activeCount = 0;
  }

  void enqueue(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex);
      toAdd.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi);
  }

  void cancel(std::uint64_t identifier) {
    {
      std::lock_guard lock(mutex);
      toCancel.push_back(identifier);
    }
    curl_multi_wakeup(multi);
  }

  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> adds;
      std::vector<std::uint64_t> cancels;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        adds.swap(toAdd);
        cancels.swap(toCancel);
      }
      for (auto& transfer : adds) begin(std::move(transfer));
      for (auto identifier : cancels) drop(identifier);

      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      collectFinished();
      for (auto& [id, transfer] : running) transfer->deliver();
      activeCount = running.size();

      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void begin(std::unique_ptr<Transfer> transfer) {
    std::uint64_t identifier = transfer->task->identifier();
    if (!Task::Private::isLive(*transfer->task)) return;  // cancelled before it began
    if (!transfer->easy || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
      transfer->finish(CURLE_FAILED_INIT);
      transfer->deliverEnd();
      return;
    }
    running.emplace(identifier, std::move(transfer));
  }

  void drop(std::uint64_t identifier) {
    auto found = running.find(identifier);
    if (found == running.end()) return;
    curl_multi_remove_handle(multi, found->second->easy);
    recycle(*found->second);
    running.erase(found);
  }

  // Keeps the handle of an ended transfer for a later one (network thread, out of the multi).
  void recycle(Transfer& transfer) {
    if (!transfer.easy) return;
    curl_easy_reset(transfer.easy);
    std::lock_guard lock(mutex);
    if (idleHandles.size() >= kMaxIdleHandles) return;  // the transfer frees it
    idleHandles.push_back(std::exchange(transfer.easy, nullptr));
  }

  CURL* takeHandle() {
    {
      std::lock_guard lock(mutex);
      if (!idleHandles.empty()) {
        CURL* easy = idleHandles.back();
        idleHandles.pop_back();
        return easy;
      }
    }
    return curl_easy_init();
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->second->easy != message->easy_handle) continue;
        CURLcode code = message->data.result;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running.erase(it);
        curl_multi_remove_handle(multi, transfer->easy);
        transfer->finish(code);
        // The handle is ready for the next exchange before the caller hears of this one.
        recycle(*transfer);
        transfer->deliverEnd();
        break;
      }
    }
  }
};

std::shared_ptr<Session> Session::shared() {
  static std::shared_ptr<Session> session = std::make_shared<Session>();
  return session;
}

Session::Session() : impl_(std::make_shared<Impl>()) { impl_->startThread(); }

Session::~Session() { impl_->stop(); }

namespace {

// The setting "MaxReceivedBodyBytes": far above any reply or picture the program fetches.
std::size_t maxReceivedBodyBytes() {
  constexpr std::int64_t kDefault = 64 << 20;
  return static_cast<std::size_t>(std::max<std::int64_t>(0, foundation::Settings::integer("MaxReceivedBodyBytes", kDefault)));
}

std::shared_ptr<foundation::RunLoop> targetFor(Delivery delivery) {
  return delivery == Delivery::Main ? foundation::RunLoop::main() : foundation::RunLoop::current();
}

}  // namespace

static std::unique_ptr<Transfer> makeTransfer(const std::shared_ptr<Session::Impl>& impl, Request request,
                                              Delivery delivery, bool streaming) {
  std::uint64_t identifier;
  {
    std::lock_guard lock(impl->mutex);
    identifier = impl->nextIdentifier++;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->task = std::make_shared<Task>(std::move(request), identifier, targetFor(delivery));
  {
    std::lock_guard lock(impl->mutex);
    std::erase_if(impl->tasks, [](const std::weak_ptr<Task>& task) { return task.expired(); });
    impl->tasks.push_back(transfer->task);
  }
  std::weak_ptr<Session::Impl> weakImpl = impl;
  Task::Private::setCancelHook(*transfer->task, [weakImpl](std::uint64_t cancelled) {
    if (auto alive = weakImpl.lock()) alive->cancel(cancelled);
  });
  transfer->streaming = streaming;
  transfer->maxBody = maxReceivedBodyBytes();
  transfer->easy = impl->takeHandle();
  if (transfer->easy) configure(*transfer);
  return transfer;
}

std::shared_ptr<Task> Session::start(Request request, std::shared_ptr<ConnectionDelegate> delegate, Delivery delivery) {
  auto transfer = makeTransfer(impl_, std::move(request), delivery, true);
  auto task = transfer->task;
  task->delegate_ = std::move(delegate);
  impl_->enqueue(std::move(transfer));
  return task;
}

std::shared_ptr<Task> Session::dataTask(Request request, Completion completion, Delivery delivery) {
  auto transfer = makeTransfer(impl_, std::move(request), delivery, false);
  auto task = transfer->task;
  task->completion_ = std::move(completion);
  impl_->enqueue(std::move(transfer));
  return task;
}

std::size_t Session::activeTransferCount() const { return impl_->activeCount; }

std::size_t Session::unfinishedTaskCount() const {
  std::vector<std::shared_ptr<Task>> tasks;
  {
    std::lock_guard lock(impl_->mutex);
    for (const auto& weak : impl_->tasks) {
      if (auto task = weak.lock()) tasks.push_back(std::move(task));
    }
  }
  // Each task's own lock is taken outside the session's: a task's cancel hook takes the
  // session's lock while the caller may hold nothing else.
  std::size_t count = 0;
  for (const auto& task : tasks) count += Task::Private::isLive(*task) ? 1 : 0;
  return count;
}

}  // namespace net
