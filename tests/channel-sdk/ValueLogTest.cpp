// The readable log form of dictionaries and arrays.
#include "channel-sdk/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LogCase {
  const char* name;
  const char* json;
  std::string text;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class ValueLogTest : public testing::TestWithParam<LogCase> {};

// Each entry sits on its own tab-indented line as key, colon, value, in insertion order. Commas
// separate entries but none follows the last, strings stay unescaped, true prints as 1 and null as
// (null). A nested container opens on its entry's line, and its own lines get no further
// indentation.
TEST_P(ValueLogTest, OneEntryALineWithoutTheLastComma) {
  EXPECT_EQ(Log::descriptionWithLocale(foundation::Value::parse(GetParam().json)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueLogTest,
    testing::Values(LogCase{"OneEntryChineseUnescaped", R"({"msg": "登录成功"})", "{\n\tmsg : 登录成功\n}"},
                    LogCase{"EntriesInOrder", R"({"z": 1, "a": 2.5, "b": true})", "{\n\tz : 1,\n\ta : 2.5,\n\tb : 1\n}"},
                    LogCase{"OnlyTheLastCommaGoes", R"({"a": "x,y"})", "{\n\ta : x,y\n}"},
                    LogCase{"Array", R"([1, "二", null])", "[\n\t1,\n\t二,\n\t(null)\n]"},
                    LogCase{"Nested", R"({"list": [1], "m": {}})", "{\n\tlist : [\n\t1\n],\n\tm : {\n}\n}"},
                    LogCase{"EmptyDictionary", "{}", "{\n}"}, LogCase{"EmptyArray", "[]", "[\n]"}),
    testsupport::CaseName());

}  // namespace
