#pragma once
// Reading the channel server's reply dictionaries into the reply models. The server is outside
// input: a key may be missing, null or of the wrong kind, and none of that may stop a model
// from being built.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Value.h"

namespace ReplyFields {

// The value under a key as a model's text field holds it: a text as it is, a number (or a
// boolean) in decimal; a missing key, null, a list or an object is no text and leaves the field
// empty. The dictionary itself may be anything.
std::string text(const foundation::Value& dic, std::string_view key);
// text(), but nullopt where it finds no text: a message the server left out stays left out.
std::optional<std::string> textIfAny(const foundation::Value& dic, std::string_view key);

// The boolean of the value under a key, with the coercion the whole system uses; false when
// the key is missing.
bool flag(const foundation::Value& dic, std::string_view key);

// Whether the value under a key is the text "1", the channel server's mark of success. The
// number 1, "01" or " 1" are not: the server sends the text, and a reply that says anything
// else has not succeeded, whatever it may look like.
bool isTextOne(const foundation::Value& dic, std::string_view key);

// The nested object under a key; a value that is not an object counts as missing (null).
const foundation::Value& object(const foundation::Value& dic, std::string_view key);

// The list under a key, or an empty list when the value is not one.
const foundation::Value& list(const foundation::Value& dic, std::string_view key);

}  // namespace ReplyFields
