#pragma once
// The share plug-in interface (tag 1). The module KDSDKShare forwards its share requests here;
// unless overridden each writes a debug line.
#include <cstdint>
#include <vector>

#include "publisher-sdk/SPlugin.h"

class SPluginShare : public SPlugin {
 public:
  // init: a plug-in with tag 1.
  SPluginShare();

  virtual void doShareWithContents(const foundation::Value& contents);
  virtual void doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t social);
  virtual void doShareWithContentsToSocials(const foundation::Value& contents, const std::vector<std::uint64_t>& socials);

  bool respondsToOperation(const std::string& name) const override;
  void performOperation(const std::string& name, const foundation::Value& argument) override;
};
