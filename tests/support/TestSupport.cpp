#include "support/TestSupport.h"

#include <cstdlib>
#include <unistd.h>

#include "foundation/RunLoop.h"

namespace testsupport {

bool waitFor(const std::function<bool()>& pred, double timeoutSeconds) {
  return foundation::RunLoop::main()->runUntil(pred, timeoutSeconds);
}

TempDir::TempDir() {
  const char* base = std::getenv("ORVANTA_DATA_DIR");
  std::string pattern = (std::filesystem::path(base ? base : "/tmp") / "dir-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) {
    had_ = true;
    old_ = old;
  }
  setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

}  // namespace testsupport
