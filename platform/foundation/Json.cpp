/*
 * Bounds the nesting of outside JSON before parsing it: parseJson first scans the text once with
 * jsonNestsDeeperThan, which counts open brackets outside strings, and parses it without
 * exceptions only when the depth stays within maxDepth.
 */
#include "foundation/Json.h"

#include "foundation/Log.h"

namespace foundation {

bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[[" returns true at the third bracket, before the rest of the text is
      // read.
      if (++depth > maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

Value parseJson(std::string_view text, std::size_t maxDepth) {
  if (jsonNestsDeeperThan(text, maxDepth)) {
    log("JSON of {} bytes nests deeper than {} levels; ignored", text.size(), maxDepth);
    return Value(Value::value_t::discarded);
  }
  return Value::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace foundation
