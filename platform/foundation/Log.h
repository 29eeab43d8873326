#pragma once
// Diagnostic lines: one line per call, to stderr, and to every active LogCapture.
#include <fmt/format.h>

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
  void append(std::string_view line);
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace foundation
