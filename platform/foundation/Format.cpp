#include "foundation/Format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "foundation/Text.h"
#include "foundation/ValueText.h"

namespace foundation {
namespace detail {

namespace {

std::string vformat(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char small[256];
  int needed = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (needed < 0) return {};
  if (static_cast<std::size_t>(needed) < sizeof small) return std::string(small, needed);
  std::string out(static_cast<std::size_t>(needed), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, args);
#pragma GCC diagnostic pop
  return out;
}

// snprintf with a conversion built at run time from a checked spec (never "%n").
template <typename T>
std::string printOne(const std::string& spec, T value) {
  return formatPrintf(spec.c_str(), value);
}

struct Spec {
  std::string flags;
  std::string width;      // digits, resolved from "*" when given so
  std::string precision;  // "." and digits, or empty
  std::string length;     // as written: "", "h", "hh", "l", "ll", "q", "L", "z", "j", "t"
  char conversion = 0;
};

// Walks the arguments of a "%@" format: an array gives its elements in order; any other
// non-null value is the one and only argument.
class Arguments {
 public:
  explicit Arguments(const Value& args) : args_(args) {}
  const Value* next() {
    if (args_.is_array()) return index_ < args_.size() ? &args_[index_++] : nullptr;
    if (args_.is_null() || index_ > 0) return nullptr;
    ++index_;
    return &args_;
  }

 private:
  const Value& args_;
  std::size_t index_ = 0;
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string starValue(Arguments& args) {
  const Value* v = args.next();
  return std::to_string(v ? integerValue(*v) : 0);
}

std::string convert(const Spec& s, const Value* v) {
  std::string head = "%" + s.flags + s.width + s.precision;
  switch (s.conversion) {
    case '@':
    case 's': {
      std::string text = v ? describe(*v) : std::string("(null)");
      return printOne(head + "s", text.c_str());
    }
    case 'd':
    case 'i': {
      std::int64_t n = v ? integerValue(*v) : 0;
      if (s.length == "hh") return printOne(head + "d", static_cast<int>(static_cast<signed char>(n)));
      if (s.length == "h") return printOne(head + "d", static_cast<int>(static_cast<short>(n)));
      if (s.length.empty()) return printOne(head + "d", static_cast<int>(n));
      return printOne(head + "lld", static_cast<long long>(n));
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      auto n = static_cast<std::uint64_t>(v ? integerValue(*v) : 0);
      std::string conv(1, s.conversion);
      if (s.length == "hh") return printOne(head + conv, static_cast<unsigned>(static_cast<unsigned char>(n)));
      if (s.length == "h") return printOne(head + conv, static_cast<unsigned>(static_cast<unsigned short>(n)));
      if (s.length.empty()) return printOne(head + conv, static_cast<unsigned>(n));
      return printOne(head + "ll" + conv, static_cast<unsigned long long>(n));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return printOne(head + std::string(1, s.conversion), v ? doubleValue(*v) : 0.0);
    case 'c':
      return printOne(head + "c", static_cast<int>(static_cast<unsigned char>(v ? integerValue(*v) : 0)));
    case 'C': {
      // One UTF-16 code unit; a lone surrogate cannot stand in UTF-8 and becomes U+FFFD.
      std::u16string unit(1, static_cast<char16_t>(v ? integerValue(*v) : 0));
      return printOne(head + "s", fromUtf16(unit).c_str());
    }
    default:
      return {};
  }
}

}  // namespace

std::string formatPrintf(const char* fmt, ...) {
  if (!fmt) return {};
  va_list args;
  va_start(args, fmt);
  std::string out = vformat(fmt, args);
  va_end(args);
  return out;
}

std::string formatWithObjects(std::string_view fmt, const Value& values) {
  Arguments args(values);
  std::string out;
  std::size_t i = 0;
  while (i < fmt.size()) {
    std::size_t percent = fmt.find('%', i);
    out.append(fmt.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
    if (percent == std::string_view::npos) break;
    std::size_t p = percent + 1;
    if (p < fmt.size() && fmt[p] == '%') {
      out.push_back('%');
      i = p + 1;
      continue;
    }
    Spec s;
    while (p < fmt.size() && isFlag(fmt[p])) s.flags.push_back(fmt[p++]);
    if (p < fmt.size() && fmt[p] == '*') {
      s.width = starValue(args);
      if (s.width.front() == '-') s.flags.push_back('-'), s.width.erase(0, 1);  // as printf does
      ++p;
    } else {
      while (p < fmt.size() && isDigit(fmt[p])) s.width.push_back(fmt[p++]);
    }
    if (p < fmt.size() && fmt[p] == '.') {
      s.precision = ".";
      ++p;
      if (p < fmt.size() && fmt[p] == '*') {
        std::string star = starValue(args);
        if (star.front() != '-') s.precision += star;  // a negative precision counts as none
        else s.precision.clear();
        ++p;
      } else {
        while (p < fmt.size() && isDigit(fmt[p])) s.precision.push_back(fmt[p++]);
      }
    }
    static constexpr std::string_view kLengths[] = {"hh", "ll", "h", "l", "q", "L", "z", "j", "t"};
    for (std::string_view length : kLengths) {
      if (fmt.substr(p, length.size()) == length) {
        s.length = length;
        p += length.size();
        break;
      }
    }
    // Widths and precisions past four digits are not formats anyone writes; they would only
    // make huge texts.
    if (p < fmt.size() && s.width.size() <= 4 && s.precision.size() <= 5 &&
        std::string_view("@sdiuoxXfFeEgGaAcC").find(fmt[p]) != std::string_view::npos) {
      s.conversion = fmt[p];
      out += convert(s, args.next());
      i = p + 1;
    } else {
      // Not a conversion this formatter knows (or "%n", which writes memory): kept as written.
      std::size_t end = std::min(p + 1, fmt.size());
      out.append(fmt.substr(percent, end - percent));
      i = end;
    }
  }
  return out;
}

}  // namespace detail

std::string formatObjects(std::string_view fmt, const Value& args) {
  return detail::formatWithObjects(fmt, args);
}

}  // namespace foundation
