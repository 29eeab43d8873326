#pragma once
// Texts out of JavaScriptCore values, byte for byte: a string with NULs keeps them.
#include <string>

typedef struct _JSCValue JSCValue;

namespace web {

// The value's text (String(value)) as UTF-8.
std::string textOf(JSCValue* value);

}  // namespace web
