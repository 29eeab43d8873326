/*
 * Checks how SHttpEntityBase reads a server reply envelope. "errno", given as number or text,
 * becomes the code, and an absent errno reads as 0. "errmsg" becomes the message and "data" the
 * payload, and success means code 0. A missing reply, or one that is not an object, reads as code
 * -1 with "Parse error". Every case also checks that a copy keeps the code, message and response.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "publisher-sdk/SHttpEntityBase.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;

// One reply and the code, message and data presence expected from reading it.
struct EnvelopeCase {
  const char* name;
  Value response;
  std::int64_t code;
  std::optional<std::string> message;
  bool hasData;
};

// Test names in ctest come from this.
void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class SHttpEntityBaseTest : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(SHttpEntityBaseTest, ReadsTheEnvelope) {
  SHttpEntityBase envelope(GetParam().response);
  EXPECT_EQ(envelope.code(), GetParam().code);
  EXPECT_EQ(envelope.success(), GetParam().code == 0);
  EXPECT_EQ(envelope.message(), GetParam().message);
  EXPECT_EQ(envelope.hasJsonData(), GetParam().hasData);

  auto copy = envelope.copyWithZone();
  EXPECT_EQ(copy->code(), envelope.code());
  EXPECT_EQ(copy->message(), envelope.message());
  EXPECT_EQ(copy->response(), envelope.response());
}

// An object with no errmsg gives std::nullopt rather than an empty message. "hasData" is true only
// when a "data" object is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, SHttpEntityBaseTest,
    testing::Values(EnvelopeCase{"NoReply", Value(), -1, "Parse error", false},
                    EnvelopeCase{"NotAnObject", Value::array({1}), -1, "Parse error", false},
                    EnvelopeCase{"MessageWithoutErrno", {{"errmsg", "hello"}}, 0, "hello", false},
                    EnvelopeCase{"ErrnoAsText", {{"errno", "30002"}, {"errmsg", "update"}}, 30002, "update", false},
                    EnvelopeCase{"EmptyObject", Value::object(), 0, std::nullopt, false},
                    EnvelopeCase{"WithData", {{"errno", 0}, {"data", {{"uid", "u1"}}}}, 0, std::nullopt, true}),
    testsupport::CaseName());

TEST(SHttpEntityBaseDataTest, DataAndResponseAreKept) {
  Value reply = {{"errno", 0}, {"data", {{"uid", "u1"}}}};
  SHttpEntityBase envelope(reply);
  EXPECT_EQ(envelope.jsonData()["uid"], "u1");
  EXPECT_EQ(envelope.response(), reply);
  // A default-constructed envelope reads like a missing reply: null data and code -1.
  EXPECT_TRUE(SHttpEntityBase().jsonData().is_null());
  EXPECT_EQ(SHttpEntityBase().code(), -1);
}

}  // namespace
