#include "foundation/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Coding.h"
#include "foundation/Files.h"
#include "foundation/Log.h"

namespace foundation {
namespace {

// libplist keeps dates as seconds since 2001-01-01; our values count from 1970.
constexpr std::int64_t kReferenceDateOffset = 978307200;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::string takeString(char* text) {
  std::string out = text ? text : "";
  free(text);
  return out;
}

// A big-endian unsigned number of `size` bytes. libplist reads a number wider than 8 bytes by
// its last 8 bytes, and so does this, so that both find the same objects.
std::uint64_t bigEndian(const std::string& bytes, std::size_t at, std::size_t size) {
  if (size > 8) {
    at += size - 8;
    size = 8;
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Where a text of one- or two-byte units holds a NUL unit, found by a search among the places of
// the file's NUL units (a two-byte unit by the parity of where it starts), so that objects
// named many times, or overlapping, cost no more than one pass over the file.
class NulUnits {
 public:
  explicit NulUnits(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != 0) continue;
      single_.push_back(i);
      if (i + 1 < bytes.size() && bytes[i + 1] == 0) pairs_[i % 2].push_back(i);
    }
  }
  bool within(std::size_t start, std::uint64_t units, std::size_t unitSize) const {
    const auto& at = unitSize == 1 ? single_ : pairs_[start % 2];
    auto first = std::lower_bound(at.begin(), at.end(), start);
    return first != at.end() && *first < start + units * unitSize;
  }

 private:
  std::vector<std::size_t> single_;
  std::vector<std::size_t> pairs_[2];
};

// libplist 2.2 aborts the process (an assertion) when a dictionary key of a binary list holds
// a NUL character, so such lists are refused before it sees them. The texts are found the way
// libplist finds them: every object the offset table names, wherever before the table it starts
// (the header's bytes included), with offsets and lengths of any width. An object that libplist
// would refuse itself (one running into the table) is left to it.
bool binaryListHasNulInText(const std::string& bytes) {
  constexpr std::size_t kHeader = 8;
  constexpr std::size_t kTrailer = 32;
  if (bytes.size() < kHeader + kTrailer || bytes.compare(0, 6, "bplist") != 0) return false;
  std::size_t trailer = bytes.size() - kTrailer;
  std::size_t offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
  std::uint64_t count = bigEndian(bytes, trailer + 8, 8);
  std::uint64_t table = bigEndian(bytes, trailer + 24, 8);
  if (offsetSize == 0 || table > trailer || count > (trailer - table) / offsetSize) return false;
  NulUnits nuls(std::string_view(bytes).substr(0, static_cast<std::size_t>(table)));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t at = bigEndian(bytes, static_cast<std::size_t>(table + i * offsetSize), offsetSize);
    if (at >= table) continue;
    auto marker = static_cast<unsigned char>(bytes[at]);
    unsigned type = marker >> 4;
    if (type != 0x5 && type != 0x6) continue;
    std::uint64_t length = marker & 0x0F;
    std::size_t start = static_cast<std::size_t>(at) + 1;
    if (length == 0x0F) {  // the length follows as an integer object
      if (start >= table) continue;
      auto intMarker = static_cast<unsigned char>(bytes[start]);
      std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
      if ((intMarker >> 4) != 0x1 || intSize > table - start - 1) continue;
      length = bigEndian(bytes, start + 1, intSize);
      start += 1 + intSize;
    }
    std::size_t unit = type == 0x6 ? 2 : 1;
    if (length > (table - start) / unit) continue;
    if (nuls.within(start, length, unit)) return true;
  }
  return false;
}

Value toValue(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return b != 0;
    }
    case PLIST_UINT: {
      // libplist 2.2 keeps every integer in 64 bits and writes negative ones back signed, so
      // the bits read as a signed number.
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return static_cast<std::int64_t>(u);
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return u;
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return d;
    }
    case PLIST_STRING: {
      // Read by pointer and length: the copying getter aborts on a text holding a NUL byte.
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      return std::string(s ? s : "", s ? length : 0);
    }
    case PLIST_KEY: {
      char* s = nullptr;
      plist_get_key_val(node, &s);
      return takeString(s);
    }
    case PLIST_DATE: {
      int32_t sec = 0;
      int32_t usec = 0;
      plist_get_date_val(node, &sec, &usec);
      std::int64_t whole = static_cast<std::int64_t>(sec) + kReferenceDateOffset;
      if (usec == 0) return whole;
      return static_cast<double>(whole) + usec / 1e6;
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      std::string encoded = base64Encode(std::string_view(bytes ? bytes : "", bytes ? length : 0));
      free(bytes);
      return Value{{"data", encoded}};
    }
    case PLIST_ARRAY: {
      Value out = Value::array();
      uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) out.push_back(toValue(plist_array_get_item(node, i)));
      return out;
    }
    case PLIST_DICT: {
      Value out = Value::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          free(key);
          break;
        }
        out[takeString(key)] = toValue(item);
      }
      free(it);
      return out;
    }
    case PLIST_NONE:
      break;
  }
  return nullptr;
}

// Null has no plist form: a null member or element is left out.
plist_t toNode(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean: return plist_new_bool(v.get<bool>() ? 1 : 0);
    case Value::value_t::number_integer:
      return plist_new_uint(static_cast<uint64_t>(v.get<std::int64_t>()));
    case Value::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      // Above the signed range libplist 2.2 would write the bits back as a negative number.
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return plist_new_real(static_cast<double>(u));
      return plist_new_uint(u);
    }
    case Value::value_t::number_float: return plist_new_real(v.get<double>());
    case Value::value_t::string: return plist_new_string(v.get_ref<const std::string&>().c_str());
    case Value::value_t::array: {
      plist_t out = plist_new_array();
      for (const auto& item : v)
        if (plist_t node = toNode(item)) plist_array_append_item(out, node);
      return out;
    }
    case Value::value_t::object: {
      plist_t out = plist_new_dict();
      for (const auto& [key, item] : v.items())
        if (plist_t node = toNode(item)) plist_dict_set_item(out, key.c_str(), node);
      return out;
    }
    case Value::value_t::binary:
    case Value::value_t::null:
    case Value::value_t::discarded: break;
  }
  return nullptr;
}

}  // namespace

std::optional<Value> parsePropertyList(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  if (binaryListHasNulInText(bytes)) {
    log("PropertyList: a binary list of {} bytes holds a text with a NUL character; refused", bytes.size());
    return std::nullopt;
  }
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return std::nullopt;
  PlistPtr owner(root);
  return toValue(root);
}

std::optional<Value> readPropertyList(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes) return std::nullopt;
  return parsePropertyList(*bytes);
}

std::string xmlPropertyList(const Value& value) {
  plist_t root = toNode(value);
  if (!root) return "";
  PlistPtr owner(root);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root, &xml, &length);
  std::string out(xml ? xml : "", xml ? length : 0);
  plist_to_xml_free(xml);
  return out;
}

}  // namespace foundation
