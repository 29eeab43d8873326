// A library that reads the time of day, built several ways (lazy or immediate binding, calls
// through the PLT or through the GOT) to prove the rebinding reaches each kind of import slot.
#include <sys/time.h>

#define PROBE_JOIN2(a, b) a##_##b
#define PROBE_JOIN(a, b) PROBE_JOIN2(a, b)
#define PROBE(name) PROBE_JOIN(PROBE_PREFIX, name)

extern "C" int probe_answer();

extern "C" __attribute__((visibility("default"))) int PROBE(call)(struct timeval* tv) {
  return gettimeofday(tv, nullptr);
}

// The address as this image sees it: loaded from its GOT slot.
extern "C" __attribute__((visibility("default"))) void* PROBE(address)() {
  return reinterpret_cast<void*>(&gettimeofday);
}

extern "C" __attribute__((visibility("default"))) int PROBE(ask)() { return probe_answer(); }
