#pragma once
// The device facts among the common request parameters.
#include <optional>
#include <string>

class SDevice {
 public:
  // The advertising and vendor identifiers as UUID texts, made once and kept.
  static std::string getIDFA();
  static std::string getIDFV();
  // The primary interface's link-level address as "%02X:%02X:%02X:%02X:%02X:%02X", else "".
  static std::string getMacAddress();
  // The primary interface's IPv4 address in dotted form, else "".
  static std::string getIPAddress();
  // "wifi", "4g", "3g", "2g", "WWAN", or "" when the routing facts cannot be read.
  static std::string getNetWorkType();
  // The hardware model identifier.
  static std::string getDeviceCode();
  // The SIM's carrier name; absent, as this machine has no SIM.
  static std::optional<std::string> getCarrierName();
  // "iPhone", "iPad", "TV" or "unknow" by the kind of device.
  static std::string getDevice();
};
