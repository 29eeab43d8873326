/*
 * Holds the share module (tag 1) in a file-local holder, and the factory that creates it also
 * registers it with SModuleManager. Each share call fetches the plug-in through getPlugin, which
 * passes the missing-plugin message to SModule::requirePlugin, then forwards its arguments
 * unchanged.
 */
#include "publisher-sdk/KDSDKShare.h"

#include "foundation/Singleton.h"
#include "publisher-sdk/SModuleManager.h"

namespace {

foundation::Singleton<KDSDKShare>& holder() {
  static foundation::Singleton<KDSDKShare> h;
  return h;
}

// Shown to the integrator of an app built without the share plug-in.
constexpr const char* kMissingPluginReason =
    "未找到分享插件，请将分享的SDK库添加到应用工程中，并设置加载静态库全部类的链接选项"
    "（以OBJECT库链接，或使用 -Wl,--whole-archive）";

}  // namespace

KDSDKShare::KDSDKShare() : SModule(1) {}

std::shared_ptr<KDSDKShare> KDSDKShare::getInstance() {
  return holder().get([] {
    std::shared_ptr<KDSDKShare> module(new KDSDKShare());
    // Registration happens only inside the factory, so it accompanies creation and is not repeated
    // by later getInstance calls that reuse the held instance.
    SModuleManager::getInstance()->addModule(module);
    return module;
  });
}

void KDSDKShare::resetInstanceForTests() { holder().reset(); }

std::shared_ptr<SPluginShare> KDSDKShare::getPlugin() const {
  return requirePlugin<SPluginShare>(kMissingPluginReason);
}

void KDSDKShare::doShareWithContents(const foundation::Value& contents) { getPlugin()->doShareWithContents(contents); }

// The social identifiers pass through as given; their meaning is left to the plug-in.
void KDSDKShare::doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t social) {
  getPlugin()->doShareWithContentsToSocial(contents, social);
}

void KDSDKShare::doShareWithContentsToSocials(const foundation::Value& contents,
                                              const std::vector<std::uint64_t>& socials) {
  getPlugin()->doShareWithContentsToSocials(contents, socials);
}
