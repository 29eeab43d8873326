/*
 * Parses a reply body with foundation::parseJson and reports a failed parse, or a non-object top
 * level when one is required, through the error code.
 */
#include "net/JsonBody.h"

#include "net/Http.h"
#include "foundation/Json.h"

namespace net {

std::optional<foundation::Value> parseJsonBody(std::string_view body, bool requireObject, std::error_code& error) {
  foundation::Value value = foundation::parseJson(body);
  if (value.is_discarded()) {
    error = ReplyError::NotJson;
    return std::nullopt;
  }
  if (requireObject && !value.is_object()) {
    error = ReplyError::NotJsonObject;
    return std::nullopt;
  }
  // A success clears any error the caller's variable still held.
  error.clear();
  return value;
}

}  // namespace net
