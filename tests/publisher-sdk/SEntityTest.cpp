// The app description, the error value and the entity base.
#include <gtest/gtest.h>

#include <system_error>

#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SError.h"

namespace {

using foundation::Value;

TEST(SAppInfoTest, ReadsItsFieldsByTheirRules) {
  struct Case {
    Value params;
    std::uint64_t direction;
    std::int64_t language;
    std::uint64_t marketingArea;
  };
  // Direction reads as 1 for any nonzero number or numeric text, "2" and "-1" included, and as 0
  // for "0" or text that is not a number such as "portrait". Language is -1 when absent or null,
  // but 0 when present and not numeric. Marketing area falls back to 0. Each case also checks that
  // origin() keeps the params unchanged.
  const std::vector<Case> cases = {
      {Value{{"name", "n"}, {"shortName", "s"}, {"direction", "0"}}, 0, -1, 0},
      {Value{{"direction", "1"}}, 1, -1, 0},
      {Value{{"direction", "2"}}, 1, -1, 0},
      {Value{{"direction", 1}}, 1, -1, 0},
      {Value{{"direction", "-1"}}, 1, -1, 0},
      {Value{{"direction", "portrait"}}, 0, -1, 0},
      {Value{{"language", "2"}, {"marketingArea", "3"}}, 0, 2, 3},
      {Value{{"language", 0}, {"marketingArea", 101}}, 0, 0, 101},
      {Value{{"language", "x"}}, 0, 0, 0},
      {Value{{"language", nullptr}, {"marketingArea", nullptr}}, 0, -1, 0},
  };
  for (const auto& c : cases) {
    SAppInfo info(c.params);
    EXPECT_EQ(info.direction(), c.direction) << c.params.dump();
    EXPECT_EQ(info.language(), c.language) << c.params.dump();
    EXPECT_EQ(info.marketingArea(), c.marketingArea) << c.params.dump();
    EXPECT_EQ(info.origin(), c.params);
  }
  SAppInfo named(Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}});
  EXPECT_EQ(named.name(), "Orvanta");
  EXPECT_EQ(named.shortName(), "orvantakpw");
}

// copyWithZone builds the copy from the origin params, so setLanguage(4) on the original is lost
// and the copy reads "1" again.
TEST(SAppInfoTest, ACopyReadsTheKeysAgainSoALaterLanguageIsNotCarriedOver) {
  auto info = std::make_shared<SAppInfo>(Value{{"name", "n"}, {"language", "1"}});
  info->setLanguage(4);
  auto copy = std::dynamic_pointer_cast<SAppInfo>(info->copyWithZone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(info->language(), 4);
  EXPECT_EQ(copy->language(), 1);
  EXPECT_EQ(copy->name(), "n");
}

TEST(SErrorTest, RendersItsCodeAsDecimalTextAndLeavesAnAbsentMessageOut) {
  struct Case {
    SError error;
    Value rendered;
  };
  // The code is rendered as decimal text, negative values included. An empty message keeps its
  // key, while std::nullopt leaves the "message" key out. stringValue must equal the dump of the
  // same Value.
  const std::vector<Case> cases = {
      {SError(21, "支付失败"), Value{{"code", "21"}, {"message", "支付失败"}}},
      {SError(-1, "其他错误"), Value{{"code", "-1"}, {"message", "其他错误"}}},
      {SError(30010, ""), Value{{"code", "30010"}, {"message", ""}}},
      {SError(7, std::nullopt), Value{{"code", "7"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.getPropertys(), c.rendered);
    EXPECT_EQ(c.error.stringValue(), c.rendered.dump());
  }
}

TEST(SErrorTest, ASystemErrorGivesItsCodeAndDescription) {
  auto timeout = std::make_error_code(std::errc::timed_out);
  // errorWithError takes both the numeric value and the message text of the std::error_code.
  auto error = SError::errorWithError(timeout);
  EXPECT_EQ(error->code(), timeout.value());
  EXPECT_EQ(error->message(), timeout.message());

  auto made = SError::errorWithCode(11, "登录失败");
  auto copy = std::dynamic_pointer_cast<SError>(made->copyWithZone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->code(), 11);
  EXPECT_EQ(copy->message(), "登录失败");
}

// A default entity has a null origin and no string form. A copy keeps the origin, but the base
// class renders no properties.
TEST(SEntityBaseTest, KeepsItsOriginAndHasNoRenderingOfItsOwn) {
  SEntityBase none;
  EXPECT_TRUE(none.origin().is_null());
  EXPECT_EQ(none.stringValue(), std::nullopt);

  SEntityBase entity(Value{{"k", "v"}});
  auto copy = entity.copyWithZone();
  EXPECT_EQ(copy->origin(), (Value{{"k", "v"}}));
  EXPECT_TRUE(copy->getPropertys().is_null());
}

}  // namespace
