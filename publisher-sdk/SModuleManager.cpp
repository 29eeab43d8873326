/*
 * Keeps one process-wide registry of modules, guarded by a mutex. Adding a module keeps the first
 * one registered for each tag, and lookups return that one.
 */
#include "publisher-sdk/SModuleManager.h"

#include <algorithm>

#include "foundation/Singleton.h"
#include "publisher-sdk/SModule.h"

namespace {

// A function-local static, so the holder exists from its first use whatever the order of static
// initialization.
foundation::Singleton<SModuleManager>& holder() {
  static foundation::Singleton<SModuleManager> h;
  return h;
}

}  // namespace

std::shared_ptr<SModuleManager> SModuleManager::getInstance() {
  return holder().get([] { return std::make_shared<SModuleManager>(); });
}

void SModuleManager::resetInstanceForTests() { holder().reset(); }

void SModuleManager::addModule(const std::shared_ptr<SModule>& module) {
  // Null modules are ignored.
  if (!module) return;
  std::lock_guard lock(mutex_);
  // With a duplicate tag, the module registered earlier stays and the new one is dropped.
  bool taken = std::any_of(modules_.begin(), modules_.end(),
                           [&](const auto& present) { return present->tag() == module->tag(); });
  if (!taken) modules_.push_back(module);
}

std::shared_ptr<SModule> SModuleManager::getModule(std::int64_t tag) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(modules_.begin(), modules_.end(), [&](const auto& m) { return m->tag() == tag; });
  return it == modules_.end() ? nullptr : *it;
}

std::vector<std::shared_ptr<SModule>> SModuleManager::modules() const {
  std::lock_guard lock(mutex_);
  return modules_;
}

void SModuleManager::setModules(std::vector<std::shared_ptr<SModule>> modules) {
  // Nulls are removed before storing, so the tag lookups never reach a null entry; duplicate tags
  // are not removed here.
  std::erase(modules, nullptr);
  std::lock_guard lock(mutex_);
  modules_ = std::move(modules);
}
