#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "foundation/Clock.h"
#include "foundation/Coding.h"
#include "foundation/ValueText.h"
#include "net/FormClient.h"
#include "net/Session.h"
#include "sandbox/ChannelApiServer.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using sandbox::CashierDesk;
using sandbox::ChannelApiServer;

class ChannelApiServerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // POSTs a raw body to an endpoint; the reply's status, content type and body.
  struct Answer {
    long status = -1;
    std::string contentType;
    std::string body;
  };
  Answer post(const std::string& endpoint, const std::string& body, const std::string& contentType) {
    net::FormClient client;
    std::optional<Answer> answer;
    client.postBody(
        server.channelHost() + ChannelApiServer::kBasePath + endpoint, body, contentType,
        [&](const net::Response& response, const std::string& reply) {
          answer = Answer{response.status, response.mimeType(), reply};
        },
        [&](const std::error_code&, const net::Response*) { answer = Answer{}; });
    EXPECT_TRUE(testsupport::waitFor([&] { return answer.has_value(); }));
    return answer.value_or(Answer{});
  }

  ChannelApiServer server;
};

TEST_F(ChannelApiServerTest, EndpointsAnswerInTheirOwnForm) {
  EXPECT_EQ(ChannelApiServer::formOf("login/dologin"), ChannelApiServer::BodyForm::Coded);
  EXPECT_EQ(ChannelApiServer::formOf("Card/receive"), ChannelApiServer::BodyForm::Coded);
  EXPECT_EQ(ChannelApiServer::formOf("login/iosxiaohao"), ChannelApiServer::BodyForm::GzipReply);
  EXPECT_EQ(ChannelApiServer::formOf("login/iosaddxiaohao"), ChannelApiServer::BodyForm::GzipReply);
  EXPECT_EQ(ChannelApiServer::formOf("Sdkmsg/indexios"), ChannelApiServer::BodyForm::Form);
  EXPECT_EQ(ChannelApiServer::formOf("Server/lists"), ChannelApiServer::BodyForm::Form);

  Value body{{"z", "1"}, {"x", "ok"}};
  server.scriptJson("login/dologin", body);
  server.scriptJson("login/iosxiaohao", body);
  server.scriptJson("Sdkmsg/indexios", body);
  std::string coded = DecodeGzipBase64::codingJSON({{"z", "p"}}).value();
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(post("login/dologin", coded, "text/html").body), body);
  EXPECT_EQ(DecodeGzipBase64::bvo_decodingJSON(post("login/iosxiaohao", coded, "text/html").body), body);
  Answer plain = post("Sdkmsg/indexios", "z=p", "application/x-www-form-urlencoded");
  EXPECT_EQ(plain.contentType, "application/json");
  EXPECT_EQ(Value::parse(plain.body), body);
}

TEST_F(ChannelApiServerTest, RecordsWhatEachRequestCarried) {
  Value longFields{{"z", "player01"}, {"b", std::string(200, 'p')}, {"c", "中文"}};
  post("login/register", DecodeGzipBase64::codingJSON(longFields).value(), "text/html");
  post("Home/index", "z=player01&g=7", "application/x-www-form-urlencoded");
  post("login/yzm", "not coded", "text/html");

  auto registered = server.receivedFields("login/register");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0], longFields);
  EXPECT_EQ(server.receivedFields("Home/index"), (std::vector<std::optional<Value>>{Value{{"z", "player01"}, {"g", "7"}}}));
  EXPECT_EQ(server.receivedFields("login/yzm"), (std::vector<std::optional<Value>>{std::nullopt}));
}

TEST_F(ChannelApiServerTest, UnscriptedEndpointsWithoutACannedReplyAreNotFound) {
  EXPECT_EQ(post("test/no-such-endpoint", DecodeGzipBase64::codingJSON({{"z", "p"}}).value(), "text/html").status, 404);
  EXPECT_EQ(server.requestCount("test/no-such-endpoint"), 1u);
}

struct MinorCase {
  const char* name;
  std::string userName;
  bool minor;
  double secondsLeft;
};

class MinorLogin : public testing::TestWithParam<MinorCase> {};

TEST_P(MinorLogin, AnswersTheMinorsRulesFromTheName) {
  const MinorCase& c = GetParam();
  const double before = foundation::wallClockSeconds();
  Value reply = ChannelApiServer::cannedReplies().at("login/dologin")({{"z", c.userName}, {"b", "pw"}});
  const double after = foundation::wallClockSeconds();
  EXPECT_EQ(reply["z"], "1");
  if (!c.minor) {
    EXPECT_EQ(reply["frz"], 0);
    EXPECT_EQ(reply["nrz"], "1");
    EXPECT_EQ(reply["lmit"], "");
    return;
  }
  EXPECT_EQ(reply["frz"], 1);
  EXPECT_EQ(reply["nrz"], "2");
  ASSERT_TRUE(reply["lmit"].is_string()) << "the end of play time is decimal text";
  const double endSeconds = foundation::doubleValue(reply["lmit"]) / 1000.0;
  EXPECT_GE(endSeconds, before + c.secondsLeft - 0.001);
  EXPECT_LE(endSeconds, after + c.secondsLeft + 0.001);
}

INSTANTIATE_TEST_SUITE_P(Names, MinorLogin,
                         testing::Values(MinorCase{"MinorAlone", "minor", true, 60},
                                         MinorCase{"MinorWithSeconds", "minor25", true, 25},
                                         MinorCase{"MinorWithZeroSeconds", "minor0", true, 0},
                                         MinorCase{"NotANumberAfterMinor", "minorx", false, 0},
                                         MinorCase{"PlayerName", "player01", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelApiServerTest, ServesTheFloatingBallIconAsAPicture) {
  std::optional<net::Result> got;
  net::Request request;
  request.url = server.channelHost() + ChannelApiServer::kFloatIconPath + "?ag=1&time=2";
  net::Session::shared()->dataTask(request, [&](const net::Result& result) { got = result; });
  ASSERT_TRUE(testsupport::waitFor([&] { return got.has_value(); }));
  EXPECT_EQ(got->response.status, 200);
  EXPECT_EQ(got->response.mimeType(), "image/png");
  EXPECT_EQ(got->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  ASSERT_EQ(server.requests(ChannelApiServer::kFloatIconPath).size(), 1u);
  EXPECT_EQ(server.requests(ChannelApiServer::kFloatIconPath)[0].field("ag"), "1");
}

// The pay desk: a web order is the user's last one until it is paid on the cashier page, and
// only then does the result query answer paid.
class PayDeskTest : public ChannelApiServerTest {
 protected:
  Value coded(const std::string& endpoint, const Value& fields) {
    Answer answer = post(endpoint, DecodeGzipBase64::codingJSON(fields).value(), "text/html");
    return DecodeGzipBase64::decodingJSON(answer.body).value_or(Value());
  }
  net::Result fetch(const std::string& method, const std::string& url, const std::string& body = {}) {
    std::optional<net::Result> got;
    net::Request request;
    request.method = method;
    request.url = url;
    request.body = body;
    if (!body.empty()) request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    net::Session::shared()->dataTask(request, [&](const net::Result& result) { got = result; });
    EXPECT_TRUE(testsupport::waitFor([&] { return got.has_value(); }));
    return got.value_or(net::Result{});
  }
  bool paid(const std::string& user) { return coded("Pay/getUserSuccess", {{"z", user}})["z"] == "1"; }
};

TEST_F(PayDeskTest, AWebOrderIsPaidOnItsCashierPage) {
  Value order = coded("H5pay/pay", {{"z", "zfb"}, {"c", "player01"}, {"b", "5.4"}, {"l", "<b>月卡</b>"}});
  ASSERT_EQ(order["z"], "1");
  const std::string page = order["c"].get<std::string>();
  EXPECT_EQ(page.rfind(server.channelHost() + CashierDesk::kCashierPath + "?order=", 0), 0u) << page;
  EXPECT_FALSE(paid("player01"));

  net::Result shown = fetch("GET", page);
  EXPECT_EQ(shown.response.status, 200);
  EXPECT_NE(shown.body.find("5.4"), std::string::npos);
  EXPECT_NE(shown.body.find("&lt;b&gt;月卡&lt;/b&gt;"), std::string::npos) << "the product is text, not markup";
  const std::string id = page.substr(page.find("order=") + 6);
  EXPECT_EQ(fetch("POST", server.channelHost() + CashierDesk::kCashierPayPath, "order=" + id).response.status, 200);
  EXPECT_TRUE(paid("player01"));
  EXPECT_FALSE(paid("player02"));

  // The official WeChat page hands its address in "data"; a new order is unpaid again.
  Value wx = coded("wxh5/h5pay", {{"z", "wx"}, {"c", "player01"}, {"b", "5.4"}});
  EXPECT_EQ(wx["code"], 1);
  EXPECT_NE(wx["data"].get<std::string>().find("order="), std::string::npos);
  EXPECT_FALSE(paid("player01"));
  EXPECT_EQ(fetch("GET", server.channelHost() + CashierDesk::kCashierPath + "?order=nope").response.status, 404);
  EXPECT_EQ(fetch("POST", server.channelHost() + CashierDesk::kCashierPayPath, "order=nope").response.status, 404);
}

TEST_F(PayDeskTest, OffersItsPayWaysAndCouponsByAmount) {
  Value ways = coded("pay/getPayWayios", {{"zz", "player01"}});
  EXPECT_EQ(ways["code"], "1");
  std::vector<std::string> codes;
  for (const auto& way : ways["data"]) codes.push_back(way["z"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"1", "4", "2", "5", "3"}));
  server.cashier().setPayWays({"31", "32"});
  EXPECT_EQ(coded("pay/getPayWayios", Value::object())["data"][1]["z"], "32");

  Value small = coded("pay/getcoupons", {{"mm", "10"}});
  ASSERT_EQ(small["data"].size(), 2u);
  EXPECT_EQ(small["data"][0]["av"], "1");
  EXPECT_EQ(small["data"][0]["gid"], 0);
  EXPECT_EQ(small["data"][1]["av"], "0");
  EXPECT_EQ(coded("pay/getcoupons", {{"mm", "100.00"}})["data"][1]["av"], "1");
  EXPECT_EQ(coded("pay/getcoupons", {{"mm", "x"}})["data"][0]["av"], "0");
}

}  // namespace

namespace {

class ChannelListsTest : public ChannelApiServerTest {
 protected:
  // A form POST as the list pages send it; the JSON reply.
  Value list(const std::string& endpoint, const Value& fields) {
    net::FormClient client;
    std::optional<Value> reply;
    client.post(
        server.channelHost() + ChannelApiServer::kBasePath + endpoint, fields,
        [&](const Value& json, const net::Response&) { reply = json; },
        [&](const std::error_code&, const net::Response*) { reply = Value(); });
    EXPECT_TRUE(testsupport::waitFor([&] { return reply.has_value(); }));
    return reply.value_or(Value());
  }
  // The coded claim, as the gift page sends it.
  Value claim(const std::string& player, const std::string& pack) {
    const std::string coded = DecodeGzipBase64::codingJSON({{"username", player}, {"cardid", pack}}).value();
    return DecodeGzipBase64::decodingJSON(post("Card/receive", coded, "text/html").body).value_or(Value());
  }
};

}  // namespace

TEST_F(ChannelListsTest, ListsComeInSeveralPagesWithCountersAsNumbersAndAsTexts) {
  for (const char* endpoint : {"Server/lists", "Transaction/lists", "Card/lists", "home/getCoupons", "home/getCouponsLog"}) {
    SCOPED_TRACE(endpoint);
    const Value first = list(endpoint, {{"gid", "7001"}, {"pagecode", "1"}, {"is_display", "1"}, {"username", "p"}});
    ASSERT_TRUE(first["total_page"].is_number());
    EXPECT_EQ(first["now_page"], 1);
    EXPECT_GE(first["total_page"].get<int>(), 2);
    EXPECT_FALSE(first["lists"].empty());
    const Value second = list(endpoint, {{"gid", "7001"}, {"pagecode", "2"}, {"is_display", "1"}, {"username", "p"}});
    EXPECT_EQ(second["now_page"], "2");
    EXPECT_EQ(second["total_page"], std::to_string(first["total_page"].get<int>()));
    EXPECT_NE(second["lists"], first["lists"]);
  }
  EXPECT_FALSE(list("Server/lists", {{"is_display", "1"}}).contains("auto"));
  EXPECT_EQ(list("Server/lists", {{"is_display", "0"}})["auto"], true);
}

TEST_F(ChannelListsTest, AClaimedGiftCarriesItsCodeInThePlayersNextList) {
  auto packOf = [&](const std::string& player, const std::string& id) {
    for (const auto& page : {"1", "2"}) {
      const Value reply = list("Card/lists", {{"username", player}, {"pagecode", page}});
      for (const auto& pack : reply["lists"]) {
        if (pack["ID"] == id) return pack;
      }
    }
    return Value();
  };
  EXPECT_EQ(packOf("p1", "101")["code"], "");
  EXPECT_EQ(claim("p1", "101"), (Value{{"a", 1}, {"b", "领取成功"}}));
  EXPECT_EQ(claim("p1", "101"), (Value{{"a", 0}, {"b", "已领取"}}));
  EXPECT_EQ(claim("p1", "103")["a"], 0) << "none left";
  const Value claimed = packOf("p1", "101");
  EXPECT_FALSE(claimed["code"].get<std::string>().empty());
  EXPECT_EQ(claimed["getstatus"], "1");
  EXPECT_EQ(packOf("p2", "101")["code"], "") << "another player's list";
}
