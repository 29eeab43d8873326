#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "foundation/Coding.h"
#include "net/FormClient.h"
#include "sandbox/ChannelApiServer.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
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

}  // namespace
