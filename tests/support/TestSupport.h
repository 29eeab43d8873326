#pragma once
// Helpers shared by the tests of every layer.
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Runs the main run loop until pred() holds or timeoutSeconds of real time pass.
bool waitFor(const std::function<bool()>& pred, double timeoutSeconds = 10.0);

// A fresh directory under the test program's temp dir, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for a scope and restores the old value.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace testsupport
