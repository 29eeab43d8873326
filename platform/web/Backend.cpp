/*
 * Keeps the web backend in one atomic, seeded from the environment on first use and overwritten by
 * setBackend.
 */
#include "web/Backend.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace web {
namespace {

// Only the exact text "headless" picks it; any other value, or none, gives WebKit.
Backend fromEnvironment() {
  const char* value = std::getenv("ORVANTA_WEB_BACKEND");
  if (value && std::string_view(value) == "headless") return Backend::Headless;
  return Backend::WebKit;
}

std::atomic<int>& chosen() {
  static std::atomic<int> value{static_cast<int>(fromEnvironment())};
  return value;
}

}  // namespace

void setBackend(Backend backend) { chosen().store(static_cast<int>(backend)); }

Backend backend() { return static_cast<Backend>(chosen().load()); }

}  // namespace web
