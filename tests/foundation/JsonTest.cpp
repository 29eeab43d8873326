/*
 * Checks that jsonNestsDeeperThan counts array and object levels while skipping brackets inside
 * strings. It also checks that parseJson returns a discarded value for malformed input, and for
 * input nested deeper than kMaxJsonDepth, where it adds a log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Json.h"
#include "foundation/Log.h"

namespace {

using foundation::jsonNestsDeeperThan;
using foundation::parseJson;
using foundation::Value;

std::string nested(std::size_t depth, const std::string& inner = "1") {
  // For example, nested(3) is "[[[1]]]", three levels deep.
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTest, CountsTheNestingOfArraysAndObjectsButNotOfBracketsInStrings) {
  EXPECT_FALSE(jsonNestsDeeperThan(nested(3), 3));
  EXPECT_TRUE(jsonNestsDeeperThan(nested(4), 3));
  // The deepest path here runs through {, {, [ and {, which is 4 levels, so the answer is not
  // deeper than 4. The next line adds [2], making 5.
  EXPECT_FALSE(jsonNestsDeeperThan(R"({"a":{"b":[1,{"c":2}]},"d":[[3]]})", 4));
  EXPECT_TRUE(jsonNestsDeeperThan(R"({"a":{"b":[1,{"c":[2]}]}})", 4));
  // Brackets inside strings are not counted, including those after an escaped quote; the closing
  // "\\" is an escaped backslash, so the string still ends at its quote.
  EXPECT_FALSE(jsonNestsDeeperThan(R"(["[[[[", "{{\"{{", "\\"])", 1));
  // Here "\\" ends the string, so [[1]] does count: 1 + 2 = 3 levels, deeper than 2.
  EXPECT_TRUE(jsonNestsDeeperThan(R"(["\\", [[1]]])", 2));
  EXPECT_FALSE(jsonNestsDeeperThan("]]]][[", 2));  // not JSON: left to the parser
}

TEST(JsonTest, ParsesWhatIsShallowEnoughAndRefusesTheRestWithALogLine) {
  foundation::LogCapture log;
  // Input exactly kMaxJsonDepth levels deep still parses, round-trips through dump and logs
  // nothing.
  Value shallow = parseJson(nested(foundation::kMaxJsonDepth));
  ASSERT_FALSE(shallow.is_discarded());
  EXPECT_EQ(shallow.dump(), nested(foundation::kMaxJsonDepth));
  EXPECT_TRUE(log.lines().empty());

  std::string hostile = "{\"action\":\"pay\",\"param\":" + nested(200000) + "}";
  EXPECT_TRUE(parseJson(hostile).is_discarded());
  // The log line gives the input's size in bytes and the 128-level limit.
  EXPECT_TRUE(log.contains("JSON of " + std::to_string(hostile.size()) + " bytes nests deeper than 128 levels; ignored"));
  EXPECT_TRUE(parseJson("{\"unfinished\":").is_discarded());
}

}  // namespace
