#pragma once
// Form texts ("key=value&key=value") with strict percent-encoding: every UTF-8 byte other than
// an ASCII letter, digit, "-", ".", "_" or "~" is written as "%" and two upper-case hex digits,
// so a blank is "%20" (never "+") and a slash "%2F".
#include <string>
#include <string_view>

#include "foundation/Value.h"

namespace net {

std::string percentEncode(std::string_view text);

// The pairs of a parameter object in its own key order. Values are written as their text form
// (a text as it is, a number in decimal); keys are encoded only when encodeKeys is set. A null
// or empty object gives "".
std::string formEncode(const foundation::Value& fields, bool encodeKeys = true);

// url followed by "?" and the form text ("&" when url already has a query).
std::string urlWithQuery(const std::string& url, const foundation::Value& fields);

}  // namespace net
