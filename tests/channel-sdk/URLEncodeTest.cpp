// The channel SDK's text helpers: digests, escaping, validators, the signed web-page query,
// order numbers, time stamps and the channel resource bundle's paths.
#include "channel-sdk/core/URLEncode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "SettingsTestSupport.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Clock.h"
#include "support/TestSupport.h"

namespace {

using settingstest::ChannelSettingsTest;

// One named text case: name labels the case in test output, input goes to the helper under test,
// and expected is its exact result.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Lets GoogleTest print a case by its name, rather than by its bytes, when a check fails.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Md5Test : public testing::TestWithParam<TextCase> {};

// Each expected value is the lower-case hexadecimal MD5 digest of the input's UTF-8 bytes, so the
// Chinese case checks that no other encoding is applied before hashing.
TEST_P(Md5Test, IsLowerCaseHexOfTheUtf8Bytes) { EXPECT_EQ(URLEncode::md5String(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, Md5Test,
                         testing::Values(TextCase{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                                         TextCase{"Ascii", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                                         TextCase{"Chinese", "中文", "a7bac2239fcdcb3a067903d8077c4a07"}),
                         testsupport::CaseName());

// Each byte maps to exactly two lower-case hex digits, so 0x0f keeps its leading zero. A length of
// zero yields an empty string, even when the pointer is null.
TEST(BytesTest, EachByteBecomesTwoLowerCaseHexDigits) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xab, 0xff};
  EXPECT_EQ(URLEncode::stringFromBytes(bytes, sizeof bytes), "000fabff");
  EXPECT_EQ(URLEncode::stringFromBytes(bytes, 0), "");
  EXPECT_EQ(URLEncode::stringFromBytes(nullptr, 0), "");
}

class EscapeTest : public testing::TestWithParam<TextCase> {};

// Only ASCII letters, digits, '-', '_' and '.' pass through unchanged. Every other byte becomes
// '%' followed by two upper-case hex digits, and that includes '~', space and control characters.
TEST_P(EscapeTest, EscapesEverythingButLettersDigitsAndThreeMarks) {
  EXPECT_EQ(URLEncode::URLEncodedString(GetParam().input), GetParam().expected);
}

// The non-ASCII cases show that the text is first converted to GB18030 rather than UTF-8, and then
// each byte of that form is escaped; the emoji takes four bytes, so it becomes twelve characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeTest,
    testing::Values(TextCase{"Unreserved", "aZ09-_.", "aZ09-_."},
                    TextCase{"TheThirtyMarks", R"(:/?#[]@!$ &'()*+,;="<>%{}|\^~`)",
                             "%3A%2F%3F%23%5B%5D%40%21%24%20%26%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%7C%5C%5E%7E%60"},
                    TextCase{"ControlCharacters", "a\nb\x7f", "a%0Ab%7F"},
                    TextCase{"ChineseInGb18030", "中", "%D6%D0"},
                    TextCase{"LatinInGb18030", "é€", "%A8%A6%A2%E3"},
                    TextCase{"FourByteGb18030", "😀", "%94%39%FC%36"}),
    testsupport::CaseName());

class TrimTest : public testing::TestWithParam<TextCase> {};

// Spaces, tabs and the ideographic space U+3000 are removed from both ends only, and line breaks
// stay. In every case here isEmptyOrWhitespace is true exactly when the trimmed text is empty, so
// a line feed between spaces does not count as blank.
TEST_P(TrimTest, DropsSpacesAndTabsButNotLineBreaks) {
  EXPECT_EQ(URLEncode::trimmedWhitespaceString(GetParam().input), GetParam().expected);
  EXPECT_EQ(URLEncode::isEmptyOrWhitespace(GetParam().input), GetParam().expected.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimTest,
                         testing::Values(TextCase{"Empty", "", ""}, TextCase{"SpacesAndTabs", " \t ", ""},
                                         TextCase{"IdeographicSpace", "\u3000a b\u3000", "a b"},
                                         TextCase{"LineBreakStays", " \n ", "\n"},
                                         TextCase{"Inside", "\tx y\t", "x y"}),
                         testsupport::CaseName());

// This variant also strips carriage returns, line feeds and the line separator U+2028 at the ends,
// yet it keeps the line feed and space between x and y. Text made only of line breaks and spaces
// trims to empty.
TEST(TrimTest, WithNewlinesDropsLineBreaksToo) {
  EXPECT_EQ(URLEncode::trimmedWhitespaceAndNewlineString(" \r\n\tx\n y\u2028\n"), "x\n y");
  EXPECT_EQ(URLEncode::trimmedWhitespaceAndNewlineString("\n \n"), "");
}

struct Verdict {
  const char* name;
  std::string input;
  bool expected;
};

void PrintTo(const Verdict& c, std::ostream* os) { *os << c.name; }

class TelephoneTest : public testing::TestWithParam<Verdict> {};

// The whole text must match: either eleven digits with an accepted mobile prefix (138, 159, 189
// and 1349 pass, 154 does not) or a fixed-line number starting with 0. Ten or twelve digits, a
// letter or a trailing line feed all fail.
TEST_P(TelephoneTest, MatchesTheWholeText) { EXPECT_EQ(URLEncode::isTelephone(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, TelephoneTest,
                         testing::Values(Verdict{"Mobile138", "13812345678", true}, Verdict{"Mobile159", "15912345678", true},
                                         Verdict{"Mobile189", "18912345678", true}, Verdict{"Mobile1349", "13491234567", true},
                                         Verdict{"FixedLineBeijing", "01012345678", true},
                                         Verdict{"FixedLineFourDigitArea", "07551234567", true},
                                         Verdict{"TooShort", "1381234567", false}, Verdict{"TooLong", "138123456789", false},
                                         Verdict{"Prefix154", "15412345678", false}, Verdict{"Letter", "1381234567a", false},
                                         Verdict{"TrailingLineFeed", "13812345678\n", false}, Verdict{"Empty", "", false}),
                         testsupport::CaseName());

class EmailTest : public testing::TestWithParam<Verdict> {};

// Upper-case letters are accepted. A quoted local part may hold '@' but not a blank, and
// consecutive dots fail. The domain needs a dot unless it is a bracketed IPv4 literal, and each
// part of that literal must be at most 255.
TEST_P(EmailTest, MatchesTheWholeLowerCasedText) { EXPECT_EQ(URLEncode::isEmail(GetParam().input), GetParam().expected); }

// The 200,000-character local part must still come back false; its domain 'x' has no dot, so it
// fails on that ground as well.
INSTANTIATE_TEST_SUITE_P(Cases, EmailTest,
                         testing::Values(Verdict{"Plain", "player.one+tag@mail.example.com", true},
                                         Verdict{"UpperCase", "Player@Mail.COM", true},
                                         Verdict{"QuotedLocalPart", "\"a@b\"@x.org", true},
                                         Verdict{"QuotedBlank", "\"a b\"@x.org", false},
                                         Verdict{"AddressLiteral", "a@[192.168.0.1]", true},
                                         Verdict{"NoDotInDomain", "a@localhost", false},
                                         Verdict{"DoubleDot", "a..b@x.org", false},
                                         Verdict{"BadAddressLiteral", "a@[300.1.1.1]", false},
                                         Verdict{"NoAt", "player.mail.com", false}, Verdict{"Empty", "", false},
                                         Verdict{"VeryLong", std::string(200000, 'a') + "@x", false}),
                         testsupport::CaseName());

class WeakPasswordTest : public testing::TestWithParam<Verdict> {};

// Here true means acceptable: the text holds a digit and a letter, has six to twenty characters
// and contains no line break. Length counts characters rather than bytes, so eight Chinese
// characters plus 'a1' count as ten, though they take twenty-six bytes in UTF-8.
TEST_P(WeakPasswordTest, NeedsADigitALetterAndSixToTwentyCharacters) {
  EXPECT_EQ(URLEncode::isWeakPswd(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeakPasswordTest,
                         testing::Values(Verdict{"LettersAndDigits", "abc123", true},
                                         Verdict{"LettersOnly", "abcdef", false}, Verdict{"DigitsOnly", "123456", false},
                                         Verdict{"FiveCharacters", "ab123", false},
                                         Verdict{"TwentyCharacters", std::string(19, 'a') + "1", true},
                                         Verdict{"TwentyOneCharacters", std::string(20, 'a') + "1", false},
                                         Verdict{"ChineseCountsAsOneEach", "密码密码密码密码a1", true},
                                         Verdict{"LineBreak", "abc\n123", false}),
                         testsupport::CaseName());

// The sign is the MD5 digest of the username, appkey and logintime pairs joined in that order.
// Changing the time by one second, or changing the key, makes the same sign fail.
TEST(SignTest, AcceptsOnlyTheDigestOfTheThreePairs) {
  std::string sign = URLEncode::md5String("username=player&appkey=key&logintime=1700000000");
  EXPECT_TRUE(URLEncode::isSignWithUserName(sign, "player", "key", "1700000000"));
  EXPECT_FALSE(URLEncode::isSignWithUserName(sign, "player", "key", "1700000001"));
  EXPECT_FALSE(URLEncode::isSignWithUserName(sign, "player", "other", "1700000000"));
}

struct NumberCase {
  const char* name;
  std::optional<std::string> input;
  bool expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberTest : public testing::TestWithParam<NumberCase> {};

// A missing value and an empty string are both rejected. Any run of ASCII digits and points
// passes, even one with two points, while a minus sign, an exponent, a trailing blank or a
// full-width digit fails.
TEST_P(NumberTest, AcceptsOnlyDigitsAndPoints) { EXPECT_EQ(URLEncode::isNumber(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, NumberTest,
                         testing::Values(NumberCase{"Nothing", std::nullopt, false}, NumberCase{"Empty", "", false},
                                         NumberCase{"Integer", "6", true}, NumberCase{"Decimal", "12.50", true},
                                         NumberCase{"TwoPoints", "1.2.3", true}, NumberCase{"Negative", "-1", false},
                                         NumberCase{"Exponent", "1e5", false}, NumberCase{"Blank", "1 ", false},
                                         NumberCase{"FullWidthDigit", "１", false}),
                         testsupport::CaseName());

struct OrderCase {
  const char* name;
  double seconds;
  std::uint32_t random;
  const char* expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OrderNumberTest : public testing::TestWithParam<OrderCase> {};

// The result is the given seconds in rounded milliseconds, followed by an unpadded decimal suffix.
// All five expected values fit a suffix of (random + 1000) mod 10000 in 32-bit arithmetic: 0 gives
// 1000, 8999 gives 9999, 9000 gives 0, and 4294967295 wraps to 999. In the last case
// 1700000000.1237 s rounds to 1700000000124 ms.
TEST_P(OrderNumberTest, IsMillisecondsFollowedByTheRandomSuffix) {
  EXPECT_EQ(URLEncode::orderNumberAt(GetParam().seconds, GetParam().random), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderNumberTest,
    testing::Values(OrderCase{"LargestRandomWraps", 1700000000.0, 4294967295u, "1700000000000999"},
                    OrderCase{"SuffixZeroIsOneDigit", 1700000000.0, 9000u, "17000000000000"},
                    OrderCase{"RandomZero", 1700000000.0, 0u, "17000000000001000"},
                    OrderCase{"FourDigits", 1700000000.0, 8999u, "17000000000009999"},
                    OrderCase{"MillisecondsRounded", 1700000000.1237, 1u, "17000000001241001"}),
    testsupport::CaseName());

// True only for a non-empty string of ASCII digits, so an empty result also fails the checks that
// use this.
bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The calls sit between two wall-clock readings, and the time stamp must lie between the rounded
// readings, which holds when it is the current time rounded to the nearest whole second.
TEST(TimeTest, OrderNumbersAndTimeStampsAreWholeNumbersOfNow) {
  double before = foundation::wallClockSeconds();
  std::string stamp = URLEncode::getNowTimeTimestamp();
  std::string order = URLEncode::getOrderNumber();
  double after = foundation::wallClockSeconds();

  ASSERT_TRUE(allDigits(stamp)) << stamp;
  EXPECT_GE(std::stod(stamp), std::round(before));
  EXPECT_LE(std::stod(stamp), std::round(after));
  ASSERT_TRUE(allDigits(order)) << order;
  EXPECT_GE(order.size(), 14u);  // 13 digits of milliseconds and one to four of the suffix
  EXPECT_LE(order.size(), 17u);
}

// The signed query reads the stored account and the game id of the settings file, and the
// signing key from the deployment settings.
class WebQueryTest : public ChannelSettingsTest {
 protected:
  // The game id and a decoy app key go into the settings file. The query must be signed with the
  // key from the bundle's Settings.plist, not with the QELT_APPKEY value. The user name and sid
  // come from the shared settings object.
  void SetUp() override {
    ChannelSettingsTest::SetUp();
    writeQZPlist("<key>QELT_GAMEID</key><string>101802</string><key>QELT_APPKEY</key><string>notTheKey</string>");
    writeBundleFile("Settings.plist",
                    settingstest::plistDictionary("<key>ChannelWebSigningKey</key><string>key</string>"));
    auto settings = ShareVale::sharedInstance();
    settings->setUserName("player");
    settings->setSid("S1");
  }
};

struct QueryCase {
  const char* name;
  double seconds;
  const char* loginTime;
  const char* sign;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class WebQueryTimeTest : public WebQueryTest, public testing::WithParamInterface<QueryCase> {};

// The seconds are rounded to the nearest whole second once, and that same value is both sent as
// logintime and signed: .4 rounds down to 1700000000 and .6 rounds up to 1700000001. Both gid and
// gameid carry the settings' game id, and the fields keep this exact order.
TEST_P(WebQueryTimeTest, SignsTheSameWholeSecondItSends) {
  const auto& c = GetParam();
  EXPECT_EQ(URLEncode::getWebViewURLArgumentAt(c.seconds),
            std::string("?gid=101802&gameid=101802&sid=S1&username=player&logintime=") + c.loginTime + "&sign=" + c.sign +
                "&device=ios");
  EXPECT_TRUE(URLEncode::isSignWithUserName(c.sign, "player", "key", c.loginTime));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebQueryTimeTest,
    testing::Values(QueryCase{"FourTenthsAfter", 1700000000.4, "1700000000", "5131c444c9103199ba44fa205d75533c"},
                    QueryCase{"SixTenthsAfter", 1700000000.6, "1700000001", "d7e39e58d8d364fd5feb64434f2d363b"}),
    testsupport::CaseName());

TEST_F(WebQueryTest, TheQueryOfNowCarriesAMatchingSign) {
  std::string query = URLEncode::getWebViewURLArgument();
  // Reads one field's value from the query, starting after the name and its '=' and running to the
  // next '&'. Each field read here has another field after it, so the search for '&' succeeds.
  auto field = [&query](const std::string& name) {
    auto start = query.find(name + "=") + name.size() + 1;
    return query.substr(start, query.find('&', start) - start);
  };
  EXPECT_TRUE(allDigits(field("logintime"))) << query;
  EXPECT_TRUE(URLEncode::isSignWithUserName(field("sign"), "player", "key", field("logintime"))) << query;
}

TEST_F(WebQueryTest, AnEnvironmentOverrideOfTheKeyIsUsed) {
  // For this test's scope, the environment variable replaces the bundle's key, so the sign must be
  // the digest made with 'other'.
  testsupport::ScopedEnv key("ORVANTA_CHANNEL_WEB_SIGNING_KEY", "other");
  std::string query = URLEncode::getWebViewURLArgumentAt(1700000000.0);
  std::string sign = URLEncode::md5String("username=player&appkey=other&logintime=1700000000");
  EXPECT_NE(query.find("&sign=" + sign + "&"), std::string::npos) << query;
}

// Without a QZSDK.bundle directory inside the bundle, image names come back bare and the bundle
// path is the bundle directory itself. Once that directory exists, both results point into it, so
// the lookup is made on each call.
TEST_F(ChannelSettingsTest, ImagesAndInterfaceFilesComeFromTheChannelBundleWhenThereIsOne) {
  EXPECT_EQ(URLEncode::getImagePath("QZ_nav_back"), "QZ_nav_back");
  EXPECT_EQ(std::filesystem::path(URLEncode::getBundlePath()), bundleDir());

  std::filesystem::create_directories(bundleDir() / "QZSDK.bundle");
  EXPECT_EQ(URLEncode::getImagePath("QZ_nav_back"), "QZSDK.bundle/QZ_nav_back");
  EXPECT_EQ(std::filesystem::path(URLEncode::getBundlePath()), bundleDir() / "QZSDK.bundle");
}

}  // namespace
