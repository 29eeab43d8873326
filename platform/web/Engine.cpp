#include "web/Engine.h"

#include "web/Backend.h"
#include "web/HeadlessEngine.h"
#include "web/WebKitEngine.h"

namespace web {

std::unique_ptr<Engine> Engine::create(EngineClient& client) {
  if (backend() == Backend::Headless) return std::make_unique<HeadlessEngine>(client);
  return std::make_unique<WebKitEngine>(client);
}

}  // namespace web
