/*
 * Tests a key-value store kept as one JSON object in a file. Values set through setObject are
 * there again in a new instance opened on the same path, and typed reads convert loosely. Loading
 * sets aside corrupt files and removes temporary copies left by killed writers. Each test works in
 * a temporary directory: it closes a store's scope before reopening, lists the files left, and
 * captures the log to check what the store reports. Changes that would pass the size or nesting
 * that loading reads are refused both in memory and on disk.
 */
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Sorted so that comparisons do not depend on the order in which the directory lists its entries.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class UserDefaultsTest : public testing::Test {
 protected:
  fs::path file() const { return dir_.path() / "defaults.json"; }
  testsupport::TempDir dir_;
};

TEST_F(UserDefaultsTest, EveryKindOfValueSurvivesARestart) {
  Value values = {{"SRequestCache", Value::array({{{"reqId", "1"}, {"retryCount", 4}}})},
                  {"QZ_username", "玩家 one"},
                  {"QZ_loginStyle", 2},
                  {"ratio", 0.75},
                  {"WebKitDiskImageCacheEnabled", false},
                  {"roleInfo", {{"roleId", "9"}, {"zone", {{"id", 1}}}}}};
  {
    // Scoped so that this instance is gone before the file is reopened below.
    UserDefaults defaults(file());
    for (const auto& [key, value] : values.items()) defaults.setObject(key, value);
  }
  UserDefaults reopened(file());
  for (const auto& [key, value] : values.items()) EXPECT_EQ(reopened.objectForKey(key), value) << key;
  // The file itself parses back to the same object, with no key added or left out.
  auto onDisk = Value::parse(contents(file()));
  EXPECT_EQ(onDisk, values);
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"defaults.json"});  // no temporary file left
}

TEST_F(UserDefaultsTest, MissingKeysReadAsEmpty) {
  UserDefaults defaults(file());
  EXPECT_TRUE(defaults.objectForKey("nothing").is_null());
  EXPECT_EQ(defaults.stringForKey("nothing"), "");
  EXPECT_EQ(defaults.integerForKey("nothing"), 0);
  EXPECT_EQ(defaults.doubleForKey("nothing"), 0.0);
  EXPECT_FALSE(defaults.boolForKey("nothing"));
  EXPECT_TRUE(defaults.arrayForKey("nothing").is_null());
  EXPECT_FALSE(defaults.hasKey("nothing"));
  EXPECT_FALSE(fs::exists(file()));  // reading writes nothing
}

// Text that starts with an integer reads as that number, and a number reads as text. A typed read
// of the wrong container kind gives empty text or null instead of converting.
TEST_F(UserDefaultsTest, TypedReadsConvertLikeThePhone) {
  UserDefaults defaults(file());
  defaults.setObject("count", "42abc");
  defaults.setObject("number", 7);
  defaults.setObject("yes", "YES");
  defaults.setObject("list", Value::array({1}));
  defaults.setObject("map", {{"a", 1}});
  EXPECT_EQ(defaults.integerForKey("count"), 42);
  EXPECT_EQ(defaults.stringForKey("number"), "7");
  EXPECT_TRUE(defaults.boolForKey("yes"));
  EXPECT_TRUE(defaults.boolForKey("number"));
  EXPECT_EQ(defaults.stringForKey("list"), "");
  EXPECT_EQ(defaults.arrayForKey("list"), Value::array({1}));
  EXPECT_TRUE(defaults.arrayForKey("map").is_null());
  EXPECT_EQ(defaults.dictionaryForKey("map"), Value({{"a", 1}}));
}

TEST_F(UserDefaultsTest, RemovingAndSettingNullDeleteTheKeyOnDisk) {
  {
    UserDefaults defaults(file());
    defaults.setObject("QZ_pwd", "old");
    defaults.setObject("QZ_sid", "5");
    defaults.removeObjectForKey("QZ_pwd");
    // Setting null deletes the key just as removeObjectForKey does, so the file ends as an empty
    // object.
    defaults.setObject("QZ_sid", nullptr);
    EXPECT_FALSE(defaults.hasKey("QZ_sid"));
  }
  EXPECT_EQ(Value::parse(contents(file())), Value::object());
}

TEST_F(UserDefaultsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Three kinds of broken input: cut-off JSON, a top-level array instead of an object, and bytes
  // that are not JSON. Each pass overwrites the file, so the next load finds it broken again.
  for (const std::string broken : {"{\"QZ_username\": \"cut", "[1, 2]", "\xFF\xFE garbage"}) {
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << broken;
    LogCapture capture;
    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.hasKey("QZ_username"));
    // The log names the place the broken file was moved to. The second and third get .1 and .2, so
    // none is overwritten.
    EXPECT_TRUE(capture.contains("defaults.json.corrupt")) << broken;
    // Gives the store a file again, so after the last pass defaults.json holds only this key,
    // which the final line checks.
    defaults.setObject("fresh", 1);
  }
  // Each broken file is still there, untouched, under its own name.
  EXPECT_EQ(namesIn(dir_.path()), (std::vector<std::string>{"defaults.json", "defaults.json.corrupt",
                                                             "defaults.json.corrupt.1", "defaults.json.corrupt.2"}));
  EXPECT_EQ(contents(dir_.path() / "defaults.json.corrupt"), "{\"QZ_username\": \"cut");
  EXPECT_EQ(contents(dir_.path() / "defaults.json.corrupt.1"), "[1, 2]");
  EXPECT_EQ(UserDefaults(file()).integerForKey("fresh"), 1);
}

// Temporary copies beside the file, as writes name them.
std::vector<fs::path> temporariesIn(const fs::path& dir) {
  // Matches on the prefix alone, so any file whose name starts this way counts.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".defaults.json.")) found.push_back(entry.path());
  }
  return found;
}

TEST_F(UserDefaultsTest, CopiesLeftByWritersThatWereKilledAreRemovedAtStart) {
  UserDefaults(file()).setObject("round", 0);
  std::size_t leftBehind = 0;
  for (int round = 1; round <= 3; ++round) {
    // Killed when this round ends, and also when an assertion ends the test first.
    testsupport::ChildProcess writer([&] {
      // Writes big enough that the process is killed in the middle of one.
      UserDefaults defaults(file());
      // Each write carries 4 << 20 = 4,194,304 bytes of ballast, which makes a write long enough
      // for a kill to land while the copy is being written.
      for (int n = 0;; ++n) defaults.setObject("round", Value{{"n", n}, {"ballast", std::string(4 << 20, 'b')}});
    });
    ASSERT_TRUE(writer.started()) << "fork failed: " << std::strerror(errno);
    // Waits until a copy shows beside the file, so the kill below comes while a write is under
    // way.
    ASSERT_TRUE(writer.stopWhen([&] { return !temporariesIn(dir_.path()).empty(); }))
        << "round " << round << ": the writer was caught writing a copy beside the file";
    writer.kill();
    // Only the count after the last round matters. It must be above zero, or the cleanup at load
    // would have nothing to remove.
    leftBehind = temporariesIn(dir_.path()).size();
  }
  ASSERT_GT(leftBehind, 0u);

  LogCapture capture;
  UserDefaults defaults(file());
  EXPECT_TRUE(temporariesIn(dir_.path()).empty());
  EXPECT_TRUE(capture.contains("unfinished copies of " + file().string()));
  EXPECT_TRUE(defaults.hasKey("round"));  // the last write that finished
}

TEST_F(UserDefaultsTest, ACopyBeingWrittenRightNowIsLeftAlone) {
  UserDefaults(file()).setObject("k", "v");
  fs::path inProgress = dir_.path() / ".defaults.json.Ab12Cd";
  std::ofstream(inProgress) << "{\"k\":";
  // Opened read-only just to hold an exclusive flock on it, as a live writer would. While the lock
  // is held, loading must not delete the copy.
  int fd = open(inProgress.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as the writer holds it
  // A name that only starts like a copy, or one that belongs to another file, must be left in
  // place, locked or not.
  std::ofstream(dir_.path() / ".defaults.json.other.json") << "not ours";
  std::ofstream(dir_.path() / ".settings.json.Ab12Cd") << "another file's";

  EXPECT_EQ(UserDefaults(file()).stringForKey("k"), "v");
  EXPECT_TRUE(fs::exists(inProgress));
  // Once the lock is released the copy looks abandoned, so the next load removes it.
  close(fd);
  UserDefaults again(file());
  EXPECT_FALSE(fs::exists(inProgress));
  EXPECT_TRUE(fs::exists(dir_.path() / ".defaults.json.other.json"));
  EXPECT_TRUE(fs::exists(dir_.path() / ".settings.json.Ab12Cd"));
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsValuesInMemoryAndSaysSo) {
  // A plain file stands where the directory should be, so every save fails.
  std::ofstream(dir_.path() / "not-a-dir") << "file";
  LogCapture capture;
  UserDefaults defaults(dir_.path() / "not-a-dir" / "defaults.json");
  defaults.setObject("k", "v");
  EXPECT_EQ(defaults.stringForKey("k"), "v");
  EXPECT_FALSE(defaults.synchronize());
  EXPECT_TRUE(capture.contains("cannot save"));
}

// A store filled to exactly what loading reads: a change past that is refused, in memory as on
// disk, and everything stored before it is there after a restart; a change that makes the file
// smaller is taken.
TEST_F(UserDefaultsTest, AChangeThatWouldTakeTheFilePastWhatLoadingReadsIsRefused) {
  // {"big":""} plus its newline is 11 bytes. A string of maxFileSize − 11 characters therefore
  // makes the file exactly maxFileSize.
  const std::size_t fill = UserDefaults::maxFileSize - std::string_view("{\"big\":\"\"}\n").size();
  LogCapture capture;
  UserDefaults defaults(file());
  ASSERT_TRUE(defaults.setObject("big", std::string(fill, 'x')));
  ASSERT_EQ(fs::file_size(file()), UserDefaults::maxFileSize);
  // One more key, or one more character in big, would pass the limit. Both changes are refused,
  // and the file keeps its size.
  EXPECT_FALSE(defaults.setObject("more", "a"));
  EXPECT_FALSE(defaults.setObject("big", std::string(fill + 1, 'x')));
  EXPECT_TRUE(capture.contains("that can be read back; left out")) << testing::PrintToString(capture.lines());
  EXPECT_FALSE(defaults.hasKey("more"));
  EXPECT_EQ(fs::file_size(file()), UserDefaults::maxFileSize);
  EXPECT_TRUE(UserDefaults(file()).hasKey("big"));  // read back, not set aside

  // Shrinking big is accepted, which frees room for the key that was refused before.
  EXPECT_TRUE(defaults.setObject("big", "small"));
  EXPECT_TRUE(defaults.setObject("more", "a"));
  EXPECT_EQ(Value::parse(contents(file())), Value({{"big", "small"}, {"more", "a"}}));
}

// The file nests its values one level below the top object; a value that would take it deeper
// than loading reads is refused, and the values beside it stay readable.
TEST_F(UserDefaultsTest, AValueNestedDeeperThanLoadingReadsIsRefused) {
  LogCapture capture;
  UserDefaults defaults(file());
  defaults.setObject("kept", "v");
  Value deepest = Value::array();
  // Starts with one empty array and wraps it once for each level from 2 to kMaxJsonDepth − 1. That
  // gives deepest kMaxJsonDepth − 1 levels, and the top object brings the file to kMaxJsonDepth.
  // With a limit of 4, for example, the file would be three arrays inside the object.
  for (std::size_t level = 2; level < kMaxJsonDepth; ++level) deepest = Value::array({deepest});
  EXPECT_TRUE(defaults.setObject("deepest", deepest));
  // One more array takes the file a level past the limit.
  EXPECT_FALSE(defaults.setObject("deeper", Value::array({deepest})));
  EXPECT_TRUE(capture.contains("levels that can be read back; left out")) << testing::PrintToString(capture.lines());
  EXPECT_FALSE(defaults.hasKey("deeper"));
  UserDefaults restarted(file());
  EXPECT_EQ(restarted.stringForKey("kept"), "v");
  EXPECT_EQ(restarted.objectForKey("deepest"), deepest);
}

TEST_F(UserDefaultsTest, SynchronizeFlushesTheFile) {
  UserDefaults defaults(file());
  defaults.setObject("k", "v");
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(Value::parse(contents(file())), Value({{"k", "v"}}));
}

// Eight threads each set fifty keys of their own, 400 in all, and each also reads one shared key,
// so writes race with reads.
TEST_F(UserDefaultsTest, ChangesFromManyThreadsAllArrive) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 50;
  {
    UserDefaults defaults(file());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&defaults, t] {
        for (int i = 0; i < kKeys; ++i) {
          defaults.setObject("k" + std::to_string(t) + "_" + std::to_string(i), i);
          defaults.integerForKey("k0_0");
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  UserDefaults reopened(file());
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kKeys; ++i)
      EXPECT_EQ(reopened.integerForKey("k" + std::to_string(t) + "_" + std::to_string(i)), i);
}

TEST(UserDefaultsStandard, LivesInTheDataDirectory) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv data("ORVANTA_DATA_DIR", dir.path().string());
  // Reset so that standard() builds its store from the environment just set. The reset at the end
  // keeps that store from being used after the temporary directory is gone.
  UserDefaults::resetStandard();
  auto standard = UserDefaults::standard();
  // standard() hands back the same instance on each call until it is reset.
  EXPECT_EQ(standard, UserDefaults::standard());
  EXPECT_EQ(standard->file(), dir.path() / "defaults.json");
  standard->setObject("QZ_username", "a");
  EXPECT_TRUE(fs::exists(dir.path() / "defaults.json"));
  UserDefaults::resetStandard();
}

TEST(UserDefaultsStandard, DataDirectoryFollowsTheEnvironment) {
  struct Case {
    const char* data;
    const char* config;
    const char* home;
    const char* expected;
  };
  // ORVANTA_DATA_DIR wins when it is set. When it is given as empty, an absolute XDG_CONFIG_HOME
  // gives its orvanta folder. A relative or empty XDG_CONFIG_HOME falls back to .config/orvanta
  // under HOME.
  for (const Case& c : {Case{"/data", "/config", "/home/u", "/data"}, Case{"", "/config", "/home/u", "/config/orvanta"},
                        Case{"", "relative", "/home/u", "/home/u/.config/orvanta"},
                        Case{"", "", "/home/u", "/home/u/.config/orvanta"}}) {
    testsupport::ScopedEnv data("ORVANTA_DATA_DIR", c.data);
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", c.config);
    testsupport::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(dataDirectory(), fs::path(c.expected));
  }
}

}  // namespace
}  // namespace foundation
