/*
 * Sends one form-encoded request through net::Session, collects the reply body in chunks, and on
 * completion parses it as JSON to choose between the success and failure callbacks. The callbacks
 * and the running task live under mutex_. They are copied out under the lock and invoked outside
 * it, so a callback may call the setters or cancel without deadlocking. When debugging is on, the
 * request and the reply are logged with secret values replaced by "***".
 */
#include "publisher-sdk/SRequest.h"

#include "foundation/Text.h"
#include "foundation/ValueText.h"
#include "net/FormEncoding.h"
#include "net/JsonBody.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SLog.h"

namespace {

// Signatures, tokens, identity numbers and passwords never reach the log in the clear.
bool isSecretKey(const std::string& key) {
  // The match ignores case, so "Token" and "PWD" are masked. Any key containing "pass", such as
  // "password" or "passport", is masked as well.
  std::string lower = foundation::lowercased(key);
  return lower == "sign" || lower == "token" || lower == "idcard" || lower == "pwd" ||
         foundation::contains(lower, "pass");
}

constexpr const char* kMasked = "***";

void maskSecrets(foundation::Value& value) {
  // Masking recurses through nested objects and arrays. A secret key's whole value is replaced,
  // even when that value is itself an object.
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (isSecretKey(key)) member = kMasked;
      else maskSecrets(member);
    }
  } else if (value.is_array()) {
    for (auto& element : value) maskSecrets(element);
  }
}

// The form text as the log shows it: secret values written as "***".
std::string loggedForm(const foundation::Value& params) {
  std::string text;
  // Parameters that are not an object log as an empty form.
  if (!params.is_object()) return text;
  for (const auto& [key, value] : params.items()) {
    // The "&" goes before every pair except the first.
    if (!text.empty()) text.push_back('&');
    // Pairs follow the map's key order; for example {"a":1,"pwd":"x"} logs as "a=1&pwd=***". Keys
    // are not encoded.
    text += key + "=" + (isSecretKey(key) ? std::string(kMasked) : net::percentEncode(foundation::describe(value)));
  }
  return text;
}

bool debugging() { return SDataCenter::getInstance()->debugEnabled(); }

}  // namespace

SRequest::SRequest() = default;

SRequest::SRequest(std::uint64_t method, std::string url, foundation::Value params, Success success, Failure failure) {
  initWithHttpMethod(method, std::move(url), std::move(params), std::move(success), std::move(failure));
}

SRequest::~SRequest() { cancelAndCleanCallback(); }

void SRequest::initWithHttpMethod(std::uint64_t method, std::string url, foundation::Value params, Success success,
                                  Failure failure) {
  method_ = method;
  url_ = std::move(url);
  params_ = std::move(params);
  // Re-initialising sets the time-out back to 30 seconds, discarding any earlier
  // setTimeoutInterval.
  timeoutInterval_ = 30.0;
  // Only the callbacks are set under the lock; method, URL and params are not guarded by it.
  std::lock_guard lock(mutex_);
  success_ = std::move(success);
  failure_ = std::move(failure);
}

std::string SRequest::dic2HttpStr(const foundation::Value& params) { return net::formEncode(params, false); }

std::string SRequest::urlEncoded(std::string_view text) { return net::percentEncode(text); }

void SRequest::asyncExecute() {
  std::string form = dic2HttpStr(params_);
  net::Request request;
  request.timeoutInterval = timeoutInterval_;
  if (method_ == MethodGet) {
    request.method = "GET";
    // GET puts the form after "?"; with no parameters the URL ends in a bare "?".
    request.url = url_ + "?" + form;
  } else {
    request.method = "POST";
    request.url = url_;
    request.body = form;
  }
  // The session receives shared_from_this(), so the request must already be owned by a shared_ptr
  // before asyncExecute is called.
  auto connection = net::Session::shared()->start(std::move(request), shared_from_this());
  {
    std::lock_guard lock(mutex_);
    connection_ = connection;
  }
  // The log shows the masked form rather than the text actually sent, and the POST body is shown
  // as a query.
  if (debugging()) SLog::write((method_ == MethodGet ? "Get:" : "Post:") + url_ + "?" + loggedForm(params_));
}

void SRequest::cancel() {
  std::shared_ptr<net::Task> connection;
  {
    std::lock_guard lock(mutex_);
    // Swapping takes the task out under the lock, so it is cancelled once and outside the lock.
    connection.swap(connection_);
  }
  if (connection) connection->cancel();
  // The partial body is discarded, so a later start begins with an empty buffer.
  receiveData_.clear();
}

void SRequest::cancelAndCleanCallback() {
  cancel();
  Success success;
  Failure failure;
  // The locals are declared before the lock, so the old callbacks and whatever they capture are
  // destroyed after mutex_ is released.
  std::lock_guard lock(mutex_);
  success.swap(success_);
  failure.swap(failure_);
}

// Each new response starts the body afresh, so data from an earlier response never mixes with the
// final one.
void SRequest::connectionDidReceiveResponse(net::Task&, const net::Response&) { receiveData_.clear(); }

void SRequest::connectionDidReceiveData(net::Task&, std::string_view data) { receiveData_.append(data); }

void SRequest::logReply() const {
  std::error_code notJson;
  // The log uses a lenient parse and ignores its error; text that is not JSON is logged raw and
  // unmasked.
  auto reply = net::parseJsonBody(receiveData_, false, notJson);
  if (reply) maskSecrets(*reply);
  SLog::write("response=" + (reply ? reply->dump() : receiveData_));
}

void SRequest::connectionDidFinishLoading(net::Task&) {
  if (debugging()) logReply();
  std::error_code error;
  // This strict parse, not the logging one, decides between success and failure.
  auto reply = net::parseJsonBody(receiveData_, true, error);
  Success success;
  Failure failure;
  {
    std::lock_guard lock(mutex_);
    // The task is dropped before the callbacks run, so connection() is already null inside them.
    connection_.reset();
    // Copies let a callback replace or clear the callbacks without affecting the call in progress.
    success = success_;
    failure = failure_;
  }
  // self keeps the request alive through the callback even if the callback drops every other
  // reference to it.
  auto self = shared_from_this();
  if (reply) {
    // A reply that parses but has no success callback is reported to no one; the failure callback
    // is not tried.
    if (success) success(self, *reply);
  } else if (failure) {
    failure(self, SError::errorWithError(error));
  }
}

void SRequest::connectionDidFailWithError(net::Task&, const std::error_code& error) {
  Failure failure;
  {
    std::lock_guard lock(mutex_);
    connection_.reset();
    failure = failure_;
  }
  // A network error goes only to the failure callback, wrapped in an SError.
  if (failure) failure(shared_from_this(), SError::errorWithError(error));
}

SRequest::Success SRequest::success() const {
  // Callbacks are read and set under mutex_ because cancelAndCleanCallback may clear them from
  // another thread.
  std::lock_guard lock(mutex_);
  return success_;
}

void SRequest::setSuccess(Success success) {
  std::lock_guard lock(mutex_);
  success_ = std::move(success);
}

SRequest::Failure SRequest::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void SRequest::setFailure(Failure failure) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(failure);
}

std::shared_ptr<net::Task> SRequest::connection() const {
  std::lock_guard lock(mutex_);
  return connection_;
}
