#pragma once
// A module: the face the host talks to. It forwards operations to the plug-in with the
// matching tag and reports results through one callback (an integer code and a result
// dictionary). Results reported while no callback is set are queued, and replayed in order
// before anything else once one is set.
//
// Results come from the main thread and the page's script thread. The callback and the queue
// are guarded, and deliveries never overlap: a result reported while another thread is
// delivering is handed to that delivery, so the order holds and no thread waits on the host's
// callback (which may itself hop threads).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/NamedException.h"
#include "foundation/Value.h"
#include "publisher-sdk/SCallBackCache.h"

#include "publisher-sdk/SPlugin.h"

class SModule : public std::enable_shared_from_this<SModule> {
 public:
  // The host's callback: the code and the result (a dictionary, or null when absent).
  using Callback = std::function<void(std::int64_t code, const foundation::Value& result)>;

  // initWithTag: 0 the platform module, 1 the share module.
  explicit SModule(std::int64_t tag);
  virtual ~SModule();

  // Stores the callback; a present one first receives the queued results.
  void setCallback(Callback callback);
  // Delivers the result (queued results first), or queues it while no callback is set.
  void callbackWithAction(std::int64_t action, const foundation::Value& result);
  // Delivers the queued results, oldest first, and empties the queue; nothing without a callback.
  void runCallBackCaches();
  // True when name is given, the module's plug-in is loaded and it answers that operation.
  bool isFunctionSupported(const std::string& name);
  // Runs the named operation of the plug-in without an argument, when supported.
  void callFunction(const std::string& name);
  // Runs the named operation of the plug-in with param as its one argument, when supported.
  void callFunctionWithParam(const std::string& name, const foundation::Value& param);
  // The tag of the plug-in behind this module: 1 for the share module, else 0.
  std::int64_t getPluginTag() const;

  std::int64_t tag() const { return tag_; }
  Callback callback() const;
  std::vector<std::shared_ptr<SCallBackCache>> callBackCaches() const;
  void setCallBackCaches(std::vector<std::shared_ptr<SCallBackCache>> caches);

 protected:
  // The loaded plug-in with getPluginTag, or null.
  std::shared_ptr<SPlugin> pluginOfModule() const;
  // The module's plug-in as the interface T; raises "getPlugin" with reason when there is none.
  template <typename T>
  std::shared_ptr<T> requirePlugin(const char* reason) const {
    auto plugin = std::dynamic_pointer_cast<T>(pluginOfModule());
    if (!plugin) throw foundation::NamedException("getPlugin", reason);
    return plugin;
  }
  // The plug-in when it answers the named operation, else null.
  std::shared_ptr<SPlugin> supportingPlugin(const std::string& name) const;

 private:
  // Delivers pending results one by one with the lock released around each call, until none
  // is left or the callback is taken away (then the rest go back to the queue).
  void deliverPending(std::unique_lock<std::mutex>& lock);
  // Moves the queue behind the results already waiting for delivery and delivers them.
  void replayLocked(std::unique_lock<std::mutex>& lock);

  const std::int64_t tag_;
  mutable std::mutex mutex_;
  Callback callback_;
  std::vector<std::shared_ptr<SCallBackCache>> callBackCaches_;
  std::deque<std::shared_ptr<SCallBackCache>> pending_;
  bool delivering_ = false;
};
