/*
 * Keeps the facade in a file-local singleton holder whose factory runs the private constructor.
 * The constructor brings up the modules and plug-ins, and initWithParams then prepares the request
 * cache, app info and plug-ins. The remaining setters forward straight to the SDataCenter
 * singleton. resetForTests drops the facade before each singleton it touches, so a later
 * getInstance rebuilds them all.
 */
#include "publisher-sdk/KDSDK.h"

#include "foundation/NamedException.h"
#include "foundation/Singleton.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/KDSDKShare.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SModuleManager.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SRequestCacheManager.h"

namespace {

// A function-local static, so the holder is built on the first call rather than during static
// initialisation.
foundation::Singleton<KDSDK>& holder() {
  static foundation::Singleton<KDSDK> h;
  return h;
}

}  // namespace

KDSDK::KDSDK() {
  // Obtaining the two modules registers each with SModuleManager as a side effect; the returned
  // pointers are discarded.
  KDSDKPlatform::getInstance();
  KDSDKShare::getInstance();
  SPluginManager::getInstance()->loadAllPlugins();
  SHUD::defaultSettings();
}

std::shared_ptr<KDSDK> KDSDK::getInstance() {
  return holder().get([] { return std::shared_ptr<KDSDK>(new KDSDK()); });
}

void KDSDK::resetForTests() {
  holder().reset();
  KDSDKPlatform::resetInstanceForTests();
  KDSDKShare::resetInstanceForTests();
  SPluginManager::resetInstanceForTests();
  SModuleManager::resetInstanceForTests();
  SDataCenter::resetInstanceForTests();
  SRequestCacheManager::resetInstanceForTests();
}

void KDSDK::initWithParams(const foundation::Value& params) {
  // A non-object or an empty object is rejected before any setup runs.
  if (!params.is_object() || params.empty()) throw foundation::NamedException("init", "初始化参数为空");
  SRequestCacheManager::getInstance()->setup();
  // The app info is built from the same params and stored before the plug-ins are initialised.
  SDataCenter::getInstance()->setAppInfo(std::make_shared<SAppInfo>(params));
  SPluginManager::getInstance()->initialize();
}

void KDSDK::setDebug(bool debug) { SDataCenter::getInstance()->setDebugEnabled(debug); }

void KDSDK::setAppRootViewController(const std::shared_ptr<ui::ViewController>& controller) {
  SDataCenter::getInstance()->setAppRootViewController(controller);
}

// A fixed literal, not read from any build setting.
std::string KDSDK::getSDKVersion() const { return "2.6"; }

void KDSDK::setCertificateColor(const ui::Color& color) { SDataCenter::getInstance()->setCertificationColor(color); }

void KDSDK::setApiURL(const std::string& apiURL) { SDataCenter::getInstance()->setApiURL(apiURL); }
