#include "web/Engine.h"

#include <atomic>

#include "web/Backend.h"
#include "web/HeadlessEngine.h"
#include "web/WebKitEngine.h"

namespace web {

std::unique_ptr<Engine> Engine::create(EngineClient& client) {
  if (backend() == Backend::Headless) return std::make_unique<HeadlessEngine>(client);
  return std::make_unique<WebKitEngine>(client);
}

namespace {
std::atomic<std::uint64_t> cacheClears{0};
}  // namespace

void Engine::clearSharedCache() {
  // The headless engine fetches nothing it keeps, so there is nothing of its own to empty.
  if (backend() == Backend::WebKit) WebKitEngine::clearSharedCache();
  ++cacheClears;
}

std::uint64_t Engine::sharedCacheClears() { return cacheClears.load(); }

}  // namespace web
