#include "foundation/Log.h"

#include <algorithm>
#include <cstdio>

namespace foundation {
namespace {

struct Captures {
  std::mutex mutex;
  std::vector<LogCapture*> active;
};

Captures& captures() {
  static Captures c;
  return c;
}

}  // namespace

void logLine(std::string_view line) {
  bool echo = true;
  {
    auto& c = captures();
    std::lock_guard lock(c.mutex);
    if (!c.active.empty()) {
      echo = false;
      for (auto* capture : c.active) {
        capture->append(line);
        echo = echo || capture->echo_;
      }
    }
  }
  if (echo) {
    std::string out(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
  }
}

LogCapture::LogCapture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  c.active.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  c.active.erase(std::remove(c.active.begin(), c.active.end(), this), c.active.end());
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

void LogCapture::clear() {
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
