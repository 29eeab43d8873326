#pragma once
// A readable model name for the machine the program runs on.
#include <string>

class DeveicePlatform {
 public:
  // The name for the operating system's machine identifier (uname's "machine" field).
  static std::string platform();
  // The name for a given identifier; identifiers without a name come back unchanged.
  static std::string platformOfMachine(const std::string& machine);
};
