// Readable model names of machine identifiers.
#include "channel-sdk/core/DeveicePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/TestSupport.h"

namespace {

// Each parameter pairs a machine identifier with the name that platformOfMachine is expected to
// return.
class ModelNameTest : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ModelNameTest, FirstMatchWins) { EXPECT_EQ(DeveicePlatform::platformOfMachine(GetParam().first), GetParam().second); }

// Known identifiers map to model names, and both simulator architectures map to "Simulator".
// Identifiers with no entry, such as "iPhone4,2", "iPhone10,3" and "aarch64", come back unchanged,
// so a close neighbour of a known identifier does not borrow its name.
INSTANTIATE_TEST_SUITE_P(Cases, ModelNameTest,
                         testing::Values(std::pair<std::string, std::string>{"iPhone3,3", "iPhone 4"},
                                         std::pair<std::string, std::string>{"iPhone4,1", "iPhone 4S"},
                                         std::pair<std::string, std::string>{"iPhone5,2", "iPhone 5"},
                                         std::pair<std::string, std::string>{"iPhone5,3", "iPhone 5C"},
                                         std::pair<std::string, std::string>{"iPhone6,2", "iPhone 5S"},
                                         std::pair<std::string, std::string>{"iPhone7,1", "iPhone 6 Plus"},
                                         std::pair<std::string, std::string>{"iPhone7,2", "iPhone 6"},
                                         std::pair<std::string, std::string>{"x86_64", "Simulator"},
                                         std::pair<std::string, std::string>{"i386", "Simulator"},
                                         std::pair<std::string, std::string>{"iPhone4,2", "iPhone4,2"},
                                         std::pair<std::string, std::string>{"iPhone10,3", "iPhone10,3"},
                                         std::pair<std::string, std::string>{"aarch64", "aarch64"}), testsupport::CaseName());

// Only a non-empty result is required, since the machine that runs the tests is not fixed.
TEST(ModelName, TheRunningMachineHasOne) { EXPECT_FALSE(DeveicePlatform::platform().empty()); }

}  // namespace
