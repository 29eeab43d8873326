#pragma once
// The shared response-cache configuration of the process: how much memory and disk the HTTP
// layer may give to cached responses, and where on disk. The channel SDK installs one at launch;
// the session reads it. Safe from any thread.
#include <cstdint>
#include <string>

namespace net {

struct URLCache {
  std::uint64_t memoryCapacity = 0;
  std::uint64_t diskCapacity = 0;
  // Relative to the program's cache folder.
  std::string diskPath;

  static URLCache shared();
  static void setShared(const URLCache& cache);
};

}  // namespace net
