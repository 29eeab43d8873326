#pragma once
// The coder of the channel API's bodies and its decoder. A coded body is, from the outside in:
// a gzip stream of the UTF-8 text "x<n>_<n>_..._<n>y", one decimal number per Base64 character
// (the character's code plus the code of its key entry, entry i modulo 64 for character i), of
// the Base64 of a compact JSON object. Requests break their Base64 into 64-character lines
// joined by CR LF, and those two characters are coded like the others; replies carry none.
//
// The 64 key entries are the setting "ChannelBodyCoderKey", shared with the channel server.
//
// A library of its own: the loopback stand-in of the channel server codes and decodes with
// this very piece, and it links only the foundation.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel-sdk/coder/bvoRNQGzipUtillity.h"
#include "foundation/Coding.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/Value.h"
#include "foundation/ValueText.h"

class DecodeGzipBase64 {
 public:
  static constexpr std::size_t kKeyLength = 64;

  // The JSON object (or array) of a gzip-compressed JSON body, or nothing. A body too large to
  // decode (it inflates past the limit, or memory runs out) gives nothing and *tooLarge (when
  // given): the clients fail such a reply as they fail a broken exchange.
  static std::optional<foundation::Value> bvo_decodingJSON(std::optional<std::string_view> data,
                                                           bool* tooLarge = nullptr);
  // The JSON object (or array) of a coded body, or nothing. Its Base64 is read strictly, so a
  // body whose Base64 was broken into lines decodes to nothing. *tooLarge as above.
  static std::optional<foundation::Value> decodingJSON(std::optional<std::string_view> data,
                                                       bool* tooLarge = nullptr);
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
  // Compact JSON whose top level is an object or an array; parse errors, and nesting deeper than
  // foundation::kMaxJsonDepth, are logged.
  static std::optional<foundation::Value> parseJSON(std::string_view bytes);

 private:
  // The code of each key entry (its first UTF-16 unit); nothing, with a log line, when the
  // setting does not hold 64 entries.
  static std::optional<std::vector<std::int64_t>> keyCodes();
  // Runs one decoding; running out of memory on the way (the texts between the stages are
  // several times the inflated body) gives nothing and *tooLarge rather than ending the program.
  static std::optional<foundation::Value> decodingWithinMemory(
      bool* tooLarge, const std::function<std::optional<foundation::Value>()>& decode);
  static void logSerializationFailure(std::string_view description) {
    foundation::log("JSON序列化失败----{}", description);
  }
};
