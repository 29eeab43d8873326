/*
 * Keeps a process-wide, mutex-guarded map from class name to a stack of registrations. add()
 * pushes onto the stack, createErased() consults only the newest entry, and remove() pops it,
 * which brings back the registration beneath.
 */
#include "foundation/ClassRegistry.h"

#include <map>
#include <mutex>
#include <vector>

namespace foundation {
namespace {

struct Entry {
  // The address of a static key made once per Base type; equal addresses mean the same base type
  // was asked for.
  const void* base;
  ClassRegistry::Factory factory;
};

struct Registry {
  std::mutex mutex;
  // Each name's registrations, the one in force last.
  std::map<std::string, std::vector<Entry>, std::less<>> entries;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void ClassRegistry::addErased(const std::string& name, const void* base, Factory factory) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.entries[name].push_back(Entry{base, std::move(factory)});
}

std::shared_ptr<void> ClassRegistry::createErased(std::string_view name, const void* base) {
  Factory factory;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(name);
    // Only the newest registration counts. If its base differs, the answer is nullptr even when an
    // older entry has the requested base.
    if (it == r.entries.end() || it->second.back().base != base) return nullptr;
    factory = it->second.back().factory;
  }
  // The factory is called after the lock is released, so a constructor that itself creates
  // registered classes does not block on this non-recursive mutex.
  return factory();
}

bool ClassRegistry::has(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // Answers for a name registered under any base.
  return r.entries.find(name) != r.entries.end();
}

void ClassRegistry::remove(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(name);
  if (it == r.entries.end()) return;
  it->second.pop_back();
  // A name's vector is erased once empty, so every stored vector has a back() for createErased to
  // read.
  if (it->second.empty()) r.entries.erase(it);
}

}  // namespace foundation
