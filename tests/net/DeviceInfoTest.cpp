/*
 * Checks what net::DeviceInfo reports: two UUID-shaped identifiers made on first ask and kept as
 * JSON in the data directory, the machine and system version, the primary interface, and the
 * addresses of a named interface. Each identifier test points ORVANTA_DATA_DIR at a fresh
 * temporary directory through a scoped variable, so it reads only what it wrote or planted itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "net/DeviceInfo.h"
#include "net/RouteTable.h"
#include "support/TestSupport.h"

namespace {

using net::DeviceInfo;

// An upper-case version-4 UUID: the third group starts with 4 and the fourth with 8, 9, A or B.
// The planted 11111111-2222-4333-8444-555555555555 fits it.
const std::regex kUuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

TEST(DeviceInfoTest, IdentifiersAreMadeOnceAndKeptInTheDataDirectory) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv data("ORVANTA_DATA_DIR", dir.path().string());
  std::string advertising = DeviceInfo::advertisingIdentifier();
  std::string vendor = DeviceInfo::vendorIdentifier();

  EXPECT_TRUE(std::regex_match(advertising, kUuid)) << advertising;
  EXPECT_TRUE(std::regex_match(vendor, kUuid)) << vendor;
  EXPECT_NE(advertising, vendor);
  // Asking again returns the kept value instead of making a new one.
  EXPECT_EQ(DeviceInfo::advertisingIdentifier(), advertising);
  // Read straight from disk, so the check proves the values were written out and not only held in
  // memory.
  std::ifstream file(foundation::dataDirectory() / "device-identifiers.json");
  foundation::Value kept = foundation::Value::parse(file);
  EXPECT_EQ(kept["advertisingIdentifier"], advertising);
  EXPECT_EQ(kept["vendorIdentifier"], vendor);
}

TEST(DeviceInfoTest, KeptIdentifiersAreReadBackAndDamagedFilesReplaced) {
  testsupport::TempDir kept;
  {
    std::ofstream file(kept.path() / "device-identifiers.json");
    // Only the advertising identifier is planted, and it comes back exactly as written.
    file << R"({"advertisingIdentifier":"11111111-2222-4333-8444-555555555555"})";
  }
  testsupport::ScopedEnv keptData("ORVANTA_DATA_DIR", kept.path().string());
  EXPECT_EQ(DeviceInfo::advertisingIdentifier(), "11111111-2222-4333-8444-555555555555");

  testsupport::TempDir damaged;
  {
    std::ofstream file(damaged.path() / "device-identifiers.json");
    file << "not json";
  }
  // This is set while keptData is still alive, and the newer setting is the one that is read. A
  // file that is not JSON still yields a fresh UUID.
  testsupport::ScopedEnv damagedData("ORVANTA_DATA_DIR", damaged.path().string());
  EXPECT_TRUE(std::regex_match(DeviceInfo::vendorIdentifier(), kUuid));
}

TEST(DeviceInfoTest, SystemFactsAreNeverEmpty) {
  EXPECT_FALSE(DeviceInfo::machine().empty());
  EXPECT_FALSE(DeviceInfo::systemVersion().empty());
}

TEST(DeviceInfoTest, PrimaryInterfaceIsTheSettingElseTheDefaultRoutes) {
  EXPECT_EQ(DeviceInfo::primaryInterface(), net::defaultRoute().interface);
  testsupport::ScopedEnv setting("ORVANTA_NETWORK_INTERFACE", "lo");
  EXPECT_EQ(DeviceInfo::primaryInterface(), "lo");
}

TEST(DeviceInfoTest, AddressesOfTheLoopbackInterface) {
  EXPECT_EQ(DeviceInfo::ipv4Address("lo"), "127.0.0.1");
  // Loopback has an all-zero six-byte hardware address, so the expected text is six NUL
  // characters, not the empty string.
  EXPECT_EQ(DeviceInfo::linkAddress("lo"), std::string(6, '\0'));
}

TEST(DeviceInfoTest, UnknownInterfaceHasNoAddresses) {
  // Value-initialised so the check below shows that linkAddress itself wrote the reason when it
  // returned nothing.
  DeviceInfo::LinkAddressFailure failure{};
  EXPECT_FALSE(DeviceInfo::linkAddress("nosuch0", &failure));
  EXPECT_EQ(failure, DeviceInfo::LinkAddressFailure::NoSuchInterface);
  EXPECT_FALSE(DeviceInfo::ipv4Address("nosuch0"));
}

}  // namespace
