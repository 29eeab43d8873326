#include "sandbox/ScriptedServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Text.h"

namespace sandbox {
namespace {

// The route a worker thread is answering: the server's logger runs on the same thread once the
// reply has been written.
thread_local std::string routeBeingAnswered;

int toMilliseconds(time_t seconds, time_t microseconds) {
  return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

// Polls until one of the entries is ready or timeoutMs passes (a signal does not shorten the
// wait); the number of ready entries, 0 when none became ready.
int pollUntilReady(pollfd* entries, nfds_t count, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    int ready = ::poll(entries, count, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready >= 0 || errno != EINTR) return std::max(ready, 0);
  }
}

bool pollOne(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  return pollUntilReady(&entry, 1, timeoutMs) > 0;
}

std::string addressText(const sockaddr_storage& address, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof(text));
    port = ntohs(in.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof(text));
    port = ntohs(in6.sin6_port);
  }
  return text;
}

// An accepted connection as the HTTP library reads and writes it: buffered reads (its request
// parser reads a byte at a time) and the server's read and write timeouts.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
      : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  bool is_readable() const override { return start_ < end_ || pollOne(sock_, POLLIN, readTimeoutMs_); }
  bool is_writable() const override { return pollOne(sock_, POLLOUT, writeTimeoutMs_); }

  ssize_t read(char* ptr, size_t size) override {
    if (start_ == end_) {
      if (!pollOne(sock_, POLLIN, readTimeoutMs_)) return -1;
      ssize_t got;
      do got = ::recv(sock_, buffer_, sizeof(buffer_), 0);
      while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      start_ = 0;
      end_ = static_cast<size_t>(got);
    }
    size_t n = std::min(size, end_ - start_);
    std::memcpy(ptr, buffer_ + start_, n);
    start_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  int readTimeoutMs_;
  int writeTimeoutMs_;
  char buffer_[4096];
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace

// The HTTP server under every stand-in: one exchange per connection, announced with
// "Connection: close" (a client that kept the connection for its next request could send it just
// as the server lets the idle connection go, and hear nothing back). A new connection gets
// seconds to send its request: on a loaded machine a client may connect well before it writes,
// and the library's own wait before a first request is its keep-alive timeout, which is the
// wrong knob for that. Stopping wakes the connections still waiting for a first request, so
// none of them holds up stop(); one already sending its request is answered in full.
class OneExchangeServer : public httplib::Server {
 public:
  OneExchangeServer() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~OneExchangeServer() override {
    if (wake_ >= 0) ::close(wake_);
  }

  void setFirstRequestWait(double seconds) { firstRequestWaitMs_ = static_cast<int>(std::lround(seconds * 1000)); }

  // Connections silent until now are closed unread, and so are those accepted later, until rearm().
  void releaseSilentConnections() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof(one));
  }
  void rearm() {
    uint64_t count;
    while (::read(wake_, &count, sizeof(count)) > 0) {
    }
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    bool answered = false;
    if (awaitFirstRequest(sock)) {
      ConnectionStream stream(sock, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                              toMilliseconds(write_timeout_sec_, write_timeout_usec_));
      bool closed = false;
      answered = process_request(stream, /*close_connection=*/true, closed, [](httplib::Request&) {});
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
  }

  // True once the connection has something to read (a request, or its end, which the request
  // reader then meets); false when it stays silent too long or the server is stopping.
  bool awaitFirstRequest(socket_t sock) {
    pollfd entries[2] = {{sock, POLLIN, 0}, {wake_, POLLIN, 0}};
    return pollUntilReady(entries, 2, firstRequestWaitMs_.load()) > 0 && entries[1].revents == 0;
  }

  int wake_;
  std::atomic<int> firstRequestWaitMs_{static_cast<int>(ScriptedServer::kDefaultFirstRequestWait * 1000)};
};

std::string RecordedRequest::header(const std::string& name) const {
  std::string wanted = foundation::lowercased(name);
  for (const auto& [key, value] : headers) {
    if (foundation::lowercased(key) == wanted) return value;
  }
  return "";
}

std::string RecordedRequest::field(const std::string& name) const {
  auto found = fields.find(name);
  if (found == fields.end() || !found->is_string()) return "";
  return found->get<std::string>();
}

Reply Reply::json(const foundation::Value& value, int status) {
  Reply reply;
  reply.status = status;
  reply.body = value.dump();
  return reply;
}

Reply Reply::text(std::string body, std::string contentType, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

Reply Reply::closed() {
  Reply reply;
  reply.closeConnection = true;
  return reply;
}

ScriptedServer::ScriptedServer() : server_(std::make_unique<OneExchangeServer>()) {
  auto handler = [this](const httplib::Request& in, httplib::Response& out) { handle(in, out); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->set_logger([this](const httplib::Request&, const httplib::Response&) {
    if (routeBeingAnswered.empty()) return;
    std::lock_guard lock(mutex_);
    ++answered_[routeBeingAnswered];
    routeBeingAnswered.clear();
  });
  // Replies go out in two writes (head, then body); without TCP_NODELAY (inherited by the
  // accepted sockets) the body waits for the client's delayed acknowledgement.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  });
}

ScriptedServer::~ScriptedServer() {
  if (thread_.joinable() && servedBy_ && *servedBy_ != typeid(ScriptedServer)) {
    std::fprintf(stderr, "sandbox: %s is destroyed while still serving; it must stop() in its own destructor\n",
                 servedBy_->name());
    std::abort();
  }
  stop();
}

bool ScriptedServer::start(int port) {
  if (thread_.joinable()) return true;
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
  }
  server_->rearm();
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
  }
  servedBy_ = &typeid(*this);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket already listens; waiting until the accept loop runs lets stop() always end it.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void ScriptedServer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  stopping_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    server_->releaseSilentConnections();
    thread_.join();
  }
}

void ScriptedServer::setFirstRequestWait(double seconds) { server_->setFirstRequestWait(seconds); }

bool ScriptedServer::isRunning() const { return server_->is_running(); }

std::string ScriptedServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::string ScriptedServer::baseURL() const { return "http://" + hostAndPort() + "/"; }

void ScriptedServer::script(const std::string& route, Reply reply) {
  std::lock_guard lock(mutex_);
  scripted_[route].push_back(std::move(reply));
}

void ScriptedServer::setDefaultReply(const std::string& route, Reply reply) {
  std::lock_guard lock(mutex_);
  defaults_[route] = std::move(reply);
}

void ScriptedServer::clearScripts() {
  std::lock_guard lock(mutex_);
  scripted_.clear();
  defaults_.clear();
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> ScriptedServer::requests(const std::string& route) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> matching;
  for (const auto& request : requests_) {
    if (request.route == route) matching.push_back(request);
  }
  return matching;
}

std::size_t ScriptedServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::size_t ScriptedServer::requestCount(const std::string& route) const { return requests(route).size(); }

std::size_t ScriptedServer::answeredCount() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (const auto& [route, count] : answered_) total += count;
  return total;
}

std::size_t ScriptedServer::answeredCount(const std::string& route) const {
  std::lock_guard lock(mutex_);
  auto found = answered_.find(route);
  return found == answered_.end() ? 0 : found->second;
}

void ScriptedServer::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  answered_.clear();
}

foundation::Value ScriptedServer::decodeForm(const std::string& text) {
  foundation::Value fields = foundation::Value::object();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t equals = pair.find('=');
      std::string key = httplib::detail::decode_url(pair.substr(0, equals), true);
      std::string value = equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true);
      fields[key] = value;
    }
    start = end + 1;
  }
  return fields;
}

std::string ScriptedServer::routeOf(const RecordedRequest& request) const { return request.path; }

Reply ScriptedServer::cannedReply(const RecordedRequest&) { return Reply::text("not found", "text/plain", 404); }

Reply ScriptedServer::replyFor(const RecordedRequest& request) {
  {
    std::lock_guard lock(mutex_);
    auto scripted = scripted_.find(request.route);
    if (scripted != scripted_.end() && !scripted->second.empty()) {
      Reply reply = std::move(scripted->second.front());
      scripted->second.pop_front();
      return reply;
    }
    auto fallback = defaults_.find(request.route);
    if (fallback != defaults_.end()) return fallback->second;
  }
  return cannedReply(request);
}

bool ScriptedServer::waitDelay(double seconds) {
  std::unique_lock lock(mutex_);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  return !stopping_.wait_until(lock, until, [this] { return stopRequested_; });
}

void ScriptedServer::handle(const httplib::Request& in, httplib::Response& out) {
  RecordedRequest request;
  request.method = in.method;
  request.target = in.target;
  request.path = in.path;
  if (auto question = in.target.find('?'); question != std::string::npos) request.query = in.target.substr(question + 1);
  for (const auto& header : in.headers) request.headers.push_back(header);
  request.body = in.body;
  request.fields = decodeForm(request.query);
  std::string contentType = foundation::lowercased(in.get_header_value("Content-Type"));
  if (foundation::startsWith(contentType, "application/x-www-form-urlencoded")) {
    foundation::Value bodyFields = decodeForm(request.body);
    for (const auto& [key, value] : bodyFields.items()) request.fields[key] = value;
  }
  request.route = routeOf(request);
  routeBeingAnswered = request.route;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }

  Reply reply = replyFor(request);
  if (reply.delaySeconds > 0 && !waitDelay(reply.delaySeconds)) {
    reply = Reply::closed();
  }
  out.status = reply.status;
  for (const auto& [name, value] : reply.headers) out.set_header(name, value);
  if (reply.closeConnection) {
    // A promised body that never comes: the client sees the connection end mid-reply.
    out.set_content_provider(reply.body.size() + 64, reply.contentType,
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    return;
  }
  out.set_content(reply.body, reply.contentType);
}

}  // namespace sandbox
