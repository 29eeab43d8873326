#pragma once
// JSON texts from outside the program (the game page, servers, files on disk). Their nesting is
// bounded: copying, comparing or writing a value out recurses once per level, so a value nested
// a few hundred thousand levels deep (a few hundred kilobytes of "[") would overflow the stack.
#include <cstddef>
#include <string_view>

#include "foundation/Value.h"

namespace foundation {

// Far deeper than any real message, far shallower than what could exhaust a stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Whether arrays and objects in text nest deeper than maxDepth (brackets inside strings do not
// count). Reads the text once, without building anything.
bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Value::parse(text, nullptr, false) for a text from outside: a text that is not JSON gives a
// discarded value, and so does one nesting deeper than maxDepth, with a log line.
Value parseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace foundation
