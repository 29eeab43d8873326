#pragma once
// Helpers shared by the tests of every layer.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs the main run loop until pred() holds or timeoutSeconds of real time pass; false when the
// time ran out. A test that relies on the condition afterwards stops when it does not hold, and
// says what it waited for:
//   ASSERT_TRUE(waitFor([&] { return reply.has_value(); })) << "the reply arrived";
bool waitFor(const std::function<bool()>& pred, double timeoutSeconds = 10.0);

// Names the cases of a parameterised suite after their parameter as its PrintTo prints it, so a
// test list reads "Cases/Suite.Test/image_above" rather than an index or raw bytes:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::Values(...), testsupport::CaseName());
// Letters and digits are kept and any run of other characters becomes one "_"; a case whose
// name is already taken gets its index appended, one printing nothing readable is "case<index>".
// A parameter that gtest can only print as raw bytes stops the program at start-up: give it a
// PrintTo.
struct CaseName {
  template <typename Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    // gtest names every case of one instantiation in index order, starting again at 0 for the
    // next test or instantiation: the names taken so far belong to this run of indexes.
    static std::vector<std::string> taken;
    if (info.index == 0) taken.clear();
    std::string name = caseNameOf(testing::PrintToString(info.param), info.index, taken);
    taken.push_back(name);
    return name;
  }
  static std::string caseNameOf(const std::string& printed, std::size_t index, const std::vector<std::string>& taken);
};

// A fresh directory under the test program's temp dir, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A forked process that runs work and leaves with _exit (work's own exceptions are swallowed, and
// it must not use gtest's assertions: the child reports nothing). The child is killed and reaped
// when the object goes, so a test that stops at a failed assertion leaves no process behind
// (a child left running keeps writing and holds the test runner's output open).
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<void()>& work);
  ~ChildProcess() { kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when fork failed.
  bool started() const { return pid_ > 0; }
  // Kills the child at once (SIGKILL) and waits until it is gone; harmless when it is gone already.
  void kill();
  // Holds the child still (SIGSTOP) at a moment when caught() is true while it stands, so that a
  // following kill() lands exactly there, however briefly that state lasts (a copy being written,
  // say); polling and killing would often land after it on a busy machine. False when no such
  // moment came within timeoutSeconds or the child ended first.
  bool stopWhen(const std::function<bool()>& caught, double timeoutSeconds = 60.0);

 private:
  pid_t pid_ = -1;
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
