#pragma once
// Dictionaries, arrays, numbers and texts of JSON or property-list shape.
#include <nlohmann/json.hpp>

namespace foundation {

// Keys keep their insertion order, so parameter lists and wire texts come out in the order built.
using Value = nlohmann::ordered_json;

}  // namespace foundation
