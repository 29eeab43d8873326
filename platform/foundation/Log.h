#pragma once
// Diagnostic lines: one line per call, to stderr, and to every active LogCapture.
#include <fmt/format.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

void logLine(std::string_view line);

// log("text") or log("{}:{}", tag, text) with fmt's formatting.
template <typename... Args>
void log(fmt::format_string<Args...> f, Args&&... args) {
  logLine(fmt::format(f, std::forward<Args>(args)...));
}

// A fixed line that a hot path logs on every call (the time of day's replacement). A call only
// counts it; the counted lines are written in order with every other line: before the next
// other line, before a capture starts, ends or is read, by a background writer shortly after,
// and at exit. Construct once and keep (a static): it is never unregistered.
class RepeatedLine {
 public:
  explicit RepeatedLine(std::string_view line);
  RepeatedLine(const RepeatedLine&) = delete;
  RepeatedLine& operator=(const RepeatedLine&) = delete;

  void log() noexcept {
    if (shards_[shardOfThisThread()].pending.fetch_add(1, std::memory_order_relaxed) == 0) wakeWriter();
  }

 private:
  friend void writeRepeatedLinesLocked();
  // The count is kept in shards, one cache line each, a thread always counting in the same one:
  // threads logging at once then do not fight over one counter. The writer adds them up.
  static constexpr std::size_t kShards = 16;
  struct alignas(128) Shard {
    std::atomic<std::uint64_t> pending{0};
  };
  static std::size_t shardOfThisThread() noexcept {
    constinit thread_local std::size_t shard = kShards;  // kShards: not chosen yet
    if (shard == kShards) shard = nextShard();
    return shard;
  }
  static std::size_t nextShard() noexcept;
  static void wakeWriter() noexcept;
  const std::string line_;
  Shard shards_[kShards];
};

// Writes the counted repeated lines now (before a stream is redirected or closed).
void writeRepeatedLines();

// Collects the lines logged from any thread while it lives (tests read them).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view part) const;  // some line contains part
  void clear();

  // Also keep lines off stderr while capturing (quiet tests); default on.
  void setEcho(bool echo);

 private:
  friend void logLine(std::string_view line);
  friend void emitLocked(std::string_view line, std::uint64_t times);
  void append(std::string_view line);
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace foundation
