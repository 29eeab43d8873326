/*
 * Exercises the Keychain password store against the session's keyring, with each test using its
 * own service name and TearDown removing every account the tests write. The parameterised cases
 * point an environment variable at a bus or secret service that does not exist. In those cases
 * every call must fail and log a line, and the password must never appear in the log.
 */
#include "foundation/Keychain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/Log.h"
#include "support/KeychainTestSupport.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

// Items of this test program only: test programs run side by side on one keyring.
std::string serviceName() {
  // A name such as "orvanta-test-4242-StoresReplacesAndRemovesAPassword" keeps concurrent test
  // processes and successive tests apart.
  return "orvanta-test-" + std::to_string(getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name();
}

class KeychainTest : public testing::Test {
 protected:
  void SetUp() override { ORVANTA_REQUIRE_KEYCHAIN(); }
  void TearDown() override {
    // All three accounts are removed whichever test ran; the return values are ignored, so absent
    // accounts do no harm.
    for (const char* account : {"QZ_pwd", "QZ_accounts/one", "QZ_accounts/two"})
      Keychain::removePassword(service_, account);
  }

  std::string service_ = serviceName();
};

TEST_F(KeychainTest, StoresReplacesAndRemovesAPassword) {
  // A fresh service name starts with no password stored.
  EXPECT_FALSE(Keychain::password(service_, "QZ_pwd").has_value());
  ASSERT_TRUE(Keychain::setPassword(service_, "QZ_pwd", "first"));
  EXPECT_EQ(Keychain::password(service_, "QZ_pwd"), "first");
  ASSERT_TRUE(Keychain::setPassword(service_, "QZ_pwd", "second"));
  EXPECT_EQ(Keychain::password(service_, "QZ_pwd"), "second");
  EXPECT_TRUE(Keychain::removePassword(service_, "QZ_pwd"));
  EXPECT_FALSE(Keychain::password(service_, "QZ_pwd").has_value());
  EXPECT_TRUE(Keychain::removePassword(service_, "QZ_pwd"));  // nothing left to remove
}

TEST_F(KeychainTest, KeepsEachAccountAndEveryCharacterApart) {
  // Non-ASCII text, spaces, a newline and quotes must all come back unchanged.
  const std::string awkward = "密码 with spaces\nand \"quotes\"";
  ASSERT_TRUE(Keychain::setPassword(service_, "QZ_accounts/one", awkward));
  // An empty password is stored and read back as "", which is distinct from no password at all.
  ASSERT_TRUE(Keychain::setPassword(service_, "QZ_accounts/two", ""));
  EXPECT_EQ(Keychain::password(service_, "QZ_accounts/one"), awkward);
  EXPECT_EQ(Keychain::password(service_, "QZ_accounts/two"), "");
  // The same account under another service name sees nothing.
  EXPECT_FALSE(Keychain::password(service_ + "-other", "QZ_accounts/one").has_value());
  EXPECT_TRUE(Keychain::removePassword(service_, "QZ_accounts/two"));
  // Removing one account leaves the other account's password in place.
  EXPECT_EQ(Keychain::password(service_, "QZ_accounts/one"), awkward);
}

struct Unavailable {
  const char* variable;
  const char* value;
};

void PrintTo(const Unavailable& c, std::ostream* os) { *os << c.variable; }

class KeychainWithoutService : public testing::TestWithParam<Unavailable> {};

TEST_P(KeychainWithoutService, StoresNothingAndSaysSo) {
  // The variable keeps this value only while env is in scope.
  testsupport::ScopedEnv env(GetParam().variable, GetParam().value);
  LogCapture capture;
  std::string service = serviceName();
  EXPECT_FALSE(Keychain::isAvailable());
  EXPECT_FALSE(Keychain::setPassword(service, "QZ_pwd", "hunter2"));
  EXPECT_FALSE(Keychain::password(service, "QZ_pwd").has_value());
  // Without a service, removal reports failure, unlike removing an absent item with a service
  // available, which returns true.
  EXPECT_FALSE(Keychain::removePassword(service, "QZ_pwd"));
  // Each failed operation logs its own line, and none of them includes the password text.
  EXPECT_TRUE(capture.contains("is not stored"));
  EXPECT_TRUE(capture.contains("cannot be read"));
  EXPECT_TRUE(capture.contains("is not removed"));
  EXPECT_FALSE(capture.contains("hunter2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeychainWithoutService,
                         testing::Values(Unavailable{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanta-bus"},
                                         Unavailable{"SECRET_SERVICE_BUS_NAME", "org.orvanta.NoSuchSecrets"}), testsupport::CaseName());

}  // namespace
}  // namespace foundation
