// Strings tables ("key" = "value"; with comments and escapes, UTF-8 or UTF-16).
#include <string>

#include "FuzzTarget.h"
#include "foundation/StringsTable.h"

ORVANTA_FUZZ_TARGET(strings_table) {
  foundation::parseStringsTable(std::string(reinterpret_cast<const char*>(data), size));
}
