#pragma once
// Import rebinding of loaded ELF images: the pointers through which an image calls an imported
// function (its GOT slots, reached from PLT calls and from address loads) are rewritten to point
// at a replacement, in every image loaded now and in every image loaded later.
#include <string>
#include <vector>

namespace hook {

struct Rebinding {
  std::string name;             // the imported symbol, e.g. "gettimeofday"
  void* replacement = nullptr;  // what the slots point to afterwards
  // Receives the implementation the slots pointed to before (when still empty), so the
  // replacement can call on; may be nullptr.
  void** replaced = nullptr;
};

// Rebinds every loaded image now and keeps the entries for images loaded later. Answers 0, or
// -1 (nothing done) when an entry has no name or no replacement.
int rebindSymbols(const std::vector<Rebinding>& entries);

// Applies the kept entries to images loaded since the last pass. Loads through dlopen and
// dlmopen are caught by themselves; this is for loads the C library makes internally (name
// services, character set converters), which go past those calls.
void rescan();

}  // namespace hook
