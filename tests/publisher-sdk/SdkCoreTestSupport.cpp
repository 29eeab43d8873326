/*
 * A process-wide list of call names, guarded by a mutex, that tests append to, read back as a copy
 * and clear.
 */
#include "SdkCoreTestSupport.h"

namespace sdktest {

CallLog& CallLog::shared() {
  static CallLog log;
  return log;
}

void CallLog::add(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<std::string> CallLog::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void CallLog::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace sdktest
