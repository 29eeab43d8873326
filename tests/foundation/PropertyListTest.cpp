#include "foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <fstream>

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
  EXPECT_EQ(*fromBinary, *parsePropertyList(xml));
}

TEST(PropertyList, RejectsWhatIsNotAPropertyList) {
  for (std::string bad : {std::string(), std::string("not a plist"), std::string("{\"json\": 1}"),
                          xmlDocument("<dict><key>a</key>"), std::string("bplist00\x01\x02\x03", 11)}) {
    EXPECT_FALSE(parsePropertyList(bad).has_value()) << bad;
  }
}

TEST(PropertyList, RefusesABinaryListWhoseKeyHoldsANulCharacter) {
  // {"中\0": 1}: the parser underneath would end the process on this key.
  const std::string binary(
      "bplist00\xd1\x01\x02\x62\x4e\x2d\x00\x00\x10\x01\x08\x0b\x10\x00\x00\x00\x00\x00\x00\x01\x01"
      "\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x12",
      53);
  EXPECT_FALSE(parsePropertyList(binary).has_value());
}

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
