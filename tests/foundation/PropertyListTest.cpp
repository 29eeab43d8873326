#include "foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

std::string xmlDocument(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" +
         body + "</plist>\n";
}

struct ScalarCase {
  const char* xml;
  Value expected;
};

void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.xml; }

class PropertyListScalars : public testing::TestWithParam<ScalarCase> {};

TEST_P(PropertyListScalars, ReadsEachTypeAsItsValue) {
  auto value = parsePropertyList(xmlDocument(GetParam().xml));
  ASSERT_TRUE(value.has_value()) << GetParam().xml;
  EXPECT_EQ(*value, GetParam().expected) << GetParam().xml;
}

INSTANTIATE_TEST_SUITE_P(
    Types, PropertyListScalars,
    testing::Values(ScalarCase{"<string>加载中 &amp; more</string>", "加载中 & more"},
                    ScalarCase{"<integer>42</integer>", 42}, ScalarCase{"<integer>-7</integer>", -7},
                    ScalarCase{"<real>2.5</real>", 2.5}, ScalarCase{"<true/>", true},
                    ScalarCase{"<false/>", false},
                    // 2001-01-01 is libplist's reference date; values count from 1970.
                    ScalarCase{"<date>2001-01-01T00:00:00Z</date>", 978307200},
                    ScalarCase{"<date>2020-02-29T12:00:00Z</date>", 1582977600},
                    ScalarCase{"<data>AAEC/w==</data>", Value{{"data", "AAEC/w=="}}},
                    ScalarCase{"<array><string>a</string><integer>1</integer></array>", Value::array({"a", 1})}), testsupport::CaseName());

TEST(PropertyList, KeepsTheOrderOfDictionaryKeysAndNesting) {
  auto value = parsePropertyList(xmlDocument(
      "<dict><key>zeta</key><string>z</string><key>alpha</key>"
      "<dict><key>list</key><array><true/><dict/></array></dict>"
      "<!-- a comment between entries --><key>mid</key><integer>3</integer></dict>"));
  ASSERT_TRUE(value.has_value());
  Value expected = Value::object();
  expected["zeta"] = "z";
  expected["alpha"] = {{"list", Value::array({true, Value::object()})}};
  expected["mid"] = 3;
  EXPECT_EQ(*value, expected);
  EXPECT_EQ(value->begin().key(), "zeta");
}

TEST(PropertyList, ReadsBinaryListsLikeTheirXmlForm) {
  std::string xml = xmlDocument(
      "<dict><key>name</key><string>Orvanta</string><key>n</key><integer>-3</integer>"
      "<key>r</key><real>0.25</real><key>ok</key><true/></dict>");
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  ASSERT_NE(node, nullptr);
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &bin, &length);
  std::string binary(bin, length);
  plist_to_bin_free(bin);
  plist_free(node);

  ASSERT_EQ(binary.rfind("bplist", 0), 0u);
  auto fromBinary = parsePropertyList(binary);
  ASSERT_TRUE(fromBinary.has_value());
  auto fromXml = parsePropertyList(xml);
  ASSERT_TRUE(fromXml.has_value());
  EXPECT_EQ(*fromBinary, *fromXml);
}

TEST(PropertyList, RejectsWhatIsNotAPropertyList) {
  for (std::string bad : {std::string(), std::string("not a plist"), std::string("{\"json\": 1}"),
                          xmlDocument("<dict><key>a</key>"), std::string("bplist00\x01\x02\x03", 11)}) {
    EXPECT_FALSE(parsePropertyList(bad).has_value()) << bad;
  }
}

// A big-endian number of `width` bytes.
std::string number(std::uint64_t v, std::size_t width) {
  std::string out(width, '\0');
  for (std::size_t i = 0; i < width && i < 8; ++i) out[width - 1 - i] = static_cast<char>(v >> (8 * i));
  return out;
}

// A binary list: the header, `objects` (whose first byte is at offset 8), an offset table of
// `offsetWidth`-byte big-endian entries and a trailer with `refWidth`-byte references, object 0
// the top.
std::string binaryList(const std::string& objects, const std::vector<std::uint64_t>& offsets, std::size_t offsetWidth = 1,
                       std::size_t refWidth = 1) {
  std::string out = "bplist00" + objects;
  std::uint64_t table = out.size();
  for (auto offset : offsets) out += number(offset, offsetWidth);
  out += std::string(6, '\0') + number(offsetWidth, 1) + number(refWidth, 1);
  return out + number(offsets.size(), 8) + number(0, 8) + number(table, 8);
}

// `levels` arrays, each holding the next one `uses` times (one object however often it is used),
// the last one empty.
std::string nestedBinaryList(std::size_t levels, std::size_t uses = 1) {
  std::string objects;
  std::vector<std::uint64_t> offsets;
  for (std::size_t i = 0; i < levels; ++i) {
    offsets.push_back(8 + objects.size());
    std::size_t n = i + 1 < levels ? uses : 0;
    objects += static_cast<char>(0xA0 | n);
    for (std::size_t u = 0; u < n; ++u) objects += number(i + 1, 3);
  }
  return binaryList(objects, offsets, 4, 3);
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::string nestedXmlList(std::size_t levels, const std::string& open = "<array>") {
  return xmlDocument(repeated(open, levels) + repeated("</array>", levels));
}

// An array using one data object of `size` bytes `uses` times.
std::string sharedDataList(std::size_t size, std::uint16_t uses) {
  std::string top = "\xaf\x11" + number(uses, 2) + std::string(uses, '\x01');
  std::string data = "\x4f\x12" + number(size, 4) + std::string(size, 'x');
  return binaryList(top + data, {8, 8 + top.size()}, 4);
}

struct NulTextCase {
  const char* name;
  std::string binary;
};

void PrintTo(const NulTextCase& c, std::ostream* os) { *os << c.name; }

class PropertyListNulText : public testing::TestWithParam<NulTextCase> {};

// The parser underneath ends the process on a dictionary key holding a NUL character, however
// the list spells the key's place or length.
TEST_P(PropertyListNulText, RefusesTheListWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(parsePropertyList(GetParam().binary).has_value());
  EXPECT_TRUE(log.contains("NUL character; refused")) << testing::PrintToString(log.lines());
}

// {key: 1}, the dictionary at offset 8 and its value, the integer 1, right after it.
const std::string kDictOfOneKey("\xd1\x01\x02\x10\x01", 5);

INSTANTIATE_TEST_SUITE_P(
    Layouts, PropertyListNulText,
    testing::Values(
        // {"中\0": 1} as a writer lays it out.
        NulTextCase{"plain",
                    std::string("bplist00\xd1\x01\x02\x62\x4e\x2d\x00\x00\x10\x01\x08\x0b\x10\x00\x00\x00\x00\x00\x00\x01\x01"
                                "\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x12",
                                53)},
        // The key starts inside the header: "ist00…" reads as a two-byte text of 9 units
        // ("st", "00", then the objects' bytes, then a NUL unit).
        NulTextCase{"key_in_the_header", binaryList(std::string("\xd1\x02\x01\x10\x01", 5) + std::string(10, '\0'), {8, 11, 3})},
        // Offsets 16 bytes wide, read by their last 8 bytes.
        NulTextCase{"wide_offsets", binaryList(kDictOfOneKey + std::string("\x62\x4e\x2d\x00\x00", 5), {8, 13, 11}, 16)},
        // The key's length as a 16-byte integer, read by its last 8 bytes.
        NulTextCase{"wide_length", binaryList(kDictOfOneKey + std::string("\x6f\x14", 2) + std::string(15, '\0') +
                                                  std::string("\x02\x00\x61\x00\x00", 5),
                                              {8, 13, 11})}),
    testsupport::CaseName());

TEST(PropertyList, ReadsWideOffsetsAndLengthsAsTheParserDoes) {
  // The layouts above without the NUL character are lists like any other.
  for (const auto& binary :
       {binaryList(kDictOfOneKey + std::string("\x62\x4e\x2d\x00\x61", 5), {8, 13, 11}, 16),
        binaryList(kDictOfOneKey + std::string("\x6f\x14", 2) + std::string(15, '\0') + std::string("\x02\x4e\x2d\x00\x61", 5),
                   {8, 13, 11})}) {
    auto value = parsePropertyList(binary);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, Value({{"中a", 1}}));
  }
}

// How deep the first elements of a value go.
std::size_t levels(const Value& value) {
  std::size_t n = 0;
  for (const Value* v = &value; v->is_array(); v = &v->front(), ++n)
    if (v->empty()) return n + 1;
  return n;
}

struct ShapeCase {
  const char* name;
  std::string list;
  std::size_t levels;      // of the value read
  const char* refusal;     // the end of the log line when the list is refused
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PropertyListShapes : public testing::TestWithParam<ShapeCase> {};

constexpr const char* kTooDeep = "nests deeper than 128 levels; refused";
constexpr const char* kTooLarge = "stands for more than 1048576 objects or 67108864 bytes of text and data; refused";

// Lists nested deeper than the parser underneath and the conversions survive (they overflow the
// stack reading or freeing the list), or standing for more objects than memory holds (a binary
// list names an object once however often it is used, and the parser copies it at every use),
// are refused before the parser sees them; lists up to the bounds read as before.
TEST_P(PropertyListShapes, ReadsUpToTheBoundsAndRefusesWithALogLinePastThem) {
  LogCapture log;
  auto value = parsePropertyList(GetParam().list);
  if (!GetParam().refusal) {
    ASSERT_TRUE(value.has_value()) << testing::PrintToString(log.lines());
    EXPECT_EQ(levels(*value), GetParam().levels);
    return;
  }
  EXPECT_FALSE(value.has_value());
  EXPECT_TRUE(log.contains(GetParam().refusal)) << testing::PrintToString(log.lines());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PropertyListShapes,
    testing::Values(ShapeCase{"binary_128_levels", nestedBinaryList(128), 128, nullptr},
                    ShapeCase{"binary_129_levels", nestedBinaryList(129), 0, kTooDeep},
                    ShapeCase{"binary_200000_levels", nestedBinaryList(200000), 0, kTooDeep},
                    ShapeCase{"xml_128_levels", nestedXmlList(128), 128, nullptr},
                    ShapeCase{"xml_129_levels", nestedXmlList(129), 0, kTooDeep},
                    ShapeCase{"xml_200000_levels", nestedXmlList(200000), 0, kTooDeep},
                    // The parser passes over quoted text in a tag and over comments, and so must
                    // whatever counts its levels.
                    ShapeCase{"xml_closing_tags_in_quotes_and_comments",
                              nestedXmlList(200000, "<array a=\"</array>\"><!-- </array> -->"), 0, kTooDeep},
                    // 2047 arrays from 10 objects.
                    ShapeCase{"binary_arrays_used_twice_10_levels", nestedBinaryList(10, 2), 10, nullptr},
                    ShapeCase{"binary_arrays_used_twice_21_levels", nestedBinaryList(21, 2), 0, kTooLarge},
                    ShapeCase{"binary_64_KiB_used_1025_times", sharedDataList(64 << 10, 1025), 0, kTooLarge}),
    testsupport::CaseName());

TEST(PropertyList, XmlFormReadsBackEqualAndDropsNulls) {
  Value value = {{"text", "提示 <&>"}, {"int", -12}, {"big", 1234567890123LL}, {"real", 1.5}, {"flag", false},
                 {"list", Value::array({1, nullptr, "x"})}, {"none", nullptr}, {"nested", {{"k", "v"}}}};
  std::string xml = xmlPropertyList(value);
  ASSERT_NE(xml.find("<plist"), std::string::npos);
  auto back = parsePropertyList(xml);
  ASSERT_TRUE(back.has_value());
  Value expected = value;
  expected.erase("none");
  expected["list"] = Value::array({1, "x"});
  EXPECT_EQ(*back, expected);
  EXPECT_EQ(xmlPropertyList(Value()), "");
}

TEST(PropertyList, ReadsFilesAndAnswersNothingForMissingOnes) {
  testsupport::TempDir dir;
  auto file = dir.path() / "QZ.plist";
  std::ofstream(file) << xmlDocument("<dict><key>QELT_GAMEID</key><string>101802</string></dict>");
  auto value = readPropertyList(file);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ((*value)["QELT_GAMEID"], "101802");
  EXPECT_FALSE(readPropertyList(dir.path() / "missing.plist").has_value());
  EXPECT_FALSE(readPropertyList(dir.path()).has_value());  // a directory
}

}  // namespace
}  // namespace foundation
