#include "net/DeviceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <openssl/rand.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include "foundation/Files.h"
#include "foundation/Format.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "foundation/ValueText.h"
#include "net/RouteTable.h"

namespace net {

namespace {

constexpr const char* kIdentifiersFile = "device-identifiers.json";

std::string randomUuid() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof(bytes)) != 1) {
    std::random_device device;
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text += foundation::format("%02X", static_cast<unsigned>(bytes[i]));
  }
  return text;
}

// The identifiers of one data directory, read or made once per directory.
std::string identifier(const std::string& key) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, foundation::Value> cache;
  std::lock_guard lock(mutex);
  std::filesystem::path file = foundation::dataDirectory() / kIdentifiersFile;
  foundation::Value& identifiers = cache[file];
  if (!identifiers.is_object()) {
    foundation::removeStaleTemporaries(file);
    if (auto text = foundation::readFile(file)) identifiers = foundation::parseJson(*text);
    if (!identifiers.is_object()) identifiers = foundation::Value::object();
  }
  std::string value = foundation::memberText(identifiers, key);
  if (value.empty()) {
    value = randomUuid();
    identifiers[key] = value;
    std::string error;
    if (!foundation::writeFileAtomically(file, identifiers.dump(), true, &error)) {
      foundation::log("Device identifiers could not be written to {}: {}", file.string(), error);
    }
  }
  return value;
}

}  // namespace

std::string DeviceInfo::advertisingIdentifier() { return identifier("advertisingIdentifier"); }

std::string DeviceInfo::vendorIdentifier() { return identifier("vendorIdentifier"); }

std::string DeviceInfo::machine() {
  utsname names{};
  if (uname(&names) != 0) return "";
  return names.machine;
}

std::string DeviceInfo::systemVersion() {
  std::ifstream osRelease("/etc/os-release");
  std::string line;
  while (std::getline(osRelease, line)) {
    if (line.rfind("VERSION_ID=", 0) != 0) continue;
    std::string value = line.substr(11);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    if (!value.empty()) return value;
  }
  utsname names{};
  if (uname(&names) != 0) return "";
  return names.release;
}

std::string DeviceInfo::primaryInterface() {
  std::string configured = foundation::Settings::text("NetworkInterface");
  if (!configured.empty()) return configured;
  return defaultRoute().interface;
}

std::optional<std::string> DeviceInfo::linkAddress(const std::string& interface, LinkAddressFailure* failure) {
  auto fail = [failure](LinkAddressFailure why) -> std::optional<std::string> {
    if (failure) *failure = why;
    return std::nullopt;
  };
  if (interface.empty() || if_nametoindex(interface.c_str()) == 0) return fail(LinkAddressFailure::NoSuchInterface);
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return fail(LinkAddressFailure::InterfaceListUnreadable);
  std::optional<std::string> address;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || interface != entry->ifa_name) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    if (link->sll_halen == 6) {
      address = std::string(reinterpret_cast<const char*>(link->sll_addr), 6);
      break;
    }
  }
  freeifaddrs(list);
  if (!address) return fail(LinkAddressFailure::NoLinkAddress);
  return address;
}

std::optional<std::string> DeviceInfo::ipv4Address(const std::string& interface) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> address;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || interface != entry->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text))) address = text;
  }
  freeifaddrs(list);
  return address;
}

}  // namespace net
