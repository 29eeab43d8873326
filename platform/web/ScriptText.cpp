/*
 * Converts a JavaScriptCore value to its String() text as UTF-8, sized by the byte buffer so
 * embedded NULs survive.
 */
#include "web/ScriptText.h"

#include <jsc/jsc.h>

namespace web {

std::string textOf(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return {};
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", size);
  g_bytes_unref(bytes);
  return text;
}

}  // namespace web
