/*
 * Implements both directions of the channel body coding. codingJSON dumps the value,
 * Base64-encodes it with line breaks, keys each character through keyedText and gzips the result;
 * decodingJSON inflates, unkeys, strictly decodes the Base64 and parses, while bvo_decodingJSON
 * only inflates and parses. Both decoders run inside decodingWithinMemory, so an allocation
 * failure anywhere in the chain becomes nothing plus the tooLarge flag. keyedText and unkeyedText
 * reread the key setting on every call.
 */
#include "channel-sdk/coder/DecodeGzipBase64.h"

#include <charconv>

std::vector<std::string> DecodeGzipBase64::getArrayFromStr(std::string_view text) {
  std::vector<std::string> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte sets the length: below 0x80 one byte, from 0xC0 two, from 0xE0 three,
    // from 0xF0 four, and a stray continuation byte counts alone; "aé" gives "a" and the two bytes
    // of é.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    characters.emplace_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

std::vector<std::string> DecodeGzipBase64::getArray() {
  return getArrayFromStr(foundation::Settings::text("ChannelBodyCoderKey"));
}

std::optional<std::vector<std::int64_t>> DecodeGzipBase64::keyCodes() {
  std::vector<std::string> key = getArray();
  if (key.size() != kKeyLength) {
    foundation::log("ChannelBodyCoderKey holds {} characters, the body coder needs {}", key.size(), kKeyLength);
    return std::nullopt;
  }
  std::vector<std::int64_t> codes;
  codes.reserve(kKeyLength);
  // Only the first UTF-16 unit counts, so a character outside the Basic Multilingual Plane
  // contributes its high surrogate.
  for (const auto& entry : key) codes.push_back(foundation::utf16At(entry, 0));
  return codes;
}

std::optional<std::string> DecodeGzipBase64::keyedText(std::string_view base64) {
  auto key = keyCodes();
  if (!key) return std::nullopt;
  std::u16string characters = foundation::toUtf16(base64);
  // Written in place: the number per character is the bulk of a large body's coding. Both
  // terms are UTF-16 units, so each number has at most six digits.
  std::string text(characters.size() * 7 + 2, '\0');
  // Six digits and one separator per character give the 7, and the 2 covers x and y: three
  // characters need at most 22 of the 23 bytes.
  char* out = text.data();
  *out++ = 'x';
  char* const end = text.data() + text.size();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i > 0) *out++ = '_';
    // Character i adds key entry i mod 64, so character 64 reuses entry 0; a character of code 65
    // with an entry of code 10 writes 75.
    out = std::to_chars(out, end, static_cast<std::int64_t>(characters[i]) + (*key)[i % kKeyLength]).ptr;
  }
  *out++ = 'y';
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::optional<std::string> DecodeGzipBase64::unkeyedText(std::string_view keyed) {
  std::u16string units = foundation::toUtf16(keyed);
  // The round trip through UTF-16 rejects text that is not valid UTF-8; fewer than two units
  // cannot hold both markers.
  if (units.size() < 2 || foundation::fromUtf16(units) != keyed) return std::nullopt;
  auto key = keyCodes();
  if (!key) return std::nullopt;
  // The "x" and "y" around the numbers are not checked: only their places count.
  const std::string numbers = foundation::fromUtf16(std::u16string_view(units).substr(1, units.size() - 2));
  // Nothing between them is the keyed form of nothing, not of one number 0.
  if (numbers.empty()) return std::string();
  std::string base64;
  base64.reserve(numbers.size() / 3 + 1);
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    std::size_t end = numbers.find('_', start);
    std::string_view part = std::string_view(numbers).substr(start, end == std::string::npos ? end : end - start);
    // Each number reads as a 32-bit integer would (saturating), then keeps the low 16 bits.
    std::int64_t number = std::clamp<std::int64_t>(foundation::integerValue(part), INT32_MIN, INT32_MAX);
    // Subtracting the entry and masking to 16 bits undoes the coder's addition: 75 with an entry
    // of code 10 gives 65, the letter A.
    auto code = static_cast<std::uint16_t>((number - (*key)[i % kKeyLength]) & 0xFFFF);
    if (code > 0x7F) return std::nullopt;
    base64 += static_cast<char>(code);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return base64;
}

std::optional<foundation::Value> DecodeGzipBase64::parseJSON(std::string_view bytes) {
  // Depth is checked before parsing, so a deeply nested text is refused without building any
  // value.
  if (foundation::jsonNestsDeeperThan(bytes)) {
    logSerializationFailure("JSON text nests deeper than " + std::to_string(foundation::kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    foundation::Value value = foundation::Value::parse(bytes);
    if (value.is_object() || value.is_array()) return value;
    logSerializationFailure("JSON text did not start with array or object");
  } catch (const foundation::Value::exception& error) {
    logSerializationFailure(error.what());
  }
  return std::nullopt;
}

std::optional<foundation::Value> DecodeGzipBase64::bvo_decodingJSON(std::optional<std::string_view> data,
                                                                     bool* tooLarge) {
  return decodingWithinMemory(tooLarge, [&]() -> std::optional<foundation::Value> {
    auto inflated = bvoRNQGzipUtillity::uncompressZippedData(data, tooLarge);
    if (!inflated) return std::nullopt;
    return parseJSON(*inflated);
  });
}

std::optional<foundation::Value> DecodeGzipBase64::decodingJSON(std::optional<std::string_view> data,
                                                                 bool* tooLarge) {
  return decodingWithinMemory(tooLarge, [&]() -> std::optional<foundation::Value> {
    auto inflated = bvoRNQGzipUtillity::uncompressZippedData(data, tooLarge);
    // An empty inflated body stops here, whereas bvo_decodingJSON passes it on to parseJSON.
    if (!inflated || inflated->empty()) return std::nullopt;
    auto base64 = unkeyedText(*inflated);
    if (!base64) return std::nullopt;
    auto bytes = foundation::base64DecodeStrict(*base64);
    if (!bytes) return std::nullopt;
    return parseJSON(*bytes);
  });
}

std::optional<foundation::Value> DecodeGzipBase64::decodingWithinMemory(
    bool* tooLarge, const std::function<std::optional<foundation::Value>()>& decode) {
  try {
    return decode();
  } catch (const std::bad_alloc&) {
    foundation::log("no memory to decode a body; refused");
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
}

std::optional<std::string> DecodeGzipBase64::codingJSON(const foundation::Value& dictionary) {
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
  // keyedText can still give nothing here, when the key setting does not hold 64 entries.
  auto text = keyedText(foundation::base64Encode(json, true));
  if (!text) return std::nullopt;
  return bvoRNQGzipUtillity::gzipData(*text);
}
