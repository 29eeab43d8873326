/*
 * Writes SDK diagnostics through foundation::log with the KDSDK prefix. Debug lines check
 * SDataCenter's flag again on each call.
 */
#include "publisher-sdk/SLog.h"

#include "foundation/Log.h"
#include "publisher-sdk/SDataCenter.h"

namespace SLog {

void write(std::string_view text) { foundation::log("{}:{}", "KDSDK", text); }

void debug(std::string_view text) {
  if (SDataCenter::getInstance()->debugEnabled()) write(text);
}

}  // namespace SLog
