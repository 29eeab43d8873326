#include <gtest/gtest.h>

#include <optional>
#include <ostream>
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
  // start() must succeed before any helper runs, since every URL is built from the running
  // server's channelHost().
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // The reply's status, content type and body (status -1 when the exchange failed).
  struct Answer {
    long status = -1;
    std::string contentType;
    std::string body;
  };
  // POSTs a raw body to an endpoint and waits for the answer, which goes to out; fails when none
  // comes: ASSERT_TRUE(post(endpoint, body, type, answer)).
  testing::AssertionResult post(const std::string& endpoint, const std::string& body, const std::string& contentType,
                                Answer& out) {
    net::FormClient client;
    // Shared with the callbacks, which may still come after a failed wait has returned.
    auto answer = std::make_shared<std::optional<Answer>>();
    // The URL is channelHost plus kBasePath plus the endpoint. The success callback keeps the mime
    // type and the raw body undecoded, so each test decodes the body the way that endpoint's form
    // needs.
    client.postBody(
        server.channelHost() + ChannelApiServer::kBasePath + endpoint, body, contentType,
        [answer](const net::Response& response, const std::string& reply) {
          *answer = Answer{response.status, response.mimeType(), reply};
        },
        [answer](const std::error_code&, const net::Response*) { *answer = Answer{}; });
    // waitFor returns false when the optional stays empty, which is read here as no reply within
    // 10 s; out is then left untouched.
    if (!testsupport::waitFor([&] { return answer->has_value(); }))
      return testing::AssertionFailure() << "no answer to the post to " << endpoint << " within 10 s";
    out = **answer;
    return testing::AssertionSuccess();
  }
  // Fetches a URL with the shared session and waits for its report, which goes to out; fails
  // when none comes.
  testing::AssertionResult fetch(const std::string& method, const std::string& url, const std::string& body,
                                 net::Result& out) {
    // Shared with the completion, which may still come after a failed wait has returned.
    auto got = std::make_shared<std::optional<net::Result>>();
    net::Request request;
    request.method = method;
    request.url = url;
    request.body = body;
    // Only a non-empty body gets the form content type, so the GET fetches below go out without
    // one.
    if (!body.empty()) request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // The completion stores the whole result, so callers read both the response status and the
    // body from out.
    net::Session::shared()->dataTask(request, [got](const net::Result& result) { *got = result; });
    if (!testsupport::waitFor([&] { return got->has_value(); }))
      return testing::AssertionFailure() << "no report of " << method << " " << url << " within 10 s";
    out = **got;
    return testing::AssertionSuccess();
  }

  // gtest builds a fresh fixture for each TEST_F, so scripts, recorded requests and pay or claim
  // state never carry from one test into the next.
  ChannelApiServer server;
};

TEST_F(ChannelApiServerTest, EndpointsAnswerInTheirOwnForm) {
  // formOf is static and names the shape of an endpoint's traffic. Coded endpoints take and give
  // codingJSON text. GzipReply ones answer in the form bvo_decodingJSON reads. Form ones take
  // url-encoded fields and answer plain JSON, as the posts below check.
  EXPECT_EQ(ChannelApiServer::formOf("login/dologin"), ChannelApiServer::BodyForm::Coded);
  EXPECT_EQ(ChannelApiServer::formOf("Card/receive"), ChannelApiServer::BodyForm::Coded);
  EXPECT_EQ(ChannelApiServer::formOf("login/iosxiaohao"), ChannelApiServer::BodyForm::GzipReply);
  EXPECT_EQ(ChannelApiServer::formOf("login/iosaddxiaohao"), ChannelApiServer::BodyForm::GzipReply);
  EXPECT_EQ(ChannelApiServer::formOf("Sdkmsg/indexios"), ChannelApiServer::BodyForm::Form);
  EXPECT_EQ(ChannelApiServer::formOf("Server/lists"), ChannelApiServer::BodyForm::Form);

  // The same scripted body goes to three endpoints, so any difference in the answers comes from
  // the form alone.
  Value body{{"z", "1"}, {"x", "ok"}};
  server.scriptJson("login/dologin", body);
  server.scriptJson("login/iosxiaohao", body);
  server.scriptJson("Sdkmsg/indexios", body);
  // codingJSON returns an optional that is empty when the fields cannot be coded; each coded post
  // here asserts it first.
  auto coded = DecodeGzipBase64::codingJSON({{"z", "p"}});
  ASSERT_TRUE(coded.has_value());
  Answer answer;
  ASSERT_TRUE(post("login/dologin", *coded, "text/html", answer));
  EXPECT_EQ(DecodeGzipBase64::decodingJSON(answer.body), body);
  ASSERT_TRUE(post("login/iosxiaohao", *coded, "text/html", answer));
  // The GzipReply endpoint took the same coded request as login/dologin, yet its answer needs the
  // other decoder.
  EXPECT_EQ(DecodeGzipBase64::bvo_decodingJSON(answer.body), body);
  Answer plain;
  ASSERT_TRUE(post("Sdkmsg/indexios", "z=p", "application/x-www-form-urlencoded", plain));
  // A Form endpoint answers with JSON text that Value::parse reads directly.
  EXPECT_EQ(plain.contentType, "application/json");
  EXPECT_EQ(Value::parse(plain.body), body);
}

TEST_F(ChannelApiServerTest, RecordsWhatEachRequestCarried) {
  // A 200-character field and non-ASCII text make the coded body more than a trivial payload, and
  // the decoded record must still equal it field for field.
  Value longFields{{"z", "player01"}, {"b", std::string(200, 'p')}, {"c", "中文"}};
  auto coded = DecodeGzipBase64::codingJSON(longFields);
  ASSERT_TRUE(coded.has_value());
  Answer answer;
  ASSERT_TRUE(post("login/register", *coded, "text/html", answer));
  ASSERT_TRUE(post("Home/index", "z=player01&g=7", "application/x-www-form-urlencoded", answer));
  // This body cannot be decoded, and its record below is nullopt rather than missing.
  ASSERT_TRUE(post("login/yzm", "not coded", "text/html", answer));

  auto registered = server.receivedFields("login/register");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0], longFields);
  // Form fields are recorded as strings, so g=7 comes back as "7", not as the number 7.
  EXPECT_EQ(server.receivedFields("Home/index"), (std::vector<std::optional<Value>>{Value{{"z", "player01"}, {"g", "7"}}}));
  EXPECT_EQ(server.receivedFields("login/yzm"), (std::vector<std::optional<Value>>{std::nullopt}));
}

TEST_F(ChannelApiServerTest, UnscriptedEndpointsWithoutACannedReplyAreNotFound) {
  auto coded = DecodeGzipBase64::codingJSON({{"z", "p"}});
  ASSERT_TRUE(coded.has_value());
  Answer answer;
  ASSERT_TRUE(post("test/no-such-endpoint", *coded, "text/html", answer));
  EXPECT_EQ(answer.status, 404);
  // A path with no script and no canned reply is still counted, although it is answered 404.
  EXPECT_EQ(server.requestCount("test/no-such-endpoint"), 1u);
}

// One login name and the play-time answer expected for it; secondsLeft counts from the moment of
// the call.
struct MinorCase {
  const char* name;
  std::string userName;
  bool minor;
  double secondsLeft;
};

// Gives each instance its readable name in gtest output.
void PrintTo(const MinorCase& c, std::ostream* os) { *os << c.name; }

class MinorLogin : public testing::TestWithParam<MinorCase> {};

// Calls the canned login/dologin handler directly, with no server or network. The call sits
// between two wall-clock readings so the end of play time can be checked against both.
TEST_P(MinorLogin, AnswersTheMinorsRulesFromTheName) {
  const MinorCase& c = GetParam();
  const double before = foundation::wallClockSeconds();
  const auto& canned = ChannelApiServer::cannedReplies();
  ASSERT_TRUE(canned.contains("login/dologin"));
  Value reply = canned.at("login/dologin")({{"z", c.userName}, {"b", "pw"}});
  const double after = foundation::wallClockSeconds();
  EXPECT_EQ(reply["z"], "1");
  if (!c.minor) {
    EXPECT_EQ(reply["frz"], 0);
    EXPECT_EQ(reply["nrz"], "1");
    EXPECT_EQ(reply["lmit"], "");
    return;
  }
  // A minor gets frz 1 and nrz "2", and lmit holds the end of play time in milliseconds.
  EXPECT_EQ(reply["frz"], 1);
  EXPECT_EQ(reply["nrz"], "2");
  ASSERT_TRUE(reply["lmit"].is_string()) << "the end of play time is decimal text";
  // lmit is in milliseconds, hence the division. Example: for "minor25" called when the clock
  // reads 1000.000 s, lmit must lie between 1024999 and 1025001 plus the time the call took.
  const double endSeconds = foundation::doubleValue(reply["lmit"]) / 1000.0;
  EXPECT_GE(endSeconds, before + c.secondsLeft - 0.001);
  EXPECT_LE(endSeconds, after + c.secondsLeft + 0.001);
}

// "minor" alone means 60 seconds, digits after it give the seconds (zero included), and any other
// tail, such as "minorx", makes the name an ordinary player.
INSTANTIATE_TEST_SUITE_P(Names, MinorLogin,
                         testing::Values(MinorCase{"MinorAlone", "minor", true, 60},
                                         MinorCase{"MinorWithSeconds", "minor25", true, 25},
                                         MinorCase{"MinorWithZeroSeconds", "minor0", true, 0},
                                         MinorCase{"NotANumberAfterMinor", "minorx", false, 0},
                                         MinorCase{"PlayerName", "player01", false, 0}),
                         testsupport::CaseName());

// The icon path sits outside kBasePath and answers a GET, so it goes through fetch rather than
// post.
TEST_F(ChannelApiServerTest, ServesTheFloatingBallIconAsAPicture) {
  net::Result got;
  ASSERT_TRUE(fetch("GET", server.channelHost() + ChannelApiServer::kFloatIconPath + "?ag=1&time=2", "", got));
  EXPECT_EQ(got.response.status, 200);
  EXPECT_EQ(got.response.mimeType(), "image/png");
  // The first eight bytes must be the standard PNG file signature, built with an explicit length.
  EXPECT_EQ(got.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto received = server.requests(ChannelApiServer::kFloatIconPath);
  ASSERT_EQ(received.size(), 1u);
  // The query parameters of the GET are recorded and can be read by field name.
  EXPECT_EQ(received[0].field("ag"), "1");
}

// The pay desk: a web order is the user's last one until it is paid on the cashier page, and
// only then does the result query answer paid.
class PayDeskTest : public ChannelApiServerTest {
 protected:
  // Posts the fields coded and waits for the reply, decoded into out (null when it does not
  // decode); fails when no reply comes: ASSERT_TRUE(coded(endpoint, fields, reply)).
  testing::AssertionResult coded(const std::string& endpoint, const Value& fields, Value& out) {
    auto body = DecodeGzipBase64::codingJSON(fields);
    if (!body) return testing::AssertionFailure() << "the fields for " << endpoint << " do not code";
    Answer answer;
    if (auto sent = post(endpoint, *body, "text/html", answer); !sent) return sent;
    // A reply that does not decode becomes a null Value, so a later check on one of its keys fails
    // instead of this helper.
    out = DecodeGzipBase64::decodingJSON(answer.body).value_or(Value());
    return testing::AssertionSuccess();
  }
  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void expectPaid(const std::string& user, bool expected) {
    Value reply;
    ASSERT_TRUE(coded("Pay/getUserSuccess", {{"z", user}}, reply));
    EXPECT_EQ(reply["z"] == "1", expected) << user << ": " << reply.dump();
  }
};

TEST_F(PayDeskTest, AWebOrderIsPaidOnItsCashierPage) {
  Value order;
  // The product name carries markup on purpose, because the cashier page must show it escaped.
  ASSERT_TRUE(coded("H5pay/pay", {{"z", "zfb"}, {"c", "player01"}, {"b", "5.4"}, {"l", "<b>月卡</b>"}}, order));
  ASSERT_EQ(order["z"], "1");
  ASSERT_TRUE(order["c"].is_string()) << order.dump();
  const std::string page = order["c"].get<std::string>();
  // rfind from position 0 can only match at the start, so this is a prefix check on the page
  // address.
  ASSERT_EQ(page.rfind(server.channelHost() + CashierDesk::kCashierPath + "?order=", 0), 0u) << page;
  // Placing the order alone does not mark the user paid.
  ASSERT_NO_FATAL_FAILURE(expectPaid("player01", false));

  net::Result shown;
  ASSERT_TRUE(fetch("GET", page, "", shown));
  EXPECT_EQ(shown.response.status, 200);
  EXPECT_NE(shown.body.find("5.4"), std::string::npos);
  EXPECT_NE(shown.body.find("&lt;b&gt;月卡&lt;/b&gt;"), std::string::npos) << "the product is text, not markup";
  // The order id is everything after "order=", whose six characters the offset skips.
  const std::string id = page.substr(page.find("order=") + 6);
  net::Result paying;
  // Paying is a form POST of the id to the pay path, as the cashier page's form would submit it.
  ASSERT_TRUE(fetch("POST", server.channelHost() + CashierDesk::kCashierPayPath, "order=" + id, paying));
  EXPECT_EQ(paying.response.status, 200);
  ASSERT_NO_FATAL_FAILURE(expectPaid("player01", true));
  // Payment is per user: player02 placed no order and stays unpaid.
  ASSERT_NO_FATAL_FAILURE(expectPaid("player02", false));

  // The official WeChat page hands its address in "data"; a new order is unpaid again.
  Value wx;
  // This endpoint answers with a numeric code and puts the address in data, unlike H5pay/pay's
  // string "z" and "c".
  ASSERT_TRUE(coded("wxh5/h5pay", {{"z", "wx"}, {"c", "player01"}, {"b", "5.4"}}, wx));
  EXPECT_EQ(wx["code"], 1);
  ASSERT_TRUE(wx["data"].is_string()) << wx.dump();
  EXPECT_NE(wx["data"].get<std::string>().find("order="), std::string::npos);
  // The new order becomes player01's last one, and it is unpaid even though the earlier order was
  // paid.
  ASSERT_NO_FATAL_FAILURE(expectPaid("player01", false));
  net::Result unknown;
  // An unknown id gets 404 both when the page is shown and when it is paid.
  ASSERT_TRUE(fetch("GET", server.channelHost() + CashierDesk::kCashierPath + "?order=nope", "", unknown));
  EXPECT_EQ(unknown.response.status, 404);
  ASSERT_TRUE(fetch("POST", server.channelHost() + CashierDesk::kCashierPayPath, "order=nope", unknown));
  EXPECT_EQ(unknown.response.status, 404);
}

TEST_F(PayDeskTest, OffersItsPayWaysAndCouponsByAmount) {
  Value ways;
  ASSERT_TRUE(coded("pay/getPayWayios", {{"zz", "player01"}}, ways));
  EXPECT_EQ(ways["code"], "1");
  std::vector<Value> codes;
  for (auto& way : ways["data"]) codes.push_back(way["z"]);
  // With no pay ways set, the desk offers these five codes in this order.
  EXPECT_EQ(codes, (std::vector<Value>{"1", "4", "2", "5", "3"}));
  // setPayWays replaces the list, and a query with no fields still gets the new list.
  server.cashier().setPayWays({"31", "32"});
  ASSERT_TRUE(coded("pay/getPayWayios", Value::object(), ways));
  EXPECT_EQ(ways["data"][1]["z"], "32");

  Value coupons;
  // With mm "10" the first coupon is available and the second is not. "100.00" makes the second
  // available too, and a non-numeric "x" leaves even the first unavailable.
  ASSERT_TRUE(coded("pay/getcoupons", {{"mm", "10"}}, coupons));
  ASSERT_EQ(coupons["data"].size(), 2u);
  EXPECT_EQ(coupons["data"][0]["av"], "1");
  EXPECT_EQ(coupons["data"][0]["gid"], 0);
  EXPECT_EQ(coupons["data"][1]["av"], "0");
  ASSERT_TRUE(coded("pay/getcoupons", {{"mm", "100.00"}}, coupons));
  EXPECT_EQ(coupons["data"][1]["av"], "1");
  ASSERT_TRUE(coded("pay/getcoupons", {{"mm", "x"}}, coupons));
  EXPECT_EQ(coupons["data"][0]["av"], "0");
}

}  // namespace

namespace {

// Adds helpers for the list pages, which post plain form fields, and for the gift claim, which
// posts coded fields through the base post.
class ChannelListsTest : public ChannelApiServerTest {
 protected:
  // A form POST as the list pages send it; waits for the JSON reply (null when the exchange
  // failed), which goes to out, and fails when none comes: ASSERT_TRUE(list(endpoint, fields, reply)).
  testing::AssertionResult list(const std::string& endpoint, const Value& fields, Value& out) {
    net::FormClient client;
    // Shared with the callbacks, which may still come after a failed wait has returned.
    auto reply = std::make_shared<std::optional<Value>>();
    // FormClient::post takes the fields as a Value and hands back parsed JSON. A failed exchange
    // stores a null Value, so waitFor still ends.
    client.post(
        server.channelHost() + ChannelApiServer::kBasePath + endpoint, fields,
        [reply](const Value& json, const net::Response&) { *reply = json; },
        [reply](const std::error_code&, const net::Response*) { *reply = Value(); });
    if (!testsupport::waitFor([&] { return reply->has_value(); }))
      return testing::AssertionFailure() << "no reply to the list " << endpoint << " within 10 s";
    out = **reply;
    return testing::AssertionSuccess();
  }
  // The coded claim, as the gift page sends it; its decoded reply goes to out.
  testing::AssertionResult claim(const std::string& player, const std::string& pack, Value& out) {
    auto coded = DecodeGzipBase64::codingJSON({{"username", player}, {"cardid", pack}});
    if (!coded) return testing::AssertionFailure() << "the claim does not code";
    Answer answer;
    if (auto sent = post("Card/receive", *coded, "text/html", answer); !sent) return sent;
    out = DecodeGzipBase64::decodingJSON(answer.body).value_or(Value());
    return testing::AssertionSuccess();
  }
};

}  // namespace

TEST_F(ChannelListsTest, ListsComeInSeveralPagesWithCountersAsNumbersAndAsTexts) {
  // Each list endpoint pages. Page 1 gives its counters as numbers and page 2 gives the same
  // counters as text, and the test fixes both shapes.
  for (const char* endpoint : {"Server/lists", "Transaction/lists", "Card/lists", "home/getCoupons", "home/getCouponsLog"}) {
    SCOPED_TRACE(endpoint);
    Value first, second;
    ASSERT_TRUE(list(endpoint, {{"gid", "7001"}, {"pagecode", "1"}, {"is_display", "1"}, {"username", "p"}}, first));
    ASSERT_TRUE(first["total_page"].is_number());
    EXPECT_EQ(first["now_page"], 1);
    // At least two pages are needed, so that page 2 exists to be fetched below.
    EXPECT_GE(first["total_page"].get<int>(), 2);
    EXPECT_FALSE(first["lists"].empty());
    ASSERT_TRUE(list(endpoint, {{"gid", "7001"}, {"pagecode", "2"}, {"is_display", "1"}, {"username", "p"}}, second));
    EXPECT_EQ(second["now_page"], "2");
    // Page 2's total is the decimal text of page 1's number, so 3 becomes "3".
    EXPECT_EQ(second["total_page"], std::to_string(first["total_page"].get<int>()));
    // Each page holds different items, not the same page served twice.
    EXPECT_NE(second["lists"], first["lists"]);
  }
  Value servers;
  // is_display "1" leaves out the auto key; is_display "0" adds it as true.
  ASSERT_TRUE(list("Server/lists", {{"is_display", "1"}}, servers));
  EXPECT_FALSE(servers.contains("auto"));
  ASSERT_TRUE(list("Server/lists", {{"is_display", "0"}}, servers));
  EXPECT_EQ(servers["auto"], true);
}

TEST_F(ChannelListsTest, AClaimedGiftCarriesItsCodeInThePlayersNextList) {
  // The player's pack of that id (null when no page lists it) goes to out.
  auto packOf = [&](const std::string& player, const std::string& id, Value& out) -> testing::AssertionResult {
    out = Value();
    // Scans pages 1 and 2. A pack found on neither leaves out null and still succeeds; only a
    // failed list makes the lambda fail.
    for (const auto& page : {"1", "2"}) {
      Value reply;
      if (auto listed = list("Card/lists", {{"username", player}, {"pagecode", page}}, reply); !listed) return listed;
      for (auto& pack : reply["lists"]) {
        if (pack.is_object() && pack.value("ID", Value()) == id) {
          out = pack;
          return testing::AssertionSuccess();
        }
      }
    }
    return testing::AssertionSuccess();
  };
  Value pack, reply;
  ASSERT_TRUE(packOf("p1", "101", pack));
  // Before any claim, the pack is listed with an empty code.
  EXPECT_EQ(pack["code"], "");
  ASSERT_TRUE(claim("p1", "101", reply));
  EXPECT_EQ(reply, (Value{{"a", 1}, {"b", "领取成功"}}));
  // A second claim of the same pack is refused with a 0 and a different message.
  ASSERT_TRUE(claim("p1", "101", reply));
  EXPECT_EQ(reply, (Value{{"a", 0}, {"b", "已领取"}}));
  // Pack 103 is refused with a 0 because none are left.
  ASSERT_TRUE(claim("p1", "103", reply));
  EXPECT_EQ(reply["a"], 0) << "none left";
  ASSERT_TRUE(packOf("p1", "101", pack));
  ASSERT_TRUE(pack["code"].is_string()) << pack.dump();
  // After the claim, the player's next list gives the pack a non-empty code and getstatus "1".
  EXPECT_FALSE(pack["code"].get<std::string>().empty());
  EXPECT_EQ(pack["getstatus"], "1");
  // Claims are per player: p2's copy of pack 101 still has no code.
  ASSERT_TRUE(packOf("p2", "101", pack));
  EXPECT_EQ(pack["code"], "") << "another player's list";
}
