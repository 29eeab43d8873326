#pragma once
// The publisher SDK's diagnostic lines, all written as "KDSDK:<text>".
#include <string_view>

namespace SLog {

// A line written whatever the debug flag.
void write(std::string_view text);

// A line written only while the SDK's debug flag (SDataCenter debugEnabled) is on.
void debug(std::string_view text);

}  // namespace SLog
