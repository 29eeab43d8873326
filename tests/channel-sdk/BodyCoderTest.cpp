/*
 * Tests the channel's body coder, which turns a JSON value into Base64, writes each Base64
 * character as its code plus the key entry for its position, joins these numbers with underscores
 * between an x and a y, and gzips the result. Decoding inflates the body, reads the numbers back,
 * subtracts the key, decodes the Base64 and parses the JSON. The 64-entry key comes from the
 * ORVANTA_CHANNEL_BODY_CODER_KEY setting, so most tests pin it with ScopedEnv to get numbers they
 * can predict. Further tests cover the gzip utility under the coder, plain gzip JSON, the HTTP
 * field setters and the addresses built from the channel host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "foundation/Coding.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;

// A key whose every entry is "!" (code 33): keyed numbers are the Base64 codes plus 33.
const std::string kFlatKey(64, '!');

std::string inflate(const std::string& body) { return foundation::gzipDecompress(body).value_or("<none>"); }
// Calls value() on purpose: test inputs must compress, and a failure throws instead of passing
// silently.
std::string gzip(const std::string& text) { return foundation::gzipCompress(text).value(); }

TEST(BodyCoderTest, CodesBase64CharactersAsKeyedNumbersBetweenXAndY) {
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", kFlatKey);
  // {} is "e30=" in Base64: 'e' 101, '3' 51, '0' 48, '=' 61.
  EXPECT_EQ(inflate(DecodeGzipBase64::codingJSON(Value::object()).value()), "x134_84_81_94y");
}

// The key here is 64 distinct entries, codes 33 to 96, so each keyed number shows which position
// it came from.
TEST(BodyCoderTest, KeyEntriesRepeatEverySixtyFourCharacters) {
  std::string key;
  for (int i = 0; i < 64; ++i) key += static_cast<char>('!' + i);
  testsupport::ScopedEnv setting("ORVANTA_CHANNEL_BODY_CODER_KEY", key);
  // With 66 characters, positions 64 and 65 wrap back to entries 0 and 1.
  std::string base64(66, 'A');  // 'A' is 65
  std::string text = DecodeGzipBase64::keyedText(base64).value();
  // Position 0, 1 and 2 add 33, 34 and 35 to 65, giving 98, 99 and 100.
  EXPECT_TRUE(foundation::startsWith(text, "x98_99_100_"));
  // Position 63 adds 96 to give 161, then the wrapped positions repeat 98 and 99.
  EXPECT_TRUE(foundation::endsWith(text, "_161_98_99y"));
}

TEST(BodyCoderTest, KeyedTextsComeBackExactlyEmptyOneIncluded) {
  // The empty text, a short one and one with a CR LF break all survive keying and unkeying
  // unchanged; no key setting is pinned, so this holds for the default key as well.
  for (std::string base64 : {std::string(), std::string("e30="), std::string(130, 'A') + "\r\n" + "9/+="}) {
    EXPECT_EQ(DecodeGzipBase64::unkeyedText(DecodeGzipBase64::keyedText(base64).value()), base64)
        << "\"" << base64 << "\"";
  }
}

struct RoundTripCase {
  const char* name;
  Value body;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class BodyCoderRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// Only bodies whose Base64 fits on one line are expected back, since longer ones carry coded line
// breaks.
TEST_P(BodyCoderRoundTripTest, DecodesWhatItCodedWhenTheBase64FitsOneLine) {
  std::string coded = DecodeGzipBase64::codingJSON(GetParam().body).value();
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(coded), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyCoderRoundTripTest,
    testing::Values(RoundTripCase{"empty", Value::object()},
                    RoundTripCase{"texts", Value{{"z", "player01"}, {"b", "pw"}, {"x", ""}}},
                    RoundTripCase{"number", Value{{"c", 4}}},
                    RoundTripCase{"chinese", Value{{"r", "张三"}, {"id", "110"}}},
                    // 48 bytes of JSON: 64 Base64 characters, still one line.
                    RoundTripCase{"longest one line", Value{{"z", std::string(40, 'a')}}}),
    testsupport::CaseName());

// Base64 of 49 bytes is 17 groups of 4, 68 characters, past the 64-character line.
TEST(BodyCoderTest, LongerBodiesCarryCodedLineBreaksThatTheStrictDecoderRefuses) {
  Value body{{"z", std::string(41, 'a')}};  // 49 bytes of JSON
  std::string coded = DecodeGzipBase64::codingJSON(body).value();
  std::string text = inflate(coded);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.front(), 'x');
  EXPECT_EQ(text.back(), 'y');
  // Positions 1 and size-2 being numbers, not underscores, show there is no empty number at either
  // end.
  EXPECT_NE(text[1], '_');
  EXPECT_NE(text[text.size() - 2], '_');
  // Between the x and the y there are only digits and underscores.
  EXPECT_EQ(text.find_first_not_of("0123456789_", 1), text.size() - 1);
  // 68 Base64 characters plus CR LF: 70 numbers.
  EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 69);
  // The coded CR and LF reach the Base64 decoder, which refuses them, so the whole decode gives
  // nothing.
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(coded), std::nullopt);
}

TEST(BodyCoderTest, NumbersAreReadLikeLeadingIntegers) {
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", kFlatKey);
  // Blanks and a sign before a number, anything after its digits.
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(gzip("x 134_+84_81abc_94y")), Value::object());
  // The letters around the numbers are not checked.
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(gzip("a134_84_81_94b")), Value::object());
}

struct UndecodableCase {
  const char* name;
  std::optional<std::string> body;
};
void PrintTo(const UndecodableCase& c, std::ostream* os) { *os << c.name; }

class UndecodableBodyTest : public testing::TestWithParam<UndecodableCase> {};

// The log is captured only to keep expected failure messages out of the test output.
TEST_P(UndecodableBodyTest, GivesNothing) {
  foundation::LogCapture quiet;
  std::optional<std::string_view> body;
  // The string_view points into the case's own string, which lives as long as the parameter; a
  // case without a body leaves the optional empty so the decoder sees a missing body.
  if (GetParam().body) body = *GetParam().body;
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(body), std::nullopt);
}

// The cases fail at different stages: no input, input that is not gzip, gzip text too short to
// hold numbers, numbers that unkey to no Base64 or to no ASCII character, a text that is not
// UTF-8, and gzip JSON that was never keyed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndecodableBodyTest,
    testing::Values(UndecodableCase{"missing", std::nullopt}, UndecodableCase{"empty", std::string()},
                    UndecodableCase{"not_gzip", std::string("x101_51y")}, UndecodableCase{"only_x", gzip("x")},
                    UndecodableCase{"only_xy", gzip("xy")},
                    UndecodableCase{"unkeyed_not_base64", gzip("x1_2_3_4y")},
                    UndecodableCase{"beyond_ascii", gzip("x99999_84_81_94y")},
                    UndecodableCase{"not_utf8", gzip("x134_84_81_94\xff")},
                    UndecodableCase{"gzip_json_without_coding", gzip("{\"a\":1}")}),
    testsupport::CaseName());

// Both bodies get through every coding stage and fail only at the JSON parse: one is valid JSON
// but a bare string, the other is cut off.
TEST(BodyCoderTest, DecodedBytesThatAreNotAnObjectOrArrayAreLoggedAndGiveNothing) {
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", kFlatKey);
  for (const std::string json : {"\"text\"", "{\"a\":"}) {
    foundation::LogCapture log;
    auto keyed = DecodeGzipBase64::keyedText(foundation::base64Encode(json)).value();
    EXPECT_EQ(DecodeGzipBase64::decodingJSON(gzip(keyed)), std::nullopt) << json;
    EXPECT_TRUE(log.contains("JSON序列化失败----")) << json;
  }
}

// Shows that decoding accepts zlib framing as well as gzip framing.
TEST(BodyCoderTest, DecodesZlibFramedBodies) {
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", kFlatKey);
  std::string zlib;
  {
    // The deflate data of a gzip stream of the text, framed as zlib frames it: the header
    // 78 9C in front, the text's Adler-32 behind.
    std::string text = "x134_84_81_94y";
    std::string raw = foundation::gzipCompress(text).value();
    // Drops the 10-byte gzip header and the 8-byte CRC-32 and length trailer, keeping only the
    // deflate data; this assumes the header carries no optional fields.
    std::string deflate = raw.substr(10, raw.size() - 18);
    // Adler-32 over the uncompressed text: a starts at 1, b at 0, both taken modulo 65521, then
    // packed as b in the high 16 bits and a in the low.
    unsigned a = 1, b = 0;
    for (unsigned char c : text) {
      a = (a + c) % 65521;
      b = (b + a) % 65521;
    }
    unsigned adler = (b << 16) | a;
    zlib = std::string("\x78\x9c", 2) + deflate;
    // zlib stores the checksum most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) zlib += static_cast<char>((adler >> shift) & 0xff);
  }
  EXPECT_EQ(bvoRNQGzipUtillity::uncompressZippedData(zlib), "x134_84_81_94y");
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(zlib), Value::object());
}

TEST(BodyCoderTest, CodingLogsAndGivesNothingForDictionariesThatAreNotJson) {
  foundation::LogCapture log;
  // Bytes 0xff and 0xfe are not valid UTF-8, so the dictionary cannot be written as JSON.
  EXPECT_EQ(DecodeGzipBase64::codingJSON(Value{{"z", "\xff\xfe"}}), std::nullopt);
  EXPECT_TRUE(log.contains("JSON序列化失败----"));
}

TEST(BodyCoderTest, AKeySettingOfAnotherLengthCodesAndDecodesNothing) {
  // Coded with the default key, before the short setting takes effect.
  std::string coded = DecodeGzipBase64::codingJSON(Value::object()).value();
  // A key setting of 5 characters instead of 64 makes both directions fail and log the setting's
  // name.
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", "short");
  foundation::LogCapture log;
  EXPECT_EQ(DecodeGzipBase64::codingJSON(Value::object()), std::nullopt);
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(coded), std::nullopt);
  EXPECT_TRUE(log.contains("ChannelBodyCoderKey"));
}

TEST(BodyCoderTest, KeyComesFromTheSettingAsSixtyFourCharacters) {
  // Even with no setting pinned, the key has 64 entries.
  EXPECT_EQ(DecodeGzipBase64::getArray().size(), 64u);
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_BODY_CODER_KEY", kFlatKey);
  EXPECT_EQ(DecodeGzipBase64::getArray(), std::vector<std::string>(64, "!"));
}

TEST(BodyCoderTest, SplitsTextsIntoCharacters) {
  EXPECT_TRUE(DecodeGzipBase64::getArrayFromStr("").empty());
  EXPECT_EQ(DecodeGzipBase64::getArrayFromStr("a=\r\n"), (std::vector<std::string>{"a", "=", "\r", "\n"}));
  // Splits by UTF-8 character, not by byte: the three bytes of 张 stay one entry.
  EXPECT_EQ(DecodeGzipBase64::getArrayFromStr("张3"), (std::vector<std::string>{"张", "3"}));
}

// This decoder reads plain gzip JSON with no keying in between.
TEST(GzipBodyTest, DecodesGzipJsonAndLogsWhatDoesNotParse) {
  EXPECT_EQ(DecodeGzipBase64::bvo_decodingJSON(gzip("{\"code\":1,\"data\":[]}")),
            (Value{{"code", 1}, {"data", Value::array()}}));
  EXPECT_EQ(DecodeGzipBase64::bvo_decodingJSON(std::string("not gzip")), std::nullopt);
  foundation::LogCapture log;
  // Only the empty body is expected to log here; the "not gzip" call just above is not checked for
  // a log line.
  EXPECT_EQ(DecodeGzipBase64::bvo_decodingJSON(std::string()), std::nullopt);
  EXPECT_TRUE(log.contains("JSON序列化失败----"));
}

TEST(GzipUtilityTest, EmptyOrMissingInputIsLoggedAndGivesNothing) {
  // An empty view and a missing one are treated alike and log the same line.
  for (std::optional<std::string_view> input : {std::optional<std::string_view>(""),
                                                std::optional<std::string_view>()}) {
    foundation::LogCapture log;
    EXPECT_EQ(bvoRNQGzipUtillity::gzipData(input), std::nullopt);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "+[bvoRNQGzipUtillity gzipData:]: Error: Can't compress an empty or nil NSData object"});
  }
}

TEST(GzipUtilityTest, OutputThatOutgrowsItsFixedBufferIsLoggedAndGivesNothing) {
  // Random bytes do not compress: stored blocks and the gzip frame outgrow length x 1.01 + 21.
  std::mt19937 random(7);
  std::string bytes(100, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  foundation::LogCapture log;
  EXPECT_EQ(bvoRNQGzipUtillity::gzipData(bytes), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(foundation::startsWith(
      log.lines()[0],
      "+[bvoRNQGzipUtillity gzipData:]:zlib error while attempting compression: \"Ran out of output buffer for "
      "writing compressed bytes.\" Message: \""));
}

TEST(GzipUtilityTest, CompressesAndInflatesBack) {
  std::string text = "x134_84_81_94_134_84_81_94y";
  auto compressed = bvoRNQGzipUtillity::gzipData(text);
  ASSERT_TRUE(compressed.has_value());
  EXPECT_EQ(bvoRNQGzipUtillity::uncompressZippedData(*compressed), text);
}

TEST(GzipUtilityTest, InflatingMissingEmptyAndOneByteInputs) {
  EXPECT_EQ(bvoRNQGzipUtillity::uncompressZippedData(std::nullopt), std::nullopt);
  // An empty input inflates to an empty string, not to nothing, unlike a missing input.
  EXPECT_EQ(bvoRNQGzipUtillity::uncompressZippedData(std::string_view()), std::string());
  // A lone byte is too short to be a gzip stream.
  EXPECT_EQ(bvoRNQGzipUtillity::uncompressZippedData(std::string_view("\x1f", 1)), std::nullopt);
}

// Codes the tables do not name fall to "Unknown error code."; the start table and the compression
// table name different codes, so -2 and -3 are each checked against one table only.
TEST(GzipUtilityTest, NamesEveryZlibCode) {
  EXPECT_STREQ(bvoRNQGzipUtillity::startErrorText(-5), "Unknown error code.");
  EXPECT_STREQ(bvoRNQGzipUtillity::startErrorText(-2), "Invalid parameter passed in to function.");
  EXPECT_STREQ(bvoRNQGzipUtillity::compressionErrorText(-3), "The deflate data was invalid or incomplete.");
  EXPECT_STREQ(bvoRNQGzipUtillity::compressionErrorText(2), "Unknown error code.");
}

struct FieldCase {
  const char* name;
  // One of the HTTP setters, taking the fields, the value and the field name.
  void (*set)(Value&, const Value&, const std::string&);
  Value missing;  // what a missing value stores; discarded when the field stays absent
  // Whether a null value still leaves the field present.
  bool storesMissing;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldSetterTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldSetterTest, StoresValuesAndItsOwnFormOfAMissingOne) {
  Value fields = Value::object();
  GetParam().set(fields, "game7", "d");
  // A null Value plays the missing value.
  GetParam().set(fields, Value(), "e");
  EXPECT_EQ(fields["d"], "game7");
  EXPECT_EQ(fields.contains("e"), GetParam().storesMissing);
  if (GetParam().storesMissing) {
    EXPECT_EQ(fields["e"], GetParam().missing);
  }
}

// Each setter has its own form of a missing value: an empty string, a null, the number 0, or no
// field at all.
INSTANTIATE_TEST_SUITE_P(Setters, FieldSetterTest,
                         testing::Values(FieldCase{"Field", &HTTP::setObjectForField, "", true},
                                         FieldCase{"FKField", &HTTP::setObjectForFKField, Value(), true},
                                         FieldCase{"TMField", &HTTP::setObjectForTMField, 0, true},
                                         FieldCase{"OPField", &HTTP::setObjectForOPField, Value(), false}),
                         testsupport::CaseName());

// A null fields Value is made into a dictionary before storing; an array is not a dictionary and
// is left as it was.
TEST(FieldSettersTest, AMissingDictionaryBecomesOneAndOtherValuesAreLeftAlone) {
  Value fields;
  HTTP::setObjectForField(fields, Value(), "z");
  EXPECT_EQ(fields, (Value{{"z", ""}}));
  Value list = Value::array();
  HTTP::setObjectForField(list, "a", "z");
  EXPECT_EQ(list, Value::array());
}

TEST(ApiConstantsTest, AddressesOnTheChannelHostFollowItsSetting) {
  testsupport::ScopedEnv host("ORVANTA_CHANNEL_HOST", "http://127.0.0.1:8123/");
  EXPECT_EQ(QZApiConstants::baseURL(), "http://127.0.0.1:8123/sdkapicoupon/");
  // The referer is the host alone with "://" after it, without scheme or port.
  EXPECT_EQ(QZApiConstants::wxReferer(), "127.0.0.1://");
  EXPECT_EQ(QZApiConstants::boxDownloadURL(), "http://127.0.0.1:8123/cdcloud/welcome/box");
  EXPECT_EQ(QZApiConstants::userCenterURL(), "http://127.0.0.1:8123/appview/User/sdkuser");
  EXPECT_EQ(QZApiConstants::forgetPasswordURL(), "http://127.0.0.1:8123/appview/User/forgetpwd");
}

}  // namespace
