// A function defined in one library and imported by the probes; only they call it.
extern "C" __attribute__((visibility("default"))) int probe_answer() { return 42; }
