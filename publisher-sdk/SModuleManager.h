#pragma once
// The registry of the SDK's modules, at most one per tag, in order of registration.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SModule;

class SModuleManager {
 public:
  static std::shared_ptr<SModuleManager> getInstance();
  // Tests only: drop the registry so the next getInstance starts empty.
  static void resetInstanceForTests();

  // Appends the module unless one with its tag is present (then the new one is dropped).
  void addModule(const std::shared_ptr<SModule>& module);
  // The first module with the tag, or null.
  std::shared_ptr<SModule> getModule(std::int64_t tag) const;

  std::vector<std::shared_ptr<SModule>> modules() const;
  void setModules(std::vector<std::shared_ptr<SModule>> modules);

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SModule>> modules_;
};
