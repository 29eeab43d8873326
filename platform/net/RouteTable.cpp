/*
 * Answers whether a destination has a route, without sending any traffic. defaultRoute scans
 * /proc/net/route and then /proc/net/ipv6_route for an up, non-reject default entry. routeToHost
 * resolves the name, lets the kernel choose a route by connecting a UDP socket, and maps the
 * chosen source address back to an interface through getifaddrs. Both ask isCellularInterface
 * whether that interface is a mobile-broadband link.
 */
#include "net/RouteTable.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/Text.h"

namespace net {

namespace {

// These are kernel route flag bits, matched against the hexadecimal Flags column; a reject route
// exists but carries no traffic.
constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT

// /proc/net/route: "Iface Destination Gateway Flags ..." with hexadecimal fields.
bool findIpv4DefaultRoute(std::string& interface, bool& readable) {
  std::ifstream file("/proc/net/route");
  if (!file) return false;
  // readable only says the file could be opened, not that a route was found in it.
  readable = true;
  std::string line;
  std::getline(file, line);  // column titles
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway, flagsText, refCount, use, metric, mask;
    // A line with fewer than eight fields is skipped rather than ending the scan.
    if (!(fields >> name >> destination >> gateway >> flagsText >> refCount >> use >> metric >> mask)) continue;
    unsigned flags = static_cast<unsigned>(std::strtoul(flagsText.c_str(), nullptr, 16));
    // A zero destination with a zero mask is the default route; the first matching line in the
    // file names the interface.
    if (destination == "00000000" && mask == "00000000" && (flags & kRouteUp) && !(flags & kRouteReject)) {
      interface = name;
      return true;
    }
  }
  return false;
}

// /proc/net/ipv6_route: "dest destlen src srclen nexthop metric refcnt use flags iface".
bool findIpv6DefaultRoute(std::string& interface, bool& readable) {
  std::ifstream file("/proc/net/ipv6_route");
  if (!file) return false;
  readable = true;
  std::string line;
  // This file has no title line, so every line is a candidate.
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string destination, destinationLength, source, sourceLength, nextHop, metric, refCount, use, flagsText, name;
    if (!(fields >> destination >> destinationLength >> source >> sourceLength >> nextHop >> metric >> refCount >> use >>
          flagsText >> name)) {
      continue;
    }
    unsigned flags = static_cast<unsigned>(std::strtoul(flagsText.c_str(), nullptr, 16));
    // The destination ::/0 is 32 hex zeros with prefix length 00; routes on lo are skipped, as are
    // reject routes.
    if (destination == std::string(32, '0') && destinationLength == "00" && name != "lo" && (flags & kRouteUp) &&
        !(flags & kRouteReject)) {
      interface = name;
      return true;
    }
  }
  return false;
}

std::string interfaceWithAddress(const sockaddr* address) {
  ifaddrs* list = nullptr;
  // If interfaces cannot be listed, the name is empty, and an empty name never counts as cellular.
  if (getifaddrs(&list) != 0) return "";
  std::string found;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // Entries with no address, or with an address of another family, cannot match.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != address->sa_family) continue;
    bool same = false;
    if (address->sa_family == AF_INET) {
      same = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr ==
             reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
    } else if (address->sa_family == AF_INET6) {
      same = std::memcmp(&reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr,
                         &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, sizeof(in6_addr)) == 0;
    }
    if (same) {
      found = entry->ifa_name;
      break;
    }
  }
  freeifaddrs(list);
  return found;
}

// The kernel picks a route when an unconnected UDP socket is connected; no packet is sent.
bool routeExists(const addrinfo& candidate, std::string& interface) {
  int fd = socket(candidate.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // On a datagram socket, connect only fixes the destination; it fails when the kernel has no
  // route.
  bool routed = connect(fd, candidate.ai_addr, candidate.ai_addrlen) == 0;
  if (routed) {
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    // The local address the kernel chose identifies the outgoing interface; if getsockname fails,
    // the route still counts with an empty interface.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
      interface = interfaceWithAddress(reinterpret_cast<sockaddr*>(&local));
    }
  }
  close(fd);
  return routed;
}

}  // namespace

bool isCellularInterface(const std::string& interface) {
  // An empty name would otherwise build a path that ends in a double slash.
  if (interface.empty()) return false;
  // A missing file yields no lines, so only the name check is left.
  std::ifstream uevent("/sys/class/net/" + interface + "/uevent");
  std::string line;
  while (std::getline(uevent, line)) {
    if (line == "DEVTYPE=wwan") return true;
  }
  // For example, wwan0 with no uevent file still counts as cellular.
  return foundation::startsWith(interface, "ww");
}

RouteStatus defaultRoute() {
  RouteStatus status;
  std::string interface;
  // IPv6 is consulted only when no IPv4 default exists; readable turns true if either file opened.
  if (findIpv4DefaultRoute(interface, status.readable) || findIpv6DefaultRoute(interface, status.readable)) {
    status.reachable = true;
    status.interface = interface;
    status.cellular = isCellularInterface(interface);
  }
  return status;
}

RouteStatus routeToHost(const std::string& host) {
  RouteStatus status;
  // No file is needed here, so readable is always true; an empty host is reported as unreachable.
  status.readable = true;
  if (host.empty()) return status;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* results = nullptr;
  // connect needs a port; with SOCK_DGRAM hints, each address comes back once rather than once per
  // socket type.
  if (getaddrinfo(host.c_str(), "80", &hints, &results) != 0) return status;
  // The first address with a route wins: an IPv6 address that has no route falls through to a
  // later IPv4 one.
  for (addrinfo* candidate = results; candidate; candidate = candidate->ai_next) {
    std::string interface;
    if (routeExists(*candidate, interface)) {
      status.reachable = true;
      status.interface = interface;
      status.cellular = isCellularInterface(interface);
      break;
    }
  }
  freeaddrinfo(results);
  return status;
}

}  // namespace net
