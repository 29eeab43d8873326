// Account passwords in the keychain, and the move of passwords that earlier versions kept in the
// user defaults.
#include "channel-sdk/core/QZPasswordStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "SettingsTestSupport.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "support/KeychainTestSupport.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using settingstest::ChannelSettingsTest;

// Each test keeps its items under a service of its own: test programs run side by side on one
// keyring.
class PasswordStoreTest : public ChannelSettingsTest {
 protected:
  // Skips the test when no keychain is reachable. The service name is built from the pid, the
  // suite and the test name, and it is set before the base SetUp runs.
  void SetUp() override {
    ORVANTA_REQUIRE_KEYCHAIN();
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    QZPasswordStore::setServiceForTests("orvanta-test-" + std::to_string(getpid()) + "-" + test->test_suite_name() +
                                        "." + test->name());
    ChannelSettingsTest::SetUp();
  }
  void TearDown() override {
    // A skipped test never set its service, so there is nothing to clean up.
    if (IsSkipped()) return;
    // Removes every key these tests write.
    for (const char* key : {"QZ_pwd", "QZ_accounts/one", "QZ_accounts/two"}) QZPasswordStore::removePasswordForKey(key);
    // nullopt brings back the default service.
    QZPasswordStore::setServiceForTests(std::nullopt);
    ChannelSettingsTest::TearDown();
  }
  // Writes a password under the old defaults key and syncs it to disk, which is where earlier
  // versions kept it.
  static void storeOldPassword(const std::string& password) {
    auto defaults = foundation::UserDefaults::standard();
    defaults->setObject(QZSettingsKeys::Password, password);
    defaults->synchronize();
  }
};

TEST_F(PasswordStoreTest, StoresReplacesAndRemovesByKey) {
  // A missing item reads as nullopt. Items under different keys are independent, and setting a key
  // again replaces its item.
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_accounts/one"), std::nullopt);
  EXPECT_TRUE(QZPasswordStore::setPassword("密码 1", "QZ_accounts/one"));
  EXPECT_TRUE(QZPasswordStore::setPassword("second", "QZ_accounts/two"));
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_accounts/one"), "密码 1");
  EXPECT_TRUE(QZPasswordStore::setPassword("replaced", "QZ_accounts/one"));
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_accounts/one"), "replaced");
  QZPasswordStore::removePasswordForKey("QZ_accounts/one");
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_accounts/one"), std::nullopt);
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_accounts/two"), "second");
}

TEST_F(PasswordStoreTest, AnEmptyOrMissingPasswordRemovesTheItem) {
  // Both an empty string and nullopt delete the item, and setPassword still reports success.
  for (const std::optional<std::string>& nothing : {std::optional<std::string>(""), std::optional<std::string>()}) {
    ASSERT_TRUE(QZPasswordStore::setPassword("secret", "QZ_pwd"));
    EXPECT_TRUE(QZPasswordStore::setPassword(nothing, "QZ_pwd"));
    EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_pwd"), std::nullopt);
  }
}

struct EntryCase {
  const char* name;
  // The remembered-account value: a list whose first element is the account name.
  Value entry;
  std::optional<std::string> stored;  // the item under "QZ_accounts/one"
  std::optional<std::string> expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class RememberedEntryTest : public PasswordStoreTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(RememberedEntryTest, PrefersTheKeychainThenTheOldSecondElement) {
  // The item is stored under "QZ_accounts/" plus the entry's name, which is the key the lookup
  // uses.
  if (GetParam().stored) {
    ASSERT_TRUE(QZPasswordStore::setPassword(GetParam().stored, "QZ_accounts/one"));
  }
  EXPECT_EQ(QZPasswordStore::passwordForRememberedEntry(GetParam().entry), GetParam().expected);
}

// The keychain item wins. Without one, the entry's second element is used. An empty list or a
// value that is not a list gives nothing, even when an item is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedEntryTest,
    testing::Values(EntryCase{"NameWithItem", Value::array({"one"}), "kept", "kept"},
                    EntryCase{"OldEntryWithItem", Value::array({"one", "old"}), "kept", "kept"},
                    EntryCase{"OldEntryWithoutItem", Value::array({"one", "old"}), std::nullopt, "old"},
                    EntryCase{"NameWithoutItem", Value::array({"one"}), std::nullopt, std::nullopt},
                    EntryCase{"EmptyEntry", Value::array(), "kept", std::nullopt},
                    EntryCase{"NotAList", Value("one"), "kept", std::nullopt}),
    testsupport::CaseName());

TEST_F(PasswordStoreTest, AnOldPasswordMovesFromTheDefaultsToTheKeychainOnFirstRead) {
  storeOldPassword("old secret");
  // The first read moves the password. It leaves both the parsed defaults and the file text, and
  // it appears under "QZ_pwd".
  EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old secret");
  EXPECT_FALSE(defaultsOnDisk().hasKey(QZSettingsKeys::Password));
  EXPECT_EQ(defaultsFileText().find("old secret"), std::string::npos);
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_pwd"), "old secret");

  // A fresh settings object still reads the password, this time from the keychain.
  ShareVale::distroyInstance();
  EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old secret");
}

TEST_F(PasswordStoreTest, TheKeychainWinsAndAnOldCopyBesideItIsDropped) {
  ASSERT_TRUE(QZPasswordStore::setPassword("current", "QZ_pwd"));
  storeOldPassword("stale");
  // The keychain value is returned, and the stale copy in the defaults is deleted.
  EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "current");
  EXPECT_FALSE(defaultsOnDisk().hasKey(QZSettingsKeys::Password));
}

TEST_F(PasswordStoreTest, SettingThePasswordWritesOnlyTheKeychain) {
  storeOldPassword("stale");
  auto settings = ShareVale::sharedInstance();
  settings->setPassWord("fresh");
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_pwd"), "fresh");
  EXPECT_FALSE(defaultsOnDisk().hasKey(QZSettingsKeys::Password));
  EXPECT_EQ(settings->passWord(), "fresh");

  // An empty password removes the item and reads back as "".
  settings->setPassWord("");
  EXPECT_EQ(QZPasswordStore::passwordForKey("QZ_pwd"), std::nullopt);
  EXPECT_EQ(settings->passWord(), "");
  EXPECT_EQ(defaultsFileText().find("fresh"), std::string::npos);
}

// Without a secret service nothing can be kept, yet no password is left in clear or logged.
class PasswordStoreWithoutServiceTest : public ChannelSettingsTest {
 protected:
  // Points the session bus at a path that does not exist, so the secret service cannot be reached.
  testsupport::ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanta-bus"};
};

TEST_F(PasswordStoreWithoutServiceTest, AnOldPasswordIsUsedOnceAndNotLeftInTheDefaults) {
  auto defaults = foundation::UserDefaults::standard();
  defaults->setObject(QZSettingsKeys::Password, "hunter2");
  foundation::LogCapture capture;
  auto settings = ShareVale::sharedInstance();

  // The old password is returned once and removed from the defaults anyway. The log states the
  // failure without the password.
  EXPECT_EQ(settings->passWord(), "hunter2");
  EXPECT_FALSE(defaultsOnDisk().hasKey(QZSettingsKeys::Password));
  EXPECT_EQ(defaultsFileText().find("hunter2"), std::string::npos);
  EXPECT_TRUE(capture.contains("could not be moved to the keychain"));
  EXPECT_FALSE(capture.contains("hunter2"));
  // With no store, a second read gives "", and a set password is dropped without being written or
  // logged.
  EXPECT_EQ(settings->passWord(), "");

  settings->setPassWord("hunter3");
  EXPECT_EQ(settings->passWord(), "");
  EXPECT_EQ(defaultsFileText().find("hunter3"), std::string::npos);
  EXPECT_FALSE(capture.contains("hunter3"));
}

TEST_F(PasswordStoreWithoutServiceTest, RememberedEntriesStillGiveTheirOldPassword) {
  // Remembered entries still fall back to their second element, and setPassword reports failure.
  EXPECT_EQ(QZPasswordStore::passwordForRememberedEntry(Value::array({"one", "old"})), "old");
  EXPECT_EQ(QZPasswordStore::passwordForRememberedEntry(Value::array({"one"})), std::nullopt);
  EXPECT_FALSE(QZPasswordStore::setPassword("secret", "QZ_accounts/one"));
}

}  // namespace
