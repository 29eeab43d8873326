#include "net/FormEncoding.h"

#include "foundation/ValueText.h"

namespace net {

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string formEncode(const foundation::Value& fields, bool encodeKeys) {
  std::string out;
  if (!fields.is_object()) return out;
  for (const auto& [key, value] : fields.items()) {
    if (!out.empty()) out.push_back('&');
    out += encodeKeys ? percentEncode(key) : key;
    out.push_back('=');
    out += percentEncode(foundation::describe(value));
  }
  return out;
}

std::string urlWithQuery(const std::string& url, const foundation::Value& fields) {
  std::string query = formEncode(fields);
  if (query.empty()) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace net
