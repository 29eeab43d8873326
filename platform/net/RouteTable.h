#pragma once
// What the kernel's routing table says about reaching a destination. Nothing here sends a
// packet: the default route is read from /proc, the route to a host is the kernel's choice for
// an unconnected UDP socket.
#include <string>

namespace net {

struct RouteStatus {
  bool readable = false;   // the routing facts could be read at all
  bool reachable = false;  // a route exists
  std::string interface;   // the interface of that route
  bool cellular = false;   // the interface is a mobile-broadband (WWAN) link
};

// The route to the internet: the IPv4 default route, else the IPv6 one.
RouteStatus defaultRoute();
// The route to a host name or address (resolved first; unresolvable names are unreachable).
RouteStatus routeToHost(const std::string& host);
// Whether an interface is a mobile-broadband link (udev's DEVTYPE=wwan, or a ww* name).
bool isCellularInterface(const std::string& interface);

}  // namespace net
