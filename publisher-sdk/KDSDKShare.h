#pragma once
// The share module (tag 1): forwards share requests to the loaded share plug-in; with none
// loaded it raises "getPlugin" (foundation::NamedException).
#include <cstdint>
#include <memory>
#include <vector>

#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SPluginShare.h"

class KDSDKShare : public SModule {
 public:
  // Made once on first use, which registers it with SModuleManager.
  static std::shared_ptr<KDSDKShare> getInstance();
  // Tests only: forget the instance (reset SModuleManager too, which still holds it).
  static void resetInstanceForTests();

  // The share plug-in; raises "getPlugin" when none is loaded.
  std::shared_ptr<SPluginShare> getPlugin() const;

  void doShareWithContents(const foundation::Value& contents);
  void doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t social);
  void doShareWithContentsToSocials(const foundation::Value& contents, const std::vector<std::uint64_t>& socials);

 private:
  // init: the module with tag 1.
  KDSDKShare();
};
