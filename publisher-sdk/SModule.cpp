/*
 * Sends host operations to the plug-in behind this module's tag and passes results back through
 * one callback. Results reported while no callback is set go to callBackCaches_. They are moved
 * into pending_ ahead of newer results when delivery happens. Only one thread runs deliverPending
 * at a time. It calls the callback with the mutex released, and any result reported meanwhile
 * joins pending_ for that same loop.
 */
#include "publisher-sdk/SModule.h"

#include "publisher-sdk/SPlugin.h"
#include "publisher-sdk/SPluginManager.h"

SModule::SModule(std::int64_t tag) : tag_(tag) {}

SModule::~SModule() = default;

// Setting a null callback only stores it; the queue stays until a real one arrives.
void SModule::setCallback(Callback callback) {
  std::unique_lock lock(mutex_);
  callback_ = std::move(callback);
  if (callback_) replayLocked(lock);
}

void SModule::callbackWithAction(std::int64_t action, const foundation::Value& result) {
  // The cache entry is made before locking, so the lock covers only the queue work.
  auto cache = std::make_shared<SCallBackCache>(action, result);
  std::unique_lock lock(mutex_);
  if (!callback_) {
    callBackCaches_.push_back(std::move(cache));
    return;
  }
  // Older queued results go in front of the new one. For example, queued A and B plus new C are
  // delivered as A, B, C.
  for (auto& queued : callBackCaches_) pending_.push_back(std::move(queued));
  callBackCaches_.clear();
  pending_.push_back(std::move(cache));
  // Returns at once when another thread is already delivering; that thread's loop picks up the new
  // entries.
  deliverPending(lock);
}

void SModule::runCallBackCaches() {
  std::unique_lock lock(mutex_);
  if (callback_) replayLocked(lock);
}

void SModule::replayLocked(std::unique_lock<std::mutex>& lock) {
  if (callBackCaches_.empty() && pending_.empty()) return;
  for (auto& queued : callBackCaches_) pending_.push_back(std::move(queued));
  callBackCaches_.clear();
  deliverPending(lock);
}

void SModule::deliverPending(std::unique_lock<std::mutex>& lock) {
  if (delivering_) return;  // the delivering thread takes what was just added
  delivering_ = true;
  while (!pending_.empty()) {
    if (!callback_) {
      // Taken away during a delivery: what is left waits for the next callback, still first.
      callBackCaches_.insert(callBackCaches_.begin(), pending_.begin(), pending_.end());
      pending_.clear();
      break;
    }
    auto next = std::move(pending_.front());
    pending_.pop_front();
    // A copy is called, so a setCallback during the call cannot destroy the function that is
    // running.
    auto callback = callback_;
    // Unlocked so the callback may report results or set a callback itself without deadlocking.
    lock.unlock();
    try {
      callback(next->action(), next->result());
    } catch (...) {
      lock.lock();
      delivering_ = false;
      throw;
    }
    lock.lock();
  }
  delivering_ = false;
}

bool SModule::isFunctionSupported(const std::string& name) { return supportingPlugin(name) != nullptr; }

// The parameter goes to the plug-in as a null value.
void SModule::callFunction(const std::string& name) { callFunctionWithParam(name, nullptr); }

void SModule::callFunctionWithParam(const std::string& name, const foundation::Value& param) {
  if (auto plugin = supportingPlugin(name)) plugin->performOperation(name, param);
}

std::shared_ptr<SPlugin> SModule::supportingPlugin(const std::string& name) const {
  // An empty name is never supported, and the plug-in is not asked.
  if (name.empty()) return nullptr;
  auto plugin = pluginOfModule();
  return plugin && plugin->respondsToOperation(name) ? plugin : nullptr;
}

// Only tag 1 maps to plug-in 1; tag 0 and any other tag, such as 5, map to 0.
std::int64_t SModule::getPluginTag() const { return tag_ == 1 ? 1 : 0; }

SModule::Callback SModule::callback() const {
  std::lock_guard lock(mutex_);
  return callback_;
}

std::vector<std::shared_ptr<SCallBackCache>> SModule::callBackCaches() const {
  std::lock_guard lock(mutex_);
  return callBackCaches_;
}

void SModule::setCallBackCaches(std::vector<std::shared_ptr<SCallBackCache>> caches) {
  std::lock_guard lock(mutex_);
  callBackCaches_ = std::move(caches);
}

std::shared_ptr<SPlugin> SModule::pluginOfModule() const { return SPluginManager::getInstance()->getPlugin(getPluginTag()); }
