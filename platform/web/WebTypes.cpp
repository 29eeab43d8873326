/*
 * Matches header names by lowercasing both sides, so the first stored pair wins over later
 * duplicates.
 */
#include "web/WebTypes.h"

#include "foundation/Text.h"

namespace web {

std::string URLRequest::header(const std::string& name) const {
  const std::string wanted = foundation::lowercased(name);
  for (const auto& [key, value] : headers) {
    if (foundation::lowercased(key) == wanted) return value;
  }
  return {};
}

}  // namespace web
