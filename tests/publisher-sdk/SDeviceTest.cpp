/*
 * Checks the device facts SDevice reports. Its two identifiers are uppercase UUIDs that stay the
 * same across calls and differ from each other. The MAC and IP addresses come from the interface
 * named in an environment variable, and an unknown interface gives empty strings and logs why. The
 * remaining facts have fixed values in the test build.
 */
#include <gtest/gtest.h>

#include <regex>

#include "foundation/Log.h"
#include "publisher-sdk/SDevice.h"
#include "support/TestSupport.h"

namespace {

TEST(SDeviceTest, IdentifiersAreStableUuidsOfTheirOwn) {
  std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  EXPECT_TRUE(std::regex_match(SDevice::getIDFA(), uuid));
  EXPECT_TRUE(std::regex_match(SDevice::getIDFV(), uuid));
  EXPECT_EQ(SDevice::getIDFA(), SDevice::getIDFA());
  EXPECT_NE(SDevice::getIDFA(), SDevice::getIDFV());
}

TEST(SDeviceTest, AddressesOfTheConfiguredInterface) {
  testsupport::ScopedEnv interface("ORVANTA_NETWORK_INTERFACE", "lo");
  EXPECT_EQ(SDevice::getMacAddress(), "00:00:00:00:00:00");
  EXPECT_EQ(SDevice::getIPAddress(), "127.0.0.1");
}

TEST(SDeviceTest, MissingInterfaceGivesEmptyAddressesAndSaysWhy) {
  testsupport::ScopedEnv interface("ORVANTA_NETWORK_INTERFACE", "nosuch0");
  foundation::LogCapture log;
  EXPECT_EQ(SDevice::getMacAddress(), "");
  // The failure is logged as exactly two lines, and the second carries nothing after "Error: ".
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"if_nametoindex failure", "Error: "}));
  EXPECT_EQ(SDevice::getIPAddress(), "");
}

TEST(SDeviceTest, MachineFacts) {
  EXPECT_FALSE(SDevice::getDeviceCode().empty());
  EXPECT_EQ(SDevice::getNetWorkType(), "wifi");
  EXPECT_FALSE(SDevice::getCarrierName());
  EXPECT_EQ(SDevice::getDevice(), "unknow");
}

}  // namespace
