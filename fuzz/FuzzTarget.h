#pragma once
// One fuzz target: ORVANTA_FUZZ_TARGET(name) { ...use data, size... }
// Built with libFuzzer (ORVANTA_FUZZ=ON, clang), each target is a program of its own whose entry
// is libFuzzer's. Built for the tests, every target registers itself by name, so one ordinary
// test program replays each target's seed corpus and every input that ever crashed it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/Log.h"

namespace fuzz {

using Target = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Targets by name (the replay build).
inline std::map<std::string, Target>& targets() {
  static std::map<std::string, Target> all;
  return all;
}

struct Registration {
  Registration(const char* name, Target target) { targets().emplace(name, std::move(target)); }
};

}  // namespace fuzz

#ifdef ORVANTA_LIBFUZZER
// The code under test logs what it refuses; millions of such lines would only slow the run.
#define ORVANTA_FUZZ_ENTRY(name)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    static foundation::LogCapture quiet;                                                \
    name##Input(data, size);                                                            \
    quiet.clear();                                                                      \
    return 0;                                                                           \
  }
#else
#define ORVANTA_FUZZ_ENTRY(name) static const fuzz::Registration name##Registration(#name, name##Input);
#endif

#define ORVANTA_FUZZ_TARGET(name)                                       \
  static void name##Input(const std::uint8_t* data, std::size_t size); \
  ORVANTA_FUZZ_ENTRY(name)                                              \
  static void name##Input(const std::uint8_t* data, std::size_t size)
