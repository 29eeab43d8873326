#pragma once
// Named notifications, posted synchronously on the posting thread to every matching observer.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Value.h"

namespace foundation {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by identity
  Value userInfo;
};

class NotificationCenter {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Observes name from any sender (sender == nullptr) or from one sender.
  Token addObserver(std::string name, const void* sender, Handler handler);
  // After it returns, the handler is not called again (a post already running may finish).
  void removeObserver(Token token);
  // Calls the handlers registered when the post starts, in the order they were added, on the
  // posting thread; observers added meanwhile hear the next post.
  void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());

 private:
  bool isObserving(Token token);

  struct Observer {
    Token token;
    std::string name;
    const void* sender;
    std::shared_ptr<Handler> handler;
  };
  std::mutex mutex_;
  std::vector<Observer> observers_;
  Token next_ = 1;
};

}  // namespace foundation
