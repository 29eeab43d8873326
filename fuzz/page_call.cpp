// A game page's calls, as they reach the host: the bridge's message, then the call's text handed
// to the game screen, which reads it and forwards it to the SDK (here to a platform plug-in that
// does nothing). Timers run on a manual clock, so a scheduled login runs within the input.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "app/ViewController.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "web/PageBridge.h"

namespace {

class SilentPlatform : public SPluginPlatform {
 public:
  void initialize() override {}
  foundation::Value getUser() override { return loggedIn ? foundation::Value{{"userId", "u-1"}} : foundation::Value(); }
  void doLogin() override { loggedIn = !loggedIn; }
  void doAccountSwitch() override {}
  void doPay(const foundation::Value&) override {}
  void doAntiAddictionQuery() override {}
  void doEnterPlatform() override {}
  void onRoleLevelUpgrade(std::uint64_t) override {}
  void onRoleNameUpdate(const std::string&) override {}
  void setRoleInfo(const foundation::Value&) override {}
  static inline bool loggedIn = false;
};

struct Host {
  Host() {
    foundation::ClassRegistry::add<SPlugin>("SPlatformWrapper", [] { return std::make_shared<SilentPlatform>(); });
    foundation::Clock::install(clock);
    KDSDK::getInstance();
    screen = std::make_shared<ViewController>();
  }
  std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
  web::PageBridge bridge;
  std::shared_ptr<ViewController> screen;
};

}  // namespace

ORVANTA_FUZZ_TARGET(page_call) {
  static Host host;
  std::string body(reinterpret_cast<const char*>(data), size);
  host.bridge.readCall(body);
  host.screen->call(body);
  host.clock->advance(2);
  foundation::RunLoop::main()->runPending();
}
