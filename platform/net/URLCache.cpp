/*
 * Keeps one process-wide URLCache in a function-local static; shared() returns a copy and
 * setShared() overwrites it, both under one mutex.
 */
#include "net/URLCache.h"

#include <mutex>

namespace net {
namespace {

std::mutex& cacheMutex() {
  static std::mutex mutex;
  return mutex;
}

URLCache& sharedCache() {
  static URLCache cache;
  return cache;
}

}  // namespace

URLCache URLCache::shared() {
  std::lock_guard lock(cacheMutex());
  return sharedCache();
}

void URLCache::setShared(const URLCache& cache) {
  std::lock_guard lock(cacheMutex());
  sharedCache() = cache;
}

}  // namespace net
