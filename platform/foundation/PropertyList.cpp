#include "foundation/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/Coding.h"
#include "foundation/Files.h"
#include "foundation/Json.h"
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

// libplist reads a list as binary exactly when it starts so, and as XML otherwise.
bool isBinaryList(const std::string& bytes) { return bytes.compare(0, 8, "bplist00") == 0; }

// The trailer of a binary list: nullopt when libplist would not read the list at all.
struct BinaryTrailer {
  std::size_t offsetSize = 0;
  std::size_t refSize = 0;
  std::uint64_t count = 0;
  std::uint64_t root = 0;
  std::uint64_t table = 0;  // where the offset table starts; the objects lie before it
};

std::optional<BinaryTrailer> binaryTrailer(const std::string& bytes) {
  constexpr std::size_t kHeader = 8;
  constexpr std::size_t kTrailer = 32;
  if (bytes.size() < kHeader + kTrailer || !isBinaryList(bytes)) return std::nullopt;
  std::size_t at = bytes.size() - kTrailer;
  BinaryTrailer t;
  t.offsetSize = static_cast<unsigned char>(bytes[at + 6]);
  t.refSize = static_cast<unsigned char>(bytes[at + 7]);
  t.count = bigEndian(bytes, at + 8, 8);
  t.root = bigEndian(bytes, at + 16, 8);
  t.table = bigEndian(bytes, at + 24, 8);
  if (t.offsetSize == 0 || t.refSize == 0 || t.root >= t.count || t.table > at ||
      t.count > (at - t.table) / t.offsetSize)
    return std::nullopt;
  return t;
}

// An object of a binary list: its type (the marker's high four bits), the length its marker
// gives (or the integer object after it, when the marker says 0xF) and where its contents
// start.
struct BinaryObject {
  unsigned type = 0;
  std::uint64_t length = 0;
  std::size_t contents = 0;
};

// Object `index` wherever the offset table places it before the table (the header's bytes
// included), with offsets and lengths of any width, as libplist finds it; nullopt where libplist
// would refuse it.
std::optional<BinaryObject> binaryObject(const std::string& bytes, const BinaryTrailer& t, std::uint64_t index) {
  std::uint64_t at = bigEndian(bytes, static_cast<std::size_t>(t.table + index * t.offsetSize), t.offsetSize);
  if (at >= t.table) return std::nullopt;
  auto marker = static_cast<unsigned char>(bytes[at]);
  BinaryObject object{static_cast<unsigned>(marker >> 4), marker & 0x0Fu, static_cast<std::size_t>(at) + 1};
  // Data, texts and containers give a length of 15 or more in an integer object after the marker.
  bool sized = object.type == 0x4 || object.type == 0x5 || object.type == 0x6 || object.type == 0xA ||
               object.type == 0xC || object.type == 0xD;
  if (!sized || object.length != 0x0F) return object;
  if (object.contents >= t.table) return std::nullopt;
  auto intMarker = static_cast<unsigned char>(bytes[object.contents]);
  std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
  if ((intMarker >> 4) != 0x1 || intSize > t.table - object.contents - 1) return std::nullopt;
  object.length = bigEndian(bytes, object.contents + 1, intSize);
  object.contents += 1 + intSize;
  return object;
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
// libplist finds them: every object the offset table names. An object that libplist would
// refuse itself (one running into the table) is left to it.
bool binaryListHasNulInText(const std::string& bytes, const BinaryTrailer& t) {
  NulUnits nuls(std::string_view(bytes).substr(0, static_cast<std::size_t>(t.table)));
  for (std::uint64_t i = 0; i < t.count; ++i) {
    auto object = binaryObject(bytes, t, i);
    if (!object || (object->type != 0x5 && object->type != 0x6)) continue;
    std::size_t unit = object->type == 0x6 ? 2 : 1;
    if (object->length > (t.table - object->contents) / unit) continue;
    if (nuls.within(object->contents, object->length, unit)) return true;
  }
  return false;
}

// libplist reads and frees a list with a frame of the native stack per level of nesting, and so
// do the conversions to and from values: a list a hundred thousand levels deep, which takes a
// megabyte, would overflow the stack. The values join JSON ones, so the same bound.
constexpr std::size_t kMaxDepth = kMaxJsonDepth;
// A binary list names an object once however often it is used, and libplist copies the object
// out at every use: a list of a few kilobytes whose containers each use the next one twice
// stands for billions of objects. Far more than any list we read holds.
constexpr std::uint64_t kMaxObjects = std::uint64_t{1} << 20;
constexpr std::uint64_t kMaxTextBytes = std::uint64_t{64} << 20;

enum class Expansion { fits, tooDeep, tooLarge };

// How the objects of a binary list unfold when libplist reads it: each reference followed
// depth first as libplist follows it, with a stack of our own, until a bound is passed. A
// reference libplist would refuse ends nothing here (libplist stops at the first, and which one
// it reaches first is of no matter): the walk only ever sees more than libplist would build.
Expansion binaryListExpansion(const std::string& bytes, const BinaryTrailer& t) {
  struct Level {
    std::size_t next;    // where the container's next reference is
    std::uint64_t left;  // references of the container still to follow
  };
  std::vector<Level> levels;
  std::uint64_t objects = 1;  // the top one
  std::uint64_t textBytes = 0;
  auto enter = [&](std::uint64_t index) -> std::optional<Expansion> {
    auto object = binaryObject(bytes, t, index);
    if (!object) return std::nullopt;
    std::uint64_t room = t.table - object->contents;
    switch (object->type) {
      case 0x4:
      case 0x5:
      case 0x6: {
        std::uint64_t unit = object->type == 0x6 ? 2 : 1;
        if (object->length > room / unit) return std::nullopt;
        textBytes += object->length * unit;
        if (textBytes > kMaxTextBytes) return Expansion::tooLarge;
        return std::nullopt;
      }
      case 0xA:
      case 0xC:
      case 0xD:
        if (object->length > room) return std::nullopt;
        if (levels.size() == kMaxDepth) return Expansion::tooDeep;
        // A dictionary's keys come first, then its values.
        levels.push_back({object->contents, object->type == 0xD ? object->length * 2 : object->length});
        return std::nullopt;
      default: return std::nullopt;
    }
  };
  if (auto stop = enter(t.root)) return *stop;
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.left == 0 || t.refSize > t.table - level.next) {
      levels.pop_back();
      continue;
    }
    std::uint64_t index = bigEndian(bytes, level.next, t.refSize);
    level.next += t.refSize;
    --level.left;
    // Counted whether or not it names an object, so that the walk costs at most the bound.
    if (++objects > kMaxObjects) return Expansion::tooLarge;
    if (index >= t.count) continue;
    if (auto stop = enter(index)) return *stop;
  }
  return Expansion::fits;
}

// libplist's XML reader steps over a quoted section wherever it looks for the end of markup:
// where, from `at` on, `isEnd` first holds outside quotes; npos when nowhere.
template <typename IsEnd>
std::size_t findInMarkupWhere(std::string_view xml, std::size_t at, IsEnd isEnd) {
  for (; at < xml.size(); ++at) {
    if (xml[at] == '"') {
      at = xml.find('"', at + 1);
      if (at == std::string_view::npos) break;
    } else if (isEnd(at)) {
      return at;
    }
  }
  return std::string_view::npos;
}

std::size_t findInMarkup(std::string_view xml, std::size_t at, std::string_view text) {
  return findInMarkupWhere(xml, at, [&](std::size_t i) { return xml.compare(i, text.size(), text) == 0; });
}

// Whether <array> and <dict> elements nest deeper than maxDepth, read the way libplist's XML
// reader reads them: comments, CDATA sections, processing instructions and the document type
// (its internal subset included) hide what they hold, a tag ends at the first '>' outside
// quotes, and "<array/>" is a level that holds nothing. The scan stops where libplist would stop with an error
// (an unterminated section or tag), having seen every level libplist built up to there; text
// between tags is passed over, so a tag libplist would refuse only counts for more.
bool xmlListNestsDeeperThan(std::string_view xml, std::size_t maxDepth) {
  constexpr auto npos = std::string_view::npos;
  std::size_t depth = 0;
  bool sawContainer = false;
  for (std::size_t at = xml.find('<'); at != npos; at = xml.find('<', at)) {
    std::string_view rest = xml.substr(at);
    std::size_t end = npos;
    if (rest.starts_with("<?")) {
      end = findInMarkup(xml, at + 1, "?>");  // "<?>" is one whole
      if (end != npos) end += 2;
    } else if (rest.starts_with("<!--")) {
      end = xml.find("-->", at + 4);
      if (end != npos) end += 3;
    } else if (rest.starts_with("<![CDATA[")) {
      end = xml.find("]]>", at + 9);
      if (end != npos) end += 3;
    } else if (rest.starts_with("<!DOCTYPE")) {
      end = findInMarkupWhere(xml, at + 9, [&](std::size_t i) { return xml[i] == '[' || xml[i] == '>'; });
      if (end != npos && xml[end] == '[') {
        end = findInMarkup(xml, end, "]>");
        if (end != npos) end += 1;
      }
      if (end != npos) end += 1;
    } else if (!rest.starts_with("<!")) {
      std::size_t nameEnd = xml.find_first_of(" \r\n\t<>", at + 1);
      if (nameEnd == npos) return false;
      end = xml[nameEnd] == '>' ? nameEnd
                                : findInMarkupWhere(xml, nameEnd, [&](std::size_t i) { return xml[i] == '<' || xml[i] == '>'; });
      if (end == npos || xml[end] != '>') return false;
      std::string_view name = xml.substr(at + 1, nameEnd - at - 1);
      bool empty = xml[end - 1] == '/';
      if (empty && end == nameEnd) name.remove_suffix(1);  // "<array/>"
      if (name == "array" || name == "dict") {
        if (depth == maxDepth) return true;
        // libplist makes the first container the parent of what follows, "<array/>" too.
        if (!empty || !sawContainer) ++depth;
        sawContainer = true;
      } else if ((name == "/array" || name == "/dict") && depth > 0) {
        --depth;
      }
      end += 1;
    }
    if (end == npos) return false;
    at = end;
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
  auto trailer = binaryTrailer(bytes);
  if (trailer && binaryListHasNulInText(bytes, *trailer)) {
    log("PropertyList: a binary list of {} bytes holds a text with a NUL character; refused", bytes.size());
    return std::nullopt;
  }
  Expansion expansion = trailer ? binaryListExpansion(bytes, *trailer) : Expansion::fits;
  if (!isBinaryList(bytes) && xmlListNestsDeeperThan(bytes, kMaxDepth)) expansion = Expansion::tooDeep;
  if (expansion == Expansion::tooDeep) {
    log("PropertyList: a list of {} bytes nests deeper than {} levels; refused", bytes.size(), kMaxDepth);
    return std::nullopt;
  }
  if (expansion == Expansion::tooLarge) {
    log("PropertyList: a binary list of {} bytes stands for more than {} objects or {} bytes of text and data; refused",
        bytes.size(), kMaxObjects, kMaxTextBytes);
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
