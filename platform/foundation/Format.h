#pragma once
// printf-style formatting with the format texts of the system ("%.2f", "%ld", "%02X", "%@").
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/Value.h"

namespace foundation {

namespace detail {
std::string formatPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatWithObjects(std::string_view fmt, const Value& args);

template <typename T>
decltype(auto) printfArgument(const T& v) {
  static_assert(!std::is_same_v<T, std::string_view>,
                "a string_view has no terminating NUL: pass a std::string");
  static_assert(!std::is_same_v<T, Value>, "values go through formatObjects");
  if constexpr (std::is_same_v<T, std::string>) return v.c_str();
  else return v;
}
}  // namespace detail

// printf semantics on the given arguments; std::string arguments pass as their C text.
// "%@" is not a printf conversion: use formatObjects for formats that contain it.
template <typename... Args>
std::string format(const char* fmt, const Args&... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  return detail::formatPrintf(fmt, detail::printfArgument(args)...);
#pragma GCC diagnostic pop
}

// A format whose "%@" conversions take the text form (describe) of the next value of args
// (an array); other conversions ("%d", "%.2f", "%ld", "%s", "%02X", "%%") take the next value
// as a number or text. Missing arguments print as "(null)" / 0. A non-array args is the one
// argument. Conversions it does not know ("%n" among them) stay in the text as written.
std::string formatObjects(std::string_view fmt, const Value& args);

}  // namespace foundation
