/*
 * Posts JSON through a shared session and gathers each reply per task. POST codes the parameters,
 * starts a task that delivers its events on the calling thread, and records the callbacks under
 * the task's identifier; received data collects in that entry, and finishing or failing takes the
 * entry out and calls its failure or success at most once. One mutex guards the table and the two
 * stored blocks. sharedInstance makes the shared tool on demand; distroyInstance drops it.
 */
#include "channel-sdk/api/BVONetTool.h"

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"

namespace {

foundation::Singleton<BVONetTool>& holder() {
  static foundation::Singleton<BVONetTool> h;
  return h;
}

}  // namespace

std::shared_ptr<BVONetTool> BVONetTool::sharedInstance() {
  return holder().get([] { return std::make_shared<BVONetTool>(); });
}

void BVONetTool::distroyInstance() { holder().reset(); }

void BVONetTool::POST(const std::string& url, const foundation::Value& parameters, Success success,
                      Failure failure) {
  // These keep only the latest call's blocks; each reply uses the copies stored with its own task.
  setSuccessBlock(success);
  setFailureBlock(failure);
  net::Request request;
  request.method = "POST";
  request.url = url;
  request.timeoutInterval = kTimeoutInterval;
  request.headers.emplace_back("Content-Type", "text/html");
  // A body that cannot be coded goes out empty; the server's reply then decides.
  request.body = DecodeGzipBase64::codingJSON(parameters).value_or(std::string());
  // The table entry exists before the first event can arrive: events come on this thread's run
  // loop, after this call returns, and the lock keeps a worker thread's start in order too.
  std::lock_guard lock(mutex_);
  auto task = net::Session::shared()->start(std::move(request), shared_from_this(), net::Delivery::StartingThread);
  // Each entry starts with an empty body.
  connections_[task->identifier()] = Connection{std::string(), std::move(success), std::move(failure)};
}

void BVONetTool::connectionDidReceiveResponse(net::Task& task, const net::Response&) {
  foundation::log("*********************请求开始*********************");
  std::lock_guard lock(mutex_);
  // A new response clears the body, so only data after the last response is decoded.
  if (auto found = connections_.find(task.identifier()); found != connections_.end()) found->second.body.clear();
}

void BVONetTool::connectionDidReceiveData(net::Task& task, std::string_view data) {
  std::lock_guard lock(mutex_);
  // Data for an identifier with no entry is dropped.
  if (auto found = connections_.find(task.identifier()); found != connections_.end()) found->second.body.append(data);
}

std::optional<BVONetTool::Connection> BVONetTool::takeConnection(std::uint64_t identifier) {
  std::lock_guard lock(mutex_);
  // Removed under the lock, so each task's callbacks run at most once, and they run after the lock
  // is released, so a callback may call POST again.
  auto found = connections_.find(identifier);
  if (found == connections_.end()) return std::nullopt;
  Connection connection = std::move(found->second);
  connections_.erase(found);
  return connection;
}

void BVONetTool::connectionDidFinishLoading(net::Task& task) {
  auto connection = takeConnection(task.identifier());
  if (!connection) return;
  bool tooLarge = false;
  auto reply = DecodeGzipBase64::bvo_decodingJSON(connection->body, &tooLarge);
  // An oversized reply goes to failure; any other reply, whatever it decoded to, goes to success.
  if (tooLarge) {
    if (connection->failure) connection->failure(net::bodyTooLargeError());
  } else if (connection->success) {
    connection->success(reply);
  }
}

void BVONetTool::connectionDidFailWithError(net::Task& task, const std::error_code& error) {
  foundation::log("***********************请求失败**************");
  foundation::log("失败信息: {}", error.message());
  auto connection = takeConnection(task.identifier());
  // A failure after the entry was taken, or for an unknown task, calls nothing.
  if (connection && connection->failure) connection->failure(error);
}

BVONetTool::Success BVONetTool::successBlock() const {
  std::lock_guard lock(mutex_);
  return successBlock_;
}

void BVONetTool::setSuccessBlock(Success block) {
  std::lock_guard lock(mutex_);
  successBlock_ = std::move(block);
}

BVONetTool::Failure BVONetTool::failureBlock() const {
  std::lock_guard lock(mutex_);
  return failureBlock_;
}

void BVONetTool::setFailureBlock(Failure block) {
  std::lock_guard lock(mutex_);
  failureBlock_ = std::move(block);
}
