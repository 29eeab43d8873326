#include "hook/Rebinder.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace hook {
namespace {

#if defined(__x86_64__)
constexpr unsigned kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr unsigned kGlobDat = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr unsigned kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr unsigned kGlobDat = R_AARCH64_GLOB_DAT;
#elif defined(__i386__)
constexpr unsigned kJumpSlot = R_386_JMP_SLOT;
constexpr unsigned kGlobDat = R_386_GLOB_DAT;
#else
#error "import rebinding knows no relocation types for this processor"
#endif

#if __ELF_NATIVE_CLASS == 64
inline unsigned relocType(std::uint64_t info) { return ELF64_R_TYPE(info); }
inline unsigned relocSymbol(std::uint64_t info) { return ELF64_R_SYM(info); }
#else
inline unsigned relocType(std::uint32_t info) { return ELF32_R_TYPE(info); }
inline unsigned relocSymbol(std::uint32_t info) { return ELF32_R_SYM(info); }
#endif

struct Entry {
  std::string name;
  void* replacement = nullptr;
  void** replaced = nullptr;
  // What the process's global lookup gives for the name: the previous implementation of a slot
  // that the loader has not bound yet (a lazy PLT slot still points at its own stub).
  void* resolved = nullptr;
};

struct State {
  std::mutex mutex;
  std::vector<Entry> entries;
  unsigned long long seenAdds = 0;
  bool watching = false;
};

// Never destroyed: the slots stay rewritten until the process ends, and a late dlopen (from an
// exit handler of some library) must still find the state.
State& state() {
  static State* s = new State;
  return *s;
}

using DlopenFn = void* (*)(const char*, int);
using DlmopenFn = void* (*)(Lmid_t, const char*, int);
std::atomic<DlopenFn> realDlopen{nullptr};
std::atomic<DlmopenFn> realDlmopen{nullptr};

// The load watch. It reaches the loader through the pointers resolved when the watch began,
// never through its own import slots, so rebinding never turns it back into itself.
void* watchedDlopen(const char* file, int mode) {
  void* handle = realDlopen.load()(file, mode);
  // A failed dlopen leaves nothing loaded, and the caller's dlerror() text must stay.
  if (handle) rescan();
  return handle;
}

void* watchedDlmopen(Lmid_t namespaceId, const char* file, int mode) {
  void* handle = realDlmopen.load()(namespaceId, file, mode);
  if (handle) rescan();
  return handle;
}

ElfW(Addr) pageSize() {
  static const auto size = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
  return size;
}

// One image as the loader lists it: where its tables and protected pages are.
class Image {
 public:
  explicit Image(const dl_phdr_info& info) : bias_(info.dlpi_addr) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
      const auto& ph = info.dlpi_phdr[i];
      if (ph.p_type == PT_DYNAMIC) {
        dynamic_ = reinterpret_cast<const ElfW(Dyn)*>(bias_ + ph.p_vaddr);
      } else if (ph.p_type == PT_GNU_RELRO) {
        // The loader seals whole pages only: the start and the end rounded down, so a page the
        // range ends inside stays writable (and must stay so).
        relroStart_ = (bias_ + ph.p_vaddr) & ~(pageSize() - 1);
        relroEnd_ = (bias_ + ph.p_vaddr + ph.p_memsz) & ~(pageSize() - 1);
      } else if (ph.p_type == PT_LOAD) {
        loadStart_ = loadStart_ ? std::min(loadStart_, bias_ + ph.p_vaddr) : bias_ + ph.p_vaddr;
        loadEnd_ = std::max(loadEnd_, bias_ + ph.p_vaddr + ph.p_memsz);
      }
    }
    if (dynamic_) readDynamic();
  }

  // Rewrites the image's slots that import one of the entries' names.
  void rebind(std::vector<Entry>& entries) {
    if (!symbols_ || !strings_) return;
    if (pltRelocs_) {
      if (pltIsRela_)
        rebindTable(reinterpret_cast<const ElfW(Rela)*>(pltRelocs_), pltSize_ / sizeof(ElfW(Rela)), entries);
      else
        rebindTable(reinterpret_cast<const ElfW(Rel)*>(pltRelocs_), pltSize_ / sizeof(ElfW(Rel)), entries);
    }
    if (rela_) rebindTable(rela_, relaSize_ / sizeof(ElfW(Rela)), entries);
    if (rel_) rebindTable(rel_, relSize_ / sizeof(ElfW(Rel)), entries);
  }

 private:
  // The loader relocates most dynamic-section addresses in place; the kernel's vDSO and a few
  // read-only dynamic sections keep image-relative values.
  ElfW(Addr) absolute(ElfW(Addr) p) const { return p < bias_ ? p + bias_ : p; }

  void readDynamic() {
    bool hasPltRel = false;
    for (const auto* d = dynamic_; d->d_tag != DT_NULL; ++d) {
      switch (d->d_tag) {
        case DT_SYMTAB: symbols_ = reinterpret_cast<const ElfW(Sym)*>(absolute(d->d_un.d_ptr)); break;
        case DT_STRTAB: strings_ = reinterpret_cast<const char*>(absolute(d->d_un.d_ptr)); break;
        case DT_STRSZ: stringsSize_ = d->d_un.d_val; break;
        case DT_JMPREL: pltRelocs_ = reinterpret_cast<const void*>(absolute(d->d_un.d_ptr)); break;
        case DT_PLTRELSZ: pltSize_ = d->d_un.d_val; break;
        case DT_PLTREL: pltIsRela_ = d->d_un.d_val == DT_RELA; hasPltRel = true; break;
        case DT_RELA: rela_ = reinterpret_cast<const ElfW(Rela)*>(absolute(d->d_un.d_ptr)); break;
        case DT_RELASZ: relaSize_ = d->d_un.d_val; break;
        case DT_REL: rel_ = reinterpret_cast<const ElfW(Rel)*>(absolute(d->d_un.d_ptr)); break;
        case DT_RELSZ: relSize_ = d->d_un.d_val; break;
        default: break;
      }
    }
    if (!hasPltRel) pltRelocs_ = nullptr;
  }

  bool insideImage(const void* p) const {
    auto a = reinterpret_cast<ElfW(Addr)>(p);
    return a >= loadStart_ && a < loadEnd_;
  }

  template <typename Reloc>
  void rebindTable(const Reloc* relocs, std::size_t count, std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned type = relocType(relocs[i].r_info);
      if (type != kJumpSlot && type != kGlobDat) continue;
      unsigned index = relocSymbol(relocs[i].r_info);
      if (index == 0) continue;
      auto nameOffset = symbols_[index].st_name;
      if (stringsSize_ && nameOffset >= stringsSize_) continue;
      const char* name = strings_ + nameOffset;
      auto** slot = reinterpret_cast<void**>(bias_ + relocs[i].r_offset);
      // Entries apply in the order they were given: a later entry for the same name sees the
      // earlier replacement as its previous implementation and can call on to it.
      for (auto& entry : entries) {
        if (std::strcmp(entry.name.c_str(), name) != 0) continue;
        rebindSlot(slot, type, entry);
      }
    }
  }

  void rebindSlot(void** slot, unsigned type, Entry& entry) {
    void* current = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (current == entry.replacement) return;
    void* previous = current;
    if (type == kJumpSlot && insideImage(current)) previous = entry.resolved;  // lazy stub
    if (entry.replaced && !*entry.replaced && previous) *entry.replaced = previous;
    write(slot, entry.replacement);
  }

  // Slots inside the read-only-after-relocation range are opened for the one store and
  // closed again.
  void write(void** slot, void* value) {
    auto address = reinterpret_cast<ElfW(Addr)>(slot);
    bool protectedSlot = address >= relroStart_ && address < relroEnd_;
    if (!protectedSlot) {
      __atomic_store_n(slot, value, __ATOMIC_RELEASE);
      return;
    }
    auto* page = reinterpret_cast<void*>(address & ~(pageSize() - 1));
    std::size_t length = ((address + sizeof(void*) + pageSize() - 1) & ~(pageSize() - 1)) -
                         reinterpret_cast<ElfW(Addr)>(page);
    if (mprotect(page, length, PROT_READ | PROT_WRITE) != 0) return;
    __atomic_store_n(slot, value, __ATOMIC_RELEASE);
    mprotect(page, length, PROT_READ);
  }

  ElfW(Addr) bias_ = 0;
  const ElfW(Dyn)* dynamic_ = nullptr;
  ElfW(Addr) relroStart_ = 0, relroEnd_ = 0;
  ElfW(Addr) loadStart_ = 0, loadEnd_ = 0;
  const ElfW(Sym)* symbols_ = nullptr;
  const char* strings_ = nullptr;
  std::size_t stringsSize_ = 0;
  const void* pltRelocs_ = nullptr;
  std::size_t pltSize_ = 0;
  bool pltIsRela_ = true;
  const ElfW(Rela)* rela_ = nullptr;
  std::size_t relaSize_ = 0;
  const ElfW(Rel)* rel_ = nullptr;
  std::size_t relSize_ = 0;
};

unsigned long long loadCount() {
  unsigned long long adds = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* data) {
        if (size >= offsetof(dl_phdr_info, dlpi_subs)) *static_cast<unsigned long long*>(data) = info->dlpi_adds;
        return 1;  // the counter is the same on every image
      },
      &adds);
  return adds;
}

// One pass over every image; runs under the state's lock. The loader's own lock is held while
// an image is visited, so no image is unmapped under us.
void rebindAllImages(State& s) {
  struct Pass {
    State* state;
  } pass{&s};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* data) {
        auto& st = *static_cast<Pass*>(data)->state;
        if (size >= offsetof(dl_phdr_info, dlpi_subs)) st.seenAdds = info->dlpi_adds;
        Image(*info).rebind(st.entries);
        return 0;
      },
      &pass);
}

void startWatch(State& s) {
  realDlopen = reinterpret_cast<DlopenFn>(dlsym(RTLD_DEFAULT, "dlopen"));
  realDlmopen = reinterpret_cast<DlmopenFn>(dlsym(RTLD_DEFAULT, "dlmopen"));
  if (realDlopen.load()) s.entries.push_back({"dlopen", reinterpret_cast<void*>(&watchedDlopen), nullptr, nullptr});
  if (realDlmopen.load()) s.entries.push_back({"dlmopen", reinterpret_cast<void*>(&watchedDlmopen), nullptr, nullptr});
  s.watching = true;
}

}  // namespace

int rebindSymbols(const std::vector<Rebinding>& entries) {
  for (const auto& e : entries) {
    if (e.name.empty() || !e.replacement) return -1;
  }
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.watching) startWatch(s);
  for (const auto& e : entries) {
    void* resolved = dlsym(RTLD_DEFAULT, e.name.c_str());
    if (resolved == e.replacement) resolved = nullptr;
    s.entries.push_back({e.name, e.replacement, e.replaced, resolved});
  }
  rebindAllImages(s);
  // A symbol that no image imports yet still hands back its implementation.
  for (const auto& e : s.entries) {
    if (e.replaced && !*e.replaced && e.resolved) *e.replaced = e.resolved;
  }
  return 0;
}

void rescan() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.watching || loadCount() == s.seenAdds) return;
  rebindAllImages(s);
}

}  // namespace hook
