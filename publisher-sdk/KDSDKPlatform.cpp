/*
 * Keeps the platform module (tag 0) in a file-local singleton holder whose factory also adds it to
 * SModuleManager, so registration happens together with creation. Each operation looks the plug-in
 * up again through getPlugin and forwards its arguments unchanged. getPlugin hands the
 * missing-plugin message to SModule::requirePlugin. isLogined and hasPlatformUserEnter are derived
 * from getUser and hasPlatformUserCenter rather than asked of the plug-in separately.
 */
#include "publisher-sdk/KDSDKPlatform.h"

#include "foundation/Singleton.h"
#include "publisher-sdk/SModuleManager.h"

namespace {

foundation::Singleton<KDSDKPlatform>& holder() {
  static foundation::Singleton<KDSDKPlatform> h;
  return h;
}

// Shown to the integrator of an app built without the platform plug-in.
constexpr const char* kMissingPluginReason =
    "未找到平台插件，请将平台的SDK库添加到应用工程中，并设置加载静态库全部类的链接选项"
    "（以OBJECT库链接，或使用 -Wl,--whole-archive）";

}  // namespace

KDSDKPlatform::KDSDKPlatform() : SModule(0) {}

std::shared_ptr<KDSDKPlatform> KDSDKPlatform::getInstance() {
  return holder().get([] {
    std::shared_ptr<KDSDKPlatform> module(new KDSDKPlatform());
    // The module is registered inside the factory, so SModuleManager holds a second reference
    // besides the holder.
    SModuleManager::getInstance()->addModule(module);
    return module;
  });
}

void KDSDKPlatform::resetInstanceForTests() { holder().reset(); }

std::shared_ptr<SPluginPlatform> KDSDKPlatform::getPlugin() const {
  return requirePlugin<SPluginPlatform>(kMissingPluginReason);
}

void KDSDKPlatform::doLogin() { getPlugin()->doLogin(); }

void KDSDKPlatform::doAccountSwitch() { getPlugin()->doAccountSwitch(); }

void KDSDKPlatform::doPay(const foundation::Value& params) { getPlugin()->doPay(params); }

void KDSDKPlatform::doAntiAddictionQuery() { getPlugin()->doAntiAddictionQuery(); }

void KDSDKPlatform::doEnterPlatform() { getPlugin()->doEnterPlatform(); }

void KDSDKPlatform::onRoleLevelUpgrade(std::uint64_t newRoleLevel) { getPlugin()->onRoleLevelUpgrade(newRoleLevel); }

void KDSDKPlatform::onRoleNameUpdate(const std::string& newRoleName) { getPlugin()->onRoleNameUpdate(newRoleName); }

void KDSDKPlatform::setRoleInfo(const foundation::Value& params) { getPlugin()->setRoleInfo(params); }

void KDSDKPlatform::setHoverButtonLocation(std::uint64_t location) { getPlugin()->setHoverButtonLocation(location); }

void KDSDKPlatform::setHoverButtonHidden(bool isHidden) { getPlugin()->setHoverButtonHidden(isHidden); }

foundation::Value KDSDKPlatform::getUser() { return getPlugin()->getUser(); }

// Any non-object answer, such as null, counts as logged out; the call goes through getUser, so a
// missing plug-in still raises.
bool KDSDKPlatform::isLogined() { return getUser().is_object(); }

// Gives the same answer as hasPlatformUserCenter; both names end in one plug-in call.
bool KDSDKPlatform::hasPlatformUserEnter() { return hasPlatformUserCenter(); }

bool KDSDKPlatform::hasPlatformUserCenter() { return getPlugin()->hasPlatformUserCenter(); }
