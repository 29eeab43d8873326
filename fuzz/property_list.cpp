// Property lists in either form, and what they parse to written out and read back.
#include <string>

#include "FuzzTarget.h"
#include "foundation/PropertyList.h"

ORVANTA_FUZZ_TARGET(property_list) {
  auto value = foundation::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
  if (!value) return;
  foundation::parsePropertyList(foundation::xmlPropertyList(*value));
}
