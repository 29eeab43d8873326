#include "web/PageBridge.h"

#include <random>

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
