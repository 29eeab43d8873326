#pragma once
// The coder of the channel API's bodies and its decoder. A coded body is, from the outside in:
// a gzip stream of the UTF-8 text "x<n>_<n>_..._<n>y", one decimal number per Base64 character
// (the character's code plus the code of its key entry, entry i modulo 64 for character i), of
// the Base64 of a compact JSON object. Requests break their Base64 into 64-character lines
// joined by CR LF, and those two characters are coded like the others; replies carry none.
//
// The 64 key entries are the setting "ChannelBodyCoderKey", shared with the channel server.
//
// Defined in this header: the loopback stand-in of the channel server codes and decodes with
// this very piece, and it links only the foundation.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel-sdk/core/bvoRNQGzipUtillity.h"
#include "foundation/Coding.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/Value.h"
#include "foundation/ValueText.h"

class DecodeGzipBase64 {
 public:
  static constexpr std::size_t kKeyLength = 64;

  // The JSON object (or array) of a gzip-compressed JSON body, or nothing.
  static std::optional<foundation::Value> bvo_decodingJSON(std::optional<std::string_view> data);
  // The JSON object (or array) of a coded body, or nothing. Its Base64 is read strictly, so a
  // body whose Base64 was broken into lines decodes to nothing.
  static std::optional<foundation::Value> decodingJSON(std::optional<std::string_view> data);
  // The coded body of a dictionary, Base64 broken into lines as requests send it; nothing when
  // the dictionary cannot be written as JSON or the compression fails.
  static std::optional<std::string> codingJSON(const foundation::Value& dictionary);
  // The characters of a text, each as a text of its own, in order (a character outside the
  // Basic Multilingual Plane stays whole).
  static std::vector<std::string> getArrayFromStr(std::string_view text);
  // The 64 key entries, read anew from the setting on each use.
  static std::vector<std::string> getArray();

  // The keyed text "x<n>_..._<n>y" of a Base64 text; nothing when the key is not 64 entries.
  static std::optional<std::string> keyedText(std::string_view base64);
  // The Base64 text behind a keyed text; nothing when it is too short, not UTF-8, the key is not
  // 64 entries, or a character comes out beyond ASCII (no Base64 alphabet has it).
  static std::optional<std::string> unkeyedText(std::string_view keyed);
  // Compact JSON whose top level is an object or an array; parse errors are logged.
  static std::optional<foundation::Value> parseJSON(std::string_view bytes);

 private:
  // The code of each key entry (its first UTF-16 unit); nothing, with a log line, when the
  // setting does not hold 64 entries.
  static std::optional<std::vector<std::int64_t>> keyCodes();
  static void logSerializationFailure(std::string_view description) {
    foundation::log("JSON序列化失败----{}", description);
  }
};

inline std::vector<std::string> DecodeGzipBase64::getArrayFromStr(std::string_view text) {
  std::vector<std::string> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    characters.emplace_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

inline std::vector<std::string> DecodeGzipBase64::getArray() {
  return getArrayFromStr(foundation::Settings::text("ChannelBodyCoderKey"));
}

inline std::optional<std::vector<std::int64_t>> DecodeGzipBase64::keyCodes() {
  std::vector<std::string> key = getArray();
  if (key.size() != kKeyLength) {
    foundation::log("ChannelBodyCoderKey holds {} characters, the body coder needs {}", key.size(), kKeyLength);
    return std::nullopt;
  }
  std::vector<std::int64_t> codes;
  codes.reserve(kKeyLength);
  for (const auto& entry : key) codes.push_back(foundation::utf16At(entry, 0));
  return codes;
}

inline std::optional<std::string> DecodeGzipBase64::keyedText(std::string_view base64) {
  auto key = keyCodes();
  if (!key) return std::nullopt;
  std::u16string characters = foundation::toUtf16(base64);
  std::string text;
  text.reserve(characters.size() * 4 + 2);
  text += 'x';
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i > 0) text += '_';
    text += std::to_string(static_cast<std::int64_t>(characters[i]) + (*key)[i % kKeyLength]);
  }
  text += 'y';
  return text;
}

inline std::optional<std::string> DecodeGzipBase64::unkeyedText(std::string_view keyed) {
  std::u16string units = foundation::toUtf16(keyed);
  if (units.size() < 2 || foundation::fromUtf16(units) != keyed) return std::nullopt;
  auto key = keyCodes();
  if (!key) return std::nullopt;
  // The "x" and "y" around the numbers are not checked: only their places count.
  const std::string numbers = foundation::fromUtf16(std::u16string_view(units).substr(1, units.size() - 2));
  std::string base64;
  base64.reserve(numbers.size() / 3 + 1);
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    std::size_t end = numbers.find('_', start);
    std::string_view part = std::string_view(numbers).substr(start, end == std::string::npos ? end : end - start);
    // Each number reads as a 32-bit integer would (saturating), then keeps the low 16 bits.
    std::int64_t number = std::clamp<std::int64_t>(foundation::integerValue(part), INT32_MIN, INT32_MAX);
    auto code = static_cast<std::uint16_t>((number - (*key)[i % kKeyLength]) & 0xFFFF);
    if (code > 0x7F) return std::nullopt;
    base64 += static_cast<char>(code);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return base64;
}

inline std::optional<foundation::Value> DecodeGzipBase64::parseJSON(std::string_view bytes) {
  try {
    foundation::Value value = foundation::Value::parse(bytes);
    if (value.is_object() || value.is_array()) return value;
    logSerializationFailure("JSON text did not start with array or object");
  } catch (const foundation::Value::exception& error) {
    logSerializationFailure(error.what());
  }
  return std::nullopt;
}

inline std::optional<foundation::Value> DecodeGzipBase64::bvo_decodingJSON(std::optional<std::string_view> data) {
  auto inflated = bvoRNQGzipUtillity::uncompressZippedData(data);
  if (!inflated) return std::nullopt;
  return parseJSON(*inflated);
}

inline std::optional<foundation::Value> DecodeGzipBase64::decodingJSON(std::optional<std::string_view> data) {
  auto inflated = bvoRNQGzipUtillity::uncompressZippedData(data);
  if (!inflated || inflated->empty()) return std::nullopt;
  auto base64 = unkeyedText(*inflated);
  if (!base64) return std::nullopt;
  auto bytes = foundation::base64DecodeStrict(*base64);
  if (!bytes) return std::nullopt;
  return parseJSON(*bytes);
}

inline std::optional<std::string> DecodeGzipBase64::codingJSON(const foundation::Value& dictionary) {
  if (!dictionary.is_object() && !dictionary.is_array()) {
    logSerializationFailure("Invalid top-level type in JSON write");
    return std::nullopt;
  }
  std::string json;
  try {
    json = dictionary.dump();
  } catch (const foundation::Value::exception& error) {
    logSerializationFailure(error.what());
    return std::nullopt;
  }
  auto text = keyedText(foundation::base64Encode(json, true));
  if (!text) return std::nullopt;
  return bvoRNQGzipUtillity::gzipData(*text);
}
