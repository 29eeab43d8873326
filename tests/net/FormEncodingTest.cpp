/*
 * Checks the net text encoders. percentEncode keeps letters, digits and -._~ and writes every
 * other byte as %XX in upper-case hex. formEncode joins key=value pairs with & in the object's
 * insertion order, writing numbers as decimal text. urlWithQuery appends those pairs after ? or
 * after & when a query is already there.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "net/FormEncoding.h"
#include "support/TestSupport.h"

namespace {

struct EncodingCase {
  const char* text;
  const char* encoded;
};

// Test names come from this: the encoded form is readable where the text may not be.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << (*c.encoded ? c.encoded : "empty"); }

class PercentEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncodingTest, EncodesEveryByteOutsideTheUnreservedSet) {
  EXPECT_EQ(net::percentEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentEncodingTest,
                         testing::Values(EncodingCase{"AZaz09-._~", "AZaz09-._~"},
                                         EncodingCase{"a b", "a%20b"},
                                         EncodingCase{"a/b", "a%2Fb"},
                                         EncodingCase{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
                                         EncodingCase{"1+1=2&x?", "1%2B1%3D2%26x%3F"},
                                         EncodingCase{"\xE6\xB8\xB8\xE6\x88\x8F", "%E6%B8%B8%E6%88%8F"},
                                         EncodingCase{"", ""}), testsupport::CaseName());

TEST(FormEncodingTest, WritesPairsInKeyOrderWithNumbersAsDecimalText) {
  foundation::Value fields = foundation::Value::object();
  fields["z"] = "a b";
  fields["count"] = 3;
  fields["price"] = 6.5;
  fields["a key"] = "/";
  // The pairs keep insertion order (z before count), not sorted order. With false, keys are left
  // unencoded, so "a key" keeps its space while its value / still becomes %2F.
  EXPECT_EQ(net::formEncode(fields, false), "z=a%20b&count=3&price=6.5&a key=%2F");
  EXPECT_EQ(net::formEncode(fields), "z=a%20b&count=3&price=6.5&a%20key=%2F");
}

TEST(FormEncodingTest, NothingToEncodeGivesTheEmptyText) {
  // A null Value and an empty object both give the empty text.
  EXPECT_EQ(net::formEncode(foundation::Value()), "");
  EXPECT_EQ(net::formEncode(foundation::Value::object()), "");
}

TEST(FormEncodingTest, QueryIsAppendedWithTheRightSeparator) {
  foundation::Value fields = {{"q", "x y"}};
  EXPECT_EQ(net::urlWithQuery("http://h/p", fields), "http://h/p?q=x%20y");
  EXPECT_EQ(net::urlWithQuery("http://h/p?a=1", fields), "http://h/p?a=1&q=x%20y");
  // An empty field set leaves the URL with no trailing ?.
  EXPECT_EQ(net::urlWithQuery("http://h/p", foundation::Value::object()), "http://h/p");
}

}  // namespace
