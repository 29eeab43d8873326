/*
 * Turns the operating system's machine identifier into a readable model name. It checks a short
 * table of phone identifiers and two simulator identifiers, and passes any other identifier back
 * as it is.
 */
#include "channel-sdk/core/DeveicePlatform.h"

#include <sys/utsname.h>

std::string DeveicePlatform::platform() {
  struct utsname info {};
  // If uname fails, the empty identifier matches nothing and comes back empty.
  if (uname(&info) != 0) return platformOfMachine("");
  return platformOfMachine(info.machine);
}

std::string DeveicePlatform::platformOfMachine(const std::string& machine) {
  auto startsWith = [&machine](const char* prefix) { return machine.rfind(prefix, 0) == 0; };
  if (startsWith("iPhone3")) return "iPhone 4";
  if (machine == "iPhone4,1") return "iPhone 4S";
  if (machine == "iPhone5,1" || machine == "iPhone5,2") return "iPhone 5";
  if (machine == "iPhone5,3" || machine == "iPhone5,4") return "iPhone 5C";
  if (startsWith("iPhone6")) return "iPhone 5S";
  if (machine == "iPhone7,1") return "iPhone 6 Plus";
  if (machine == "iPhone7,2") return "iPhone 6";
  if (machine == "i386" || machine == "x86_64") return "Simulator";
  return machine;
}
