#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "foundation/RunLoop.h"

namespace testsupport {

bool waitFor(const std::function<bool()>& pred, double timeoutSeconds) {
  return foundation::RunLoop::main()->runUntil(pred, timeoutSeconds);
}

std::string CaseName::caseNameOf(const std::string& printed, std::size_t index, const std::vector<std::string>& taken) {
  // How gtest prints a value it has no printer for: "40-byte object <D5-0E ...>".
  static const std::regex rawBytes(R"(^\d+-byte object <)");
  if (std::regex_search(printed, rawBytes)) {
    std::fprintf(stderr, "A parameterised case prints as raw bytes (%s): give its parameter a PrintTo.\n", printed.c_str());
    std::abort();
  }
  constexpr std::size_t kLongest = 60;
  std::string name;
  for (char c : printed) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (kept) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
    if (name.size() >= kLongest) break;
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) name = "case" + std::to_string(index);
  if (std::find(taken.begin(), taken.end(), name) != taken.end()) name += "_" + std::to_string(index);
  return name;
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

ChildProcess::ChildProcess(const std::function<void()>& work) {
  pid_ = fork();
  if (pid_ != 0) return;
  try {
    work();
  } catch (...) {
  }
  _exit(0);
}

void ChildProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

bool ChildProcess::stopWhen(const std::function<bool()>& caught, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (!caught()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    if (::kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid_, &status, WUNTRACED)) < 0 && errno == EINTR) {
    }
    if (waited != pid_ || !WIFSTOPPED(status)) {
      pid_ = -1;  // it ended on its own (and is reaped)
      return false;
    }
    // Stopped between system calls: what holds now holds until it is killed.
    if (caught()) return true;
    ::kill(pid_, SIGCONT);
  }
  return false;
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
