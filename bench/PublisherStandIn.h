#pragma once
// The publisher API stand-in on loopback as the SDK's API base, this game's app info and a
// platform plug-in, made once per process: what a benchmark needs to send publisher requests.
#include <memory>
#include <optional>
#include <string>

#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "sandbox/PublisherApiServer.h"

namespace benchsupport {

class BenchPlatform : public SPluginPlatform {
 public:
  std::optional<std::string> getPlatformKey() override { return "benchkey"; }
  std::optional<std::string> getPlatformSDKVersion() override { return "1.0"; }
  foundation::Value getPlatformSDKParams() override { return {{"customChannelId", "7"}, {"zr_app_key", "k"}}; }
};

inline sandbox::PublisherApiServer& publisherStandIn() {
  static sandbox::PublisherApiServer* server = [] {
    auto* s = new sandbox::PublisherApiServer();
    s->start();
    auto dataCenter = SDataCenter::getInstance();
    dataCenter->setApiURL(s->baseURL());
    dataCenter->setAppInfo(std::make_shared<SAppInfo>(foundation::Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}}));
    SPluginManager::getInstance()->addPlugin(std::make_shared<BenchPlatform>());
    return s;
  }();
  return *server;
}

}  // namespace benchsupport
