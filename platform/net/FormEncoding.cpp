#include "net/FormEncoding.h"

#include "foundation/ValueText.h"

namespace net {

namespace {

void appendPercentEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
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
}

}  // namespace

std::string percentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  appendPercentEncoded(out, text);
  return out;
}

std::string formEncode(const foundation::Value& fields, bool encodeKeys) {
  std::string out;
  if (!fields.is_object()) return out;
  std::size_t room = 0;
  for (const auto& [key, value] : fields.items()) {
    room += key.size() * (encodeKeys ? 3 : 1) + 2 + (value.is_string() ? value.get_ref<const std::string&>().size() * 3 : 24);
  }
  out.reserve(room);
  for (const auto& [key, value] : fields.items()) {
    if (!out.empty()) out.push_back('&');
    if (encodeKeys) appendPercentEncoded(out, key);
    else out += key;
    out.push_back('=');
    // Texts, by far the most common values, are encoded where they stand.
    if (value.is_string()) appendPercentEncoded(out, value.get_ref<const std::string&>());
    else appendPercentEncoded(out, foundation::describe(value));
  }
  return out;
}

std::string urlWithQuery(const std::string& url, const foundation::Value& fields) {
  std::string query = formEncode(fields);
  if (query.empty()) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace net
