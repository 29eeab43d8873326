#include "foundation/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace foundation {

void writeRepeatedLinesLocked();
void emitLocked(std::string_view line, std::uint64_t times);

namespace {

// Left alive at exit on purpose: the repeated-line writer and late time queries may still log
// while statics are destroyed.
struct Captures {
  std::mutex mutex;  // orders every line written, to stderr and to the captures
  std::vector<LogCapture*> active;
  std::vector<RepeatedLine*> repeated;
};

Captures& captures() {
  static auto* c = new Captures;
  return *c;
}

struct Writer {
  std::mutex mutex;
  std::condition_variable wake;
  bool woken = false;
};

Writer& writer() {
  static auto* w = new Writer;
  return *w;
}

// How long counted lines may wait for the background writer: long enough to gather a burst
// into one write, short enough for someone reading the log as it grows.
constexpr auto kRepeatedLineDelay = std::chrono::milliseconds(50);

void writeRepeatedLinesAtExit() { writeRepeatedLines(); }

void startWriter() {
  std::thread([] {
    auto& w = writer();
    for (;;) {
      {
        std::unique_lock lock(w.mutex);
        w.wake.wait(lock, [&] { return w.woken; });
        w.woken = false;
      }
      std::this_thread::sleep_for(kRepeatedLineDelay);
      writeRepeatedLines();
    }
  }).detach();
  std::atexit(writeRepeatedLinesAtExit);
}

}  // namespace

// Under captures().mutex: the line, times over, to every active capture, or to stderr when none
// is active or one echoes.
void emitLocked(std::string_view line, std::uint64_t times) {
  auto& c = captures();
  bool echo = c.active.empty();
  for (auto* capture : c.active) {
    for (std::uint64_t i = 0; i < times; ++i) capture->append(line);
    echo = echo || capture->echo_;
  }
  if (!echo) return;
  // Many counted lines go out in few writes.
  std::string out;
  const std::uint64_t perWrite = std::max<std::uint64_t>(1, 65536 / (line.size() + 1));
  while (times > 0) {
    std::uint64_t n = std::min(times, perWrite);
    out.clear();
    for (std::uint64_t i = 0; i < n; ++i) {
      out.append(line);
      out.push_back('\n');
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
    times -= n;
  }
}

void writeRepeatedLinesLocked() {
  for (auto* repeated : captures().repeated) {
    std::uint64_t n = 0;
    for (auto& shard : repeated->shards_) n += shard.pending.exchange(0, std::memory_order_relaxed);
    if (n) emitLocked(repeated->line_, n);
  }
}

void writeRepeatedLines() {
  std::lock_guard lock(captures().mutex);
  writeRepeatedLinesLocked();
}

RepeatedLine::RepeatedLine(std::string_view line) : line_(line) {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  c.repeated.push_back(this);
}

std::size_t RepeatedLine::nextShard() noexcept {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) % kShards;
}

void RepeatedLine::wakeWriter() noexcept {
  try {
    static std::once_flag started;
    std::call_once(started, startWriter);
    auto& w = writer();
    {
      std::lock_guard lock(w.mutex);
      w.woken = true;
    }
    w.wake.notify_one();
  } catch (...) {
    // Without a writer the lines still go out before the next other line and at exit.
  }
}

void logLine(std::string_view line) {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  writeRepeatedLinesLocked();
  emitLocked(line, 1);
}

LogCapture::LogCapture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  writeRepeatedLinesLocked();  // lines counted before this capture are not its own
  c.active.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  writeRepeatedLinesLocked();
  c.active.erase(std::remove(c.active.begin(), c.active.end(), this), c.active.end());
}

std::vector<std::string> LogCapture::lines() const {
  writeRepeatedLines();
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view part) const {
  writeRepeatedLines();
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

void LogCapture::clear() {
  writeRepeatedLines();
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::setEcho(bool echo) {
  std::lock_guard lock(captures().mutex);
  echo_ = echo;
}

void LogCapture::append(std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

}  // namespace foundation
