#pragma once
// The benchmarks' main: the SDK's defaults, queues and device identifiers go to a scratch
// directory removed afterwards, never to the user's own data directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace benchsupport {

inline int runInScratchDataDir(int argc, char** argv) {
  std::string dir = (std::filesystem::temp_directory_path() / "orvanta-bench-XXXXXX").string();
  if (mkdtemp(dir.data())) setenv("ORVANTA_DATA_DIR", dir.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}

}  // namespace benchsupport
