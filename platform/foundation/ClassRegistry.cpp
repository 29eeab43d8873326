#include "foundation/ClassRegistry.h"

#include <map>
#include <mutex>

namespace foundation {
namespace {

struct Entry {
  const void* base;
  ClassRegistry::Factory factory;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void ClassRegistry::addErased(const std::string& name, const void* base, Factory factory) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.entries[name] = Entry{base, std::move(factory)};
}

std::shared_ptr<void> ClassRegistry::createErased(std::string_view name, const void* base) {
  Factory factory;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(name);
    if (it == r.entries.end() || it->second.base != base) return nullptr;
    factory = it->second.factory;
  }
  return factory();
}

bool ClassRegistry::has(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.entries.find(name) != r.entries.end();
}

void ClassRegistry::remove(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.entries.find(name); it != r.entries.end()) r.entries.erase(it);
}

}  // namespace foundation
