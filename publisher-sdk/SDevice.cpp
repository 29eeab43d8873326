#include "publisher-sdk/SDevice.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "net/DeviceInfo.h"
#include "net/RouteTable.h"

std::string SDevice::getIDFA() { return net::DeviceInfo::advertisingIdentifier(); }

std::string SDevice::getIDFV() { return net::DeviceInfo::vendorIdentifier(); }

std::string SDevice::getMacAddress() {
  net::DeviceInfo::LinkAddressFailure failure{};
  auto address = net::DeviceInfo::linkAddress(net::DeviceInfo::primaryInterface(), &failure);
  if (!address) {
    switch (failure) {
      case net::DeviceInfo::LinkAddressFailure::NoSuchInterface: foundation::log("if_nametoindex failure"); break;
      case net::DeviceInfo::LinkAddressFailure::InterfaceListUnreadable:
        foundation::log("sysctl mgmtInfoBase failure");
        break;
      case net::DeviceInfo::LinkAddressFailure::NoLinkAddress: foundation::log("sysctl msgBuffer failure"); break;
    }
    foundation::log("Error: ");
    return "";
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(address->data());
  return foundation::format("%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                            bytes[5]);
}

std::string SDevice::getIPAddress() {
  return net::DeviceInfo::ipv4Address(net::DeviceInfo::primaryInterface()).value_or("");
}

std::string SDevice::getNetWorkType() {
  // A Linux route has no "connection required" or "on demand" state and no radio technology
  // to ask, so a readable routing table always leaves the first choice, "wifi", standing (a
  // cellular route would ask the radio technology, find none and keep it too).
  return net::defaultRoute().readable ? "wifi" : "";
}

std::string SDevice::getDeviceCode() { return net::DeviceInfo::machine(); }

std::optional<std::string> SDevice::getCarrierName() { return std::nullopt; }

// A desktop is neither a phone, a pad nor a TV.
std::string SDevice::getDevice() { return "unknow"; }
