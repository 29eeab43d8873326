#pragma once
// The share plug-in. At SDK initialisation it makes one object per configured share network (the
// "share" list of the SDK parameters), each found by its class name, and routes a share to the
// object of the requested target. The network classes are not part of the SDK: a network is
// served only when the app contains its class. Results reach the share module through the
// network objects (SBaseShare).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "publisher-sdk/SBaseShare.h"
#include "publisher-sdk/SPluginShare.h"

class SShareWrapper : public SPluginShare {
 public:
  SShareWrapper();

  // Makes the network objects of the configuration (or, in a demo app without one, of every
  // network).
  void initialize() override;
  // Checks that a network is there; no share is made.
  void doShareWithContents(const foundation::Value& contents) override;
  // Hands the share to the network object of the target, when there is one.
  void doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t toSocial) override;
  // Checks that a network is there; no share is made.
  void doShareWithContentsToSocials(const foundation::Value& contents,
                                    const std::vector<std::uint64_t>& socials) override;
  // Passed to every network object in order.
  void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                     const std::string& sourceApplication,
                                                     const foundation::Value& annotation) override;
  void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                 const foundation::Value& options) override;

  // The networks the SDK knows: [{"socialId": 0, "className": "SShareWechat"}, ... QQ, Sina,
  // Facebook], a fresh list on each call.
  foundation::Value getSupportedSocials() const;
  std::vector<std::shared_ptr<SBaseShare>> getShareInstances() const;
  // Makes and keeps the object of a network (a map of getSupportedSocials) with its
  // configuration entry (null for none); answers whether the network has an object now.
  bool addShareInstanceWithSocial(const foundation::Value& social, const foundation::Value& params);
  // The network object that serves a target, or null.
  std::shared_ptr<SBaseShare> getShareInstance(std::uint64_t toSocial) const;
  // True when a network object is there; otherwise reports the failure "未配置分享参数" to the
  // share module.
  bool isValid() const;
  // True when the platform plug-in's key is "demo".
  bool isDemo() const;

  std::vector<std::shared_ptr<SBaseShare>> shareInstances() const;
  void setShareInstances(std::vector<std::shared_ptr<SBaseShare>> shareInstances);

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SBaseShare>> shareInstances_;
};
