#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: threads still running while the process exits may post.
  static auto* center = new NotificationCenter;
  return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, const void* sender, Handler handler) {
  std::lock_guard lock(mutex_);
  const Token token = next_++;
  observers_.push_back(Observer{token, std::move(name), sender, std::make_shared<Handler>(std::move(handler))});
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

bool NotificationCenter::isObserving(Token token) {
  std::lock_guard lock(mutex_);
  return std::any_of(observers_.begin(), observers_.end(), [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo) {
  // Handlers run without the lock, so they may post, observe and remove observers.
  std::vector<Observer> matching;
  {
    std::lock_guard lock(mutex_);
    for (const Observer& o : observers_) {
      if (o.name == name && (o.sender == nullptr || o.sender == object)) matching.push_back(o);
    }
  }
  const Notification note{name, object, userInfo};
  for (const Observer& o : matching) {
    // One removed by an earlier handler of this post is not called.
    if (!isObserving(o.token)) continue;
    if (*o.handler) (*o.handler)(note);
  }
}

}  // namespace foundation
