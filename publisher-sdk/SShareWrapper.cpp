/*
 * Keeps the share plug-in's network objects in a list guarded by mutex_. initialize matches each
 * configuration entry to getSupportedSocials by socialId, and addShareInstanceWithSocial creates
 * the objects by class name through the class registry. A share to a target is mapped to its
 * network with networkOfTarget and handed to the object whose social() is that network. isValid
 * reports a failure to the share module when the list is empty. The lock is held only while the
 * list is read or changed, never while an object is created or a module is called.
 */
#include "publisher-sdk/SShareWrapper.h"

#include <algorithm>
#include <optional>

#include "foundation/ClassRegistry.h"
#include "foundation/Format.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SLog.h"
#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SModuleManager.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SShareError.h"

ORVANTA_REGISTER_CLASS(SPlugin, SShareWrapper);

namespace {

using foundation::Value;

constexpr std::int64_t kShareModuleTag = 1;
constexpr std::int64_t kPlatformPluginTag = 0;

// The network that serves a share target: two targets each for the first two networks (their
// chat and their timeline), one each for the others.
std::optional<std::uint64_t> networkOfTarget(std::uint64_t toSocial) {
  constexpr std::uint64_t kNetworks[] = {0, 0, 1, 1, 2, 3};
  // Targets past the table have no network: target 3 gives network 1, while target 6 gives none.
  if (toSocial >= std::size(kNetworks)) return std::nullopt;
  return kNetworks[toSocial];
}

}  // namespace

SShareWrapper::SShareWrapper() = default;

void SShareWrapper::initialize() {
  const Value configuration = SDataCenter::getInstance()->getShareSDKParams();
  // A non-empty array always wins; the demo objects or the warning come only when the
  // configuration is absent, empty or not an array.
  if (configuration.is_array() && !configuration.empty()) {
    const Value socials = getSupportedSocials();
    for (const auto& entry : configuration) {
      // Only a map can say which network it configures.
      if (!entry.is_object()) continue;
      const std::int64_t socialId = foundation::integerValue(foundation::member(entry, "socialId"));
      for (const auto& social : socials) {
        // An entry whose id matches no supported network makes nothing. When two entries share an
        // id, the first one's configuration is kept, because a network that is already present is
        // not made again.
        if (social["socialId"].get<std::int64_t>() == socialId) addShareInstanceWithSocial(social, entry);
      }
    }
    return;
  }
  if (isDemo()) {
    for (const auto& social : getSupportedSocials()) addShareInstanceWithSocial(social, nullptr);
  } else {
    SLog::write("未配置分享参数(未使用分享模块请忽略此警告)");
  }
}

void SShareWrapper::doShareWithContents(const Value& contents) {
  SPluginShare::doShareWithContents(contents);
  // Only the report to the share module matters here, so the result is not used.
  isValid();
}

void SShareWrapper::doShareWithContentsToSocial(const Value& contents, std::uint64_t toSocial) {
  SPluginShare::doShareWithContentsToSocial(contents, toSocial);
  if (!isValid()) return;
  // A target with no object makes no share and no report.
  if (auto instance = getShareInstance(toSocial)) instance->doShareWithContentsToSocial(contents, toSocial);
}

void SShareWrapper::doShareWithContentsToSocials(const Value& contents, const std::vector<std::uint64_t>& socials) {
  SPluginShare::doShareWithContentsToSocials(contents, socials);
  isValid();
}

void SShareWrapper::applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                                  const std::string& sourceApplication,
                                                                  const Value& annotation) {
  // shareInstances() returns a copy, so the objects are called without holding mutex_.
  for (const auto& instance : shareInstances())
    instance->applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
}

void SShareWrapper::applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                              const Value& options) {
  for (const auto& instance : shareInstances()) instance->applicationOpenURLOptions(application, url, options);
}

Value SShareWrapper::getSupportedSocials() const {
  return Value::array({
      Value{{"socialId", 0}, {"className", "SShareWechat"}},
      Value{{"socialId", 1}, {"className", "SShareQQ"}},
      Value{{"socialId", 2}, {"className", "SShareSina"}},
      Value{{"socialId", 3}, {"className", "SShareFacebook"}},
  });
}

std::vector<std::shared_ptr<SBaseShare>> SShareWrapper::getShareInstances() const { return shareInstances(); }

bool SShareWrapper::addShareInstanceWithSocial(const Value& social, const Value& params) {
  const std::string className = foundation::memberText(social, "className");
  const std::int64_t socialId = foundation::integerValue(foundation::member(social, "socialId"));
  // Every network has a class of its own, so the network's object is the object of its class.
  {
    std::lock_guard lock(mutex_);
    bool present = std::any_of(shareInstances_.begin(), shareInstances_.end(), [&](const auto& instance) {
      // social() is cast to a signed value so that it can be compared with the socialId read from
      // the map.
      return static_cast<std::int64_t>(instance->social()) == socialId;
    });
    // An object already present counts as success, and params is not used.
    if (present) return true;
  }
  if (!foundation::ClassRegistry::has(className)) {
    SLog::write(foundation::format("不支持id=%i的分享", static_cast<int>(socialId)));
    return false;
  }
  auto instance = foundation::ClassRegistry::create<SBaseShare>(className);
  // The object is logged and dropped both when creation gives null and when its initialisation
  // with params fails.
  if (!instance || !instance->initWithSocial(static_cast<std::uint64_t>(socialId), params)) {
    SLog::write(foundation::formatObjects("分享平台%@初始化失败，未导入对应的Framework或初始化参数有误", className));
    return false;
  }
  std::lock_guard lock(mutex_);
  shareInstances_.push_back(instance);
  return true;
}

std::shared_ptr<SBaseShare> SShareWrapper::getShareInstance(std::uint64_t toSocial) const {
  auto network = networkOfTarget(toSocial);
  if (!network) return nullptr;
  std::lock_guard lock(mutex_);
  auto it = std::find_if(shareInstances_.begin(), shareInstances_.end(),
                         [&](const auto& instance) { return instance->social() == *network; });
  return it == shareInstances_.end() ? nullptr : *it;
}

bool SShareWrapper::isValid() const {
  {
    std::lock_guard lock(mutex_);
    if (!shareInstances_.empty()) return true;
  }
  // If module 1 is missing, the failure is not reported anywhere.
  if (auto module = SModuleManager::getInstance()->getModule(kShareModuleTag))
    module->callbackWithAction(1, SShareError::getShareFailure("未配置分享参数")->getPropertys());
  return false;
}

bool SShareWrapper::isDemo() const {
  auto platform =
      std::dynamic_pointer_cast<SPluginPlatform>(SPluginManager::getInstance()->getPlugin(kPlatformPluginTag));
  // A missing plug-in, or one that is not an SPluginPlatform, counts as not a demo.
  return platform && platform->getPlatformKey() == "demo";
}

std::vector<std::shared_ptr<SBaseShare>> SShareWrapper::shareInstances() const {
  std::lock_guard lock(mutex_);
  return shareInstances_;
}

void SShareWrapper::setShareInstances(std::vector<std::shared_ptr<SBaseShare>> shareInstances) {
  // Null entries are removed so that every kept object can be called through social() and the
  // share calls.
  std::erase(shareInstances, nullptr);
  std::lock_guard lock(mutex_);
  shareInstances_ = std::move(shareInstances);
}
