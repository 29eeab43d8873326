#include "support/web/WebTestSupport.h"

#include <httplib.h>

#include <cctype>
#include <condition_variable>
#include <thread>

namespace webtest {

namespace {

std::string loopbackUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

struct PageServer::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

PageServer::PageServer(std::map<std::string, std::pair<std::string, std::string>> pages)
    : impl_(std::make_unique<Impl>()) {
  for (const auto& [path, page] : pages) {
    // Captured under a name of its own: clang before 16 cannot capture a structured binding.
    impl_->server.Get(path, [page = page](const httplib::Request&, httplib::Response& res) {
      res.set_content(page.first, page.second);
    });
  }
  impl_->server.set_keep_alive_max_count(1);  // no idle connection holds up stop()
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  // The thread holds a raw Impl pointer. This stays valid because the destructor joins the thread
  // before impl_ is freed.
  impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
}

PageServer::~PageServer() {
  impl_->server.stop();
  impl_->thread.join();
}

std::string PageServer::url(const std::string& path) const { return loopbackUrl(impl_->port, path); }

struct RequestServer::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::vector<Seen> seen;
};

RequestServer::RequestServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  auto record = [impl](const httplib::Request& req) {
    Seen seen{req.method, req.path, {}};
    for (const auto& [name, value] : req.headers) {
      std::string lower;
      // Header names are lower-cased so tests can look them up regardless of how the client
      // spelled them. A name sent twice keeps the later value.
      for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      seen.headers[lower] = value;
    }
    std::lock_guard lock(impl->mutex);
    impl->seen.push_back(std::move(seen));
  };
  auto page = [record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content("<html><head><title>Pay</title></head><body></body></html>", "text/html");
  };
  auto hang = [impl, record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    std::unique_lock lock(impl->mutex);
    // wait releases the mutex while blocked, so record and seen() can still take it while a
    // request hangs.
    impl->released.wait(lock, [&] { return impl->stopping; });
    res.set_content("late", "text/html");
  };
  for (auto* route : {"/page", "/hang"}) {
    bool hangs = std::string(route) == "/hang";
    // GET, POST and PUT on each route share the same handler.
    impl->server.Get(route, hangs ? httplib::Server::Handler(hang) : httplib::Server::Handler(page));
    impl->server.Post(route, hangs ? httplib::Server::Handler(hang) : httplib::Server::Handler(page));
    impl->server.Put(route, hangs ? httplib::Server::Handler(hang) : httplib::Server::Handler(page));
  }
  impl->server.set_keep_alive_max_count(1);
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
}

RequestServer::~RequestServer() {
  {
    std::lock_guard lock(impl_->mutex);
    // The flag is set under the mutex the waiters use, so a handler cannot check it and then miss
    // the notify.
    impl_->stopping = true;
  }
  // Hanging handlers are released before stop, so their requests can finish and the listen thread
  // can end before join.
  impl_->released.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

std::string RequestServer::url(const std::string& path) const { return loopbackUrl(impl_->port, path); }

std::vector<RequestServer::Seen> RequestServer::seen() const {
  std::lock_guard lock(impl_->mutex);
  // Returns a copy taken under the lock, so callers may read it while requests keep arriving.
  return impl_->seen;
}

}  // namespace webtest
