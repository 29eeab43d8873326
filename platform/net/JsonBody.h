#pragma once
// Reading a reply body as JSON, the one way every client of the network layer does it.
#include <optional>
#include <string_view>
#include <system_error>

#include "foundation/Value.h"

namespace net {

// The JSON value of body; nullopt with error = ReplyError::NotJson when it is not JSON (an empty
// body included), or ReplyError::NotJsonObject when requireObject and the top level is another
// kind of value.
std::optional<foundation::Value> parseJsonBody(std::string_view body, bool requireObject, std::error_code& error);

}  // namespace net
