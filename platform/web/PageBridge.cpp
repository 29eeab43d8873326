#include "web/PageBridge.h"

#include <random>
#include <string_view>

#include "foundation/Coding.h"
#include "foundation/Json.h"
#include "foundation/Value.h"

namespace web {
namespace {

// Everything the call needs is taken when the script runs (at document start, before any of the
// page's own scripts), so the page cannot swap it out later.
constexpr const char* kExportTemplate = R"JS((function (name, token) {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[HANDLER];
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var stringify = JSON.stringify;
  var toText = String;
  var place = window.location;
  var object = {};
  Object.defineProperty(object, 'call', {enumerable: true, value: function (text) {
    post(stringify([token, name, text === undefined || text === null ? null : toText(text), toText(place.origin)]));
  }});
  Object.freeze(object);
  Object.defineProperty(window, name, {value: object, configurable: true, enumerable: true, writable: false});
})(NAME, TOKEN);)JS";

std::string replaced(std::string text, const std::string& key, const std::string& value) {
  text.replace(text.find(key), key.size(), value);
  return text;
}

// The length of the well-formed UTF-8 sequence at the start of bytes (its first byte 0x80 or
// above), or 0: the same sequences the JSON parser accepts.
std::size_t utf8Length(std::string_view bytes) {
  auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  auto follows = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) { return at(i) >= low && at(i) <= high; };
  const unsigned lead = at(0);
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = lead == 0xE0 ? follows(1, 0xA0) : lead == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = lead == 0xF0 ? follows(1, 0x90) : lead == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

// Every page call goes through here, so the messages the bridge's own script writes (what
// JSON.stringify gives for [token, name, text or null, origin]) are read directly, without
// building a JSON document: that was a quarter of the work of a page call on the main thread.
// The reader steps aside wherever the message is in any other form, or holds what it leaves
// to the JSON parser (\u escapes, which stand for control characters and lone surrogates), or
// is not this bridge's; the parser then decides, as it decides every such message.
class QuickReader {
 public:
  explicit QuickReader(std::string_view body) : in_(body) {}

  bool skip(std::string_view expected) {
    if (in_.substr(at_).substr(0, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  // What follows the token: ,"name",("text"|null),"origin"] and nothing more.
  std::optional<PageBridge::Call> restOfCall() {
    PageBridge::Call call;
    if (!skip(",\"") || !text(call.name) || !skip(",")) return std::nullopt;
    if (!skip("null")) {
      std::string value;
      if (!skip("\"") || !text(value)) return std::nullopt;
      call.text = std::move(value);
    }
    if (!skip(",\"") || !text(call.origin) || !skip("]") || at_ != in_.size()) return std::nullopt;
    return call;
  }

  // A JSON text whose opening quote was just read, into out.
  bool text(std::string& out) {
    out.clear();
    while (at_ < in_.size()) {
      const auto c = static_cast<unsigned char>(in_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c >= 0x80) {
        const std::size_t length = utf8Length(in_.substr(at_));
        if (length == 0) return false;
        out.append(in_, at_, length);
        at_ += length;
      } else if (c < 0x20) {
        return false;
      } else {
        const std::size_t start = at_;
        while (at_ < in_.size() && plain(in_[at_])) ++at_;
        out.append(in_, start, at_ - start);
      }
    }
    return false;
  }

 private:
  static bool plain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
  }

  bool escape(std::string& out) {
    if (at_ + 1 >= in_.size()) return false;
    char plain;
    switch (in_[at_ + 1]) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      default: return false;
    }
    out.push_back(plain);
    at_ += 2;
    return true;
  }

  std::string_view in_;
  std::size_t at_ = 0;
};

}  // namespace

PageBridge::PageBridge() {
  std::random_device random;
  std::string bytes;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = random();
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
  }
  token_ = foundation::hexEncode(bytes);
}

const std::string& PageBridge::handlerName() {
  static const std::string name = "orvantaPageBridge";
  return name;
}

std::string PageBridge::exportScript(const std::string& name) const {
  std::string script = replaced(kExportTemplate, "HANDLER", foundation::Value(handlerName()).dump());
  script = replaced(script, "TOKEN", foundation::Value(token_).dump());
  return replaced(script, "NAME", foundation::Value(name).dump());
}

std::optional<PageBridge::Call> PageBridge::readCall(const std::string& body) const {
  QuickReader reader(body);
  std::string token;
  if (reader.skip("[\"") && reader.text(token) && token == token_) {
    if (auto call = reader.restOfCall()) return call;
  }
  foundation::Value message = foundation::parseJson(body);
  if (!message.is_array() || message.size() != 4) return std::nullopt;
  if (!message[0].is_string() || message[0].get<std::string>() != token_) return std::nullopt;
  if (!message[1].is_string() || !message[3].is_string()) return std::nullopt;
  if (!message[2].is_string() && !message[2].is_null()) return std::nullopt;
  Call call{message[1].get<std::string>(), std::nullopt, message[3].get<std::string>()};
  if (message[2].is_string()) call.text = message[2].get<std::string>();
  return call;
}

}  // namespace web
