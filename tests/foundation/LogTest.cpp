/*
 * Checks that lines written through a RepeatedLine reach a LogCapture in call order among ordinary
 * log lines. Each capture holds only the lines logged while it exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Log.h"

namespace {

using foundation::LogCapture;
using foundation::RepeatedLine;

RepeatedLine& repeated() {
  // The object is created once, never destroyed and shared by both tests.
  static auto* line = new RepeatedLine("repeated line");
  return *line;
}

TEST(RepeatedLineTest, CountedLinesComeOutInOrderWithOtherLines) {
  LogCapture capture;
  foundation::log("first");
  repeated().log();
  repeated().log();
  foundation::log("second");
  repeated().log();
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first", "repeated line", "repeated line", "second",
                                                       "repeated line"}));
}

TEST(RepeatedLineTest, EachCaptureGetsOnlyTheLinesCountedWhileItLives) {
  {
    LogCapture earlier;
    repeated().log();
    LogCapture later;  // starts with the earlier line already out
    repeated().log();
    // later sees only the line logged after it began, while earlier sees both lines.
    EXPECT_EQ(later.lines(), std::vector<std::string>{"repeated line"});
    EXPECT_EQ(earlier.lines().size(), 2u);
  }
  LogCapture after;
  // Lines seen by captures that have ended are not handed to a new one.
  EXPECT_TRUE(after.lines().empty());
}

}  // namespace
