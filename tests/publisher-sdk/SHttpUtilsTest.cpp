/*
 * Sends requests through SHttpUtils to a local recording server and checks what arrives. The path
 * form posts to "/orvantakpw/<path>/testkey". The caller's parameters come first, then the common
 * device and app parameters in a fixed order, then the platform plug-in's custom parameters.
 * Channel and app keys taken from the plug-in's SDK parameters come last. Parameterised cases
 * cover all ten entry points: each one's HTTP method, and whether caller and common parameters are
 * sent. Further tests cover the network facts that are cached until a reachability notification,
 * and the exception raised when no platform plug-in is loaded.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "foundation/Bundle.h"
#include "foundation/NamedException.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "publisher-sdk/SDevice.h"
#include "publisher-sdk/SHttpUtils.h"
#include "publisher-sdk/SPluginManager.h"
#include "RequestTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Screen.h"

namespace {

using foundation::Value;
using requesttest::Outcome;

// The screen bounds are set before each test because the "resolution" field is built from them:
// 375 by 667 gives "375.0*667.0". TearDown resets the screen before the base TearDown runs.
class SHttpUtilsTest : public requesttest::RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 375, 667));
  }
  void TearDown() override {
    ui::Screen::main()->reset();
    RequestTest::TearDown();
  }

  // What the stand-in received for one POST through the path form goes to out; fails when the
  // request does not report or the stand-in did not receive it once.
  testing::AssertionResult post(const std::string& path, const Value& params, sandbox::RecordedRequest& out) {
    // run hands the starter its success and failure callbacks. If the request never reports, that
    // failed result is returned unchanged so the reason is shown.
    if (auto reported = run([&](auto success, auto failure) { SHttpUtils::requestWithPath(path, params, success, failure); });
        !reported)
      return reported;
    auto received = server.requests(path);
    // Exactly one request must arrive for the path. A retry and a lost request both fail here.
    if (received.size() != 1u)
      return testing::AssertionFailure() << "the stand-in received " << received.size() << " requests for " << path;
    // out is written only when the whole check succeeds.
    out = received.back();
    return testing::AssertionSuccess();
  }

  // Names are collected in the Value's own iteration order. The ordering test compares this list,
  // so it relies on the received fields keeping the order they were sent in.
  static std::vector<std::string> keys(const Value& fields) {
    std::vector<std::string> names;
    for (const auto& [key, value] : fields.items()) names.push_back(key);
    return names;
  }
};

// The expected order runs as follows. First the caller's "username", then the common device and
// app fields. Then the custom parameter "channel_extra" and "timestamp". Last come "chid",
// "appleid" and "appkey", mapped from customChannelId, apple_id and zr_app_key. "net_market" is
// absent because the build reports no carrier.
TEST_F(SHttpUtilsTest, PathFormPostsToTheApiUrlWithTheCommonParametersInOrder) {
  platform->customParams = {{"channel_extra", "e"}};
  platform->sdkParams = {{"customChannelId", "7"}, {"apple_id", "123"}, {"zr_app_key", "k"}};
  sandbox::RecordedRequest received;
  ASSERT_TRUE(post("login", {{"username", "u1"}}, received));

  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.path, "/orvantakpw/login/testkey");
  EXPECT_EQ(keys(received.fields),
            (std::vector<std::string>{"username", "udid",   "vname",    "vcode",     "vcc",        "vhc",
                                      "os_platform", "app_identifier", "app_name", "idfa", "mac",    "device",
                                      "os_vname", "os_vcode", "resolution", "net_env", "cip",      "os_brand",
                                      "idfv",      "lang",   "channel_extra", "timestamp", "chid", "appleid",
                                      "appkey"}));
  auto bundle = foundation::Bundle::main();
  EXPECT_EQ(received.field("username"), "u1");
  EXPECT_EQ(received.field("udid"), SDevice::getIDFA());
  EXPECT_EQ(received.field("idfa"), SDevice::getIDFA());
  EXPECT_EQ(received.field("idfv"), SDevice::getIDFV());
  EXPECT_EQ(received.field("vname"), bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"));
  EXPECT_EQ(received.field("app_name"), bundle->objectForInfoDictionaryKey("CFBundleDisplayName"));
  EXPECT_EQ(received.field("vcc"), "3.1");
  EXPECT_EQ(received.field("vhc"), "2.6");
  EXPECT_EQ(received.field("os_platform"), "ios");
  EXPECT_EQ(received.field("os_brand"), "Apple");
  EXPECT_EQ(received.field("os_vname"), received.field("os_vcode"));
  EXPECT_EQ(received.field("resolution"), "375.0*667.0");
  EXPECT_EQ(received.field("lang"), "zh-cn");
  EXPECT_EQ(received.field("channel_extra"), "e");
  EXPECT_EQ(received.field("chid"), "7");
  EXPECT_EQ(received.field("appleid"), "123");
  EXPECT_EQ(received.field("appkey"), "k");
  EXPECT_FALSE(received.fields.contains("net_market"));
  EXPECT_GT(std::stol(received.field("timestamp")), 1600000000L);
}

// Common keys the caller set, such as "udid" and "lang", are overwritten with the SDK's values. A
// caller's "timestamp" survives.
TEST_F(SHttpUtilsTest, CallersKeysAreReplacedButTheirTimestampStays) {
  sandbox::RecordedRequest received;
  ASSERT_TRUE(post("role", {{"udid", "mine"}, {"timestamp", "123"}, {"net_market", "carrier"}, {"lang", "fr"}}, received));
  EXPECT_EQ(received.field("udid"), SDevice::getIDFA());
  EXPECT_EQ(received.field("timestamp"), "123");
  EXPECT_EQ(received.field("lang"), "zh-cn");
  // No carrier: the parameter is left out even when the caller set it.
  EXPECT_FALSE(received.fields.contains("net_market"));
}

// The precedence is: the plug-in's custom parameters override the common ones ("lang" becomes
// "xx"), and a channel key from the SDK parameters overrides even those ("chid" becomes "9").
TEST_F(SHttpUtilsTest, PluginsCustomParametersReplaceCommonOnesAndChannelKeysReplaceEverything) {
  platform->customParams = {{"lang", "xx"}, {"chid", "custom"}};
  platform->sdkParams = {{"s_channel_id", "9"}};
  sandbox::RecordedRequest received;
  ASSERT_TRUE(post("init", Value::object(), received));
  EXPECT_EQ(received.field("lang"), "xx");
  EXPECT_EQ(received.field("chid"), "9");
}

struct ChannelCase {
  const char* name;
  Value sdkParams;
  const char* chid;  // nullptr: left out
  bool appleid;
  bool appkey;
};

// Test names in ctest come from this.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class SHttpUtilsChannelTest : public SHttpUtilsTest, public testing::WithParamInterface<ChannelCase> {};

// The caller always sends "chid":"caller", so each case shows whether the SDK parameters replace
// it, remove it or leave it alone.
TEST_P(SHttpUtilsChannelTest, ChannelIdAndAppKeysComeFromThePlatformParameters) {
  platform->sdkParams = GetParam().sdkParams;
  sandbox::RecordedRequest received;
  ASSERT_TRUE(post("init", {{"chid", "caller"}}, received));
  if (GetParam().chid) EXPECT_EQ(received.field("chid"), GetParam().chid);
  else EXPECT_FALSE(received.fields.contains("chid"));
  EXPECT_EQ(received.fields.contains("appleid"), GetParam().appleid);
  EXPECT_EQ(received.fields.contains("appkey"), GetParam().appkey);
}

// customChannelId wins over s_channel_id. When SDK parameters exist but hold neither key, "chid"
// is removed. Only null SDK parameters leave the caller's value in place. "appleid" and "appkey"
// appear only when apple_id or zr_app_key is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, SHttpUtilsChannelTest,
    testing::Values(ChannelCase{"CustomChannelFirst", {{"customChannelId", "7"}, {"s_channel_id", "9"}}, "7", false, false},
                    ChannelCase{"ChannelIdOtherwise", {{"s_channel_id", "9"}, {"apple_id", "1"}}, "9", true, false},
                    ChannelCase{"NeitherRemovesIt", {{"zr_app_key", "k"}}, nullptr, false, true},
                    ChannelCase{"NoParametersKeepsTheCallers", Value(), "caller", false, false}),
    testsupport::CaseName());

// Each of the ten operations, with its method, whether the caller's parameters are sent and
// whether the common parameters are added.
struct OperationCase {
  const char* name;
  // start receives the server's base URL so the URL forms can build a full address that resolves
  // to the same path as the path forms.
  std::function<std::shared_ptr<SRequest>(const std::string& base, SRequest::Success, SRequest::Failure)> start;
  const char* method;
  bool callerParams;
  bool commonParams;
};

// Test names in ctest come from this.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

const Value kCallerParams = {{"mine", "1"}};

// "get" is a local, so the lambdas that use it capture by value. The caller params are a global
// and need no capture. Forms without a params argument send no caller parameters. A false flag
// drops the common parameters, while MethodURLFlag passes true and keeps them.
std::vector<OperationCase> operationCases() {
  using S = SRequest::Success;
  using F = SRequest::Failure;
  const std::uint64_t get = SRequest::MethodGet;
  return {
      {"Path", [](auto&, S s, F f) { return SHttpUtils::requestWithPath("op", kCallerParams, s, f); }, "POST", true, true},
      {"URL", [](auto& b, S s, F f) { return SHttpUtils::requestWithURL(b + "orvantakpw/op/testkey", kCallerParams, s, f); },
       "POST", true, true},
      {"MethodPath", [=](auto&, S s, F f) { return SHttpUtils::requestWithHttpMethodPathSuccessFailure(get, "op", s, f); },
       "GET", false, true},
      {"MethodPathFlag",
       [=](auto&, S s, F f) { return SHttpUtils::requestWithHttpMethodPathSuccessFailureAddPublicParams(get, "op", s, f, false); },
       "GET", false, false},
      {"MethodPathParams",
       [=](auto&, S s, F f) { return SHttpUtils::requestWithHttpMethodPathParamsSuccessFailure(get, "op", kCallerParams, s, f); },
       "GET", true, true},
      {"MethodPathParamsFlag",
       [](auto&, S s, F f) {
         return SHttpUtils::requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(SRequest::MethodPost, "op",
                                                                                         kCallerParams, s, f, false);
       },
       "POST", true, false},
      {"MethodURL",
       [=](auto& b, S s, F f) { return SHttpUtils::requestWithHttpMethodURLSuccessFailure(get, b + "orvantakpw/op/testkey", s, f); },
       "GET", false, true},
      {"MethodURLFlag",
       [=](auto& b, S s, F f) {
         return SHttpUtils::requestWithHttpMethodURLSuccessFailureAddPublicParams(get, b + "orvantakpw/op/testkey", s, f, true);
       },
       "GET", false, true},
      {"MethodURLParams",
       [](auto& b, S s, F f) {
         return SHttpUtils::requestWithHttpMethodURLParamsSuccessFailure(SRequest::MethodPost, b + "orvantakpw/op/testkey",
                                                                         kCallerParams, s, f);
       },
       "POST", true, true},
      {"MethodURLParamsFlag",
       [=](auto& b, S s, F f) {
         return SHttpUtils::requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(get, b + "orvantakpw/op/testkey",
                                                                                        kCallerParams, s, f, false);
       },
       "GET", true, false},
  };
}

class SHttpUtilsOperationTest : public SHttpUtilsTest, public testing::WithParamInterface<OperationCase> {};

// The last check confirms that the request object's params() are exactly the fields the server
// received.
TEST_P(SHttpUtilsOperationTest, SendsWithItsMethodAndParameters) {
  std::shared_ptr<SRequest> started;
  ASSERT_TRUE(run([&](auto success, auto failure) { started = GetParam().start(server.baseURL(), success, failure); }));
  ASSERT_TRUE(started);
  auto received = server.requests("op");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, GetParam().method);
  EXPECT_EQ(received[0].path, "/orvantakpw/op/testkey");
  EXPECT_EQ(received[0].fields.contains("mine"), GetParam().callerParams);
  EXPECT_EQ(received[0].fields.contains("udid"), GetParam().commonParams);
  EXPECT_EQ(started->params(), received[0].fields);
}

INSTANTIATE_TEST_SUITE_P(All, SHttpUtilsOperationTest, testing::ValuesIn(operationCases()),
                         testsupport::CaseName());

// Even with no parameters at all, a GET still appends "?" to the request target.
TEST_F(SHttpUtilsTest, GetWithoutParametersRequestsTheUrlFollowedByAQuestionMark) {
  ASSERT_TRUE(run([&](auto success, auto failure) {
    SHttpUtils::requestWithHttpMethodPathSuccessFailureAddPublicParams(SRequest::MethodGet, "op", success, failure,
                                                                       false);
  }));
  auto received = server.requests("op");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].target, "/orvantakpw/op/testkey?");
}

// The network facts are kept between requests and read again once reachability changes.
TEST_F(SHttpUtilsTest, DeviceFactsAreReadAgainAfterAReachabilityReport) {
  // Builds a request without sending it and reads its "cip" field. "absent" distinguishes a
  // missing field from an empty address.
  auto addressIn = [] {
    auto request = SHttpUtils::buildRequestWithPath(SRequest::MethodPost, "role", Value::object(), nullptr, nullptr, true);
    return request->params().value("cip", std::string("absent"));
  };
  auto reachabilityChanged = [] {
    foundation::NotificationCenter::defaultCenter().post(net::Reachability::changedNotification);
  };
  // Trace: with lo the notification refreshes the facts, giving 127.0.0.1. Switching to an unknown
  // interface changes nothing while the cached facts stand. A second notification re-reads them,
  // and "cip" becomes empty, yet it is still present.
  testsupport::ScopedEnv loopback("ORVANTA_NETWORK_INTERFACE", "lo");
  reachabilityChanged();
  EXPECT_EQ(addressIn(), "127.0.0.1");
  testsupport::ScopedEnv missing("ORVANTA_NETWORK_INTERFACE", "nosuch0");
  EXPECT_EQ(addressIn(), "127.0.0.1");
  reachabilityChanged();
  EXPECT_EQ(addressIn(), "");
}

// With every plug-in unloaded, both the path and the URL forms must throw a NamedException named
// "request", and the server must see no traffic.
TEST_F(SHttpUtilsTest, WithoutAPlatformPluginNothingIsSent) {
  SPluginManager::getInstance()->unLoadAllPlugins();
  for (auto start : {std::function<void()>([] { SHttpUtils::requestWithPath("login", Value::object(), nullptr, nullptr); }),
                     std::function<void()>([&] {
                       SHttpUtils::requestWithURL(server.baseURL() + "x/login/k", Value::object(), nullptr, nullptr);
                     })}) {
    try {
      start();
      // Reached only when start returned instead of throwing.
      ADD_FAILURE() << "no exception";
    } catch (const foundation::NamedException& e) {
      EXPECT_EQ(e.name(), "request");
      EXPECT_EQ(e.reason(), "SPluginPlatform instance is nil");
    }
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
