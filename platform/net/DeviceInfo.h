#pragma once
// Facts about this machine for the requests that describe the device: identifiers made once and
// kept in the app's data directory, the hardware and system names, and the addresses of the
// primary network interface.
#include <optional>
#include <string>

namespace net {

class DeviceInfo {
 public:
  // Random UUIDs ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), made on first use and kept in
  // foundation::dataDirectory(); a lost or damaged file gives new ones.
  static std::string advertisingIdentifier();
  static std::string vendorIdentifier();

  // The hardware name from uname ("x86_64").
  static std::string machine();
  // The system's version: VERSION_ID of /etc/os-release, else the kernel release.
  static std::string systemVersion();

  // The interface whose addresses describe the device: the setting "NetworkInterface" when
  // set, else the interface of the default route; "" when there is none.
  static std::string primaryInterface();

  enum class LinkAddressFailure { NoSuchInterface, InterfaceListUnreadable, NoLinkAddress };
  // The six bytes of the interface's link-level (MAC) address.
  static std::optional<std::string> linkAddress(const std::string& interface, LinkAddressFailure* failure = nullptr);
  // The interface's IPv4 address in dotted form; with several, the last one listed.
  static std::optional<std::string> ipv4Address(const std::string& interface);
};

}  // namespace net
