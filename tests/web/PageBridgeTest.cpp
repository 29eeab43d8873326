/*
 * Checks PageBridge::readCall against message bodies laid out as a JSON array of token, name, text
 * or null, and origin. The bridge's own token is read out of its export script and put in place of
 * each case's "TOKEN" placeholder. Each body must then either yield the expected name, text and
 * origin, or be rejected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "web/PageBridge.h"

namespace {

// The token the bridge's export script carries: its last quoted text.
std::string tokenOf(const web::PageBridge& bridge) {
  // The token is taken as the text between the script's last two double quotes; the 32-character
  // assertion below catches a script whose last quoted text is something else.
  const std::string script = bridge.exportScript("SJsToClient");
  const auto end = script.rfind('"');
  const auto start = script.rfind('"', end - 1);
  return script.substr(start + 1, end - start - 1);
}

// A case whose call is std::nullopt is a body the reader must reject.
struct Case {
  std::string body;  // "TOKEN" stands for the bridge's token
  std::optional<web::PageBridge::Call> call;
};

// Messages as the export script writes them, and others a page might post by hand: each read as
// a JSON array [token, name, text or null, origin] would read it.
TEST(PageBridge, ReadsACallAsItsJsonArraySays) {
  using Call = web::PageBridge::Call;
  const std::string origin = "http://127.0.0.1:9";
  const std::vector<Case> cases = {
      {R"(["TOKEN","SJsToClient","hello","http://127.0.0.1:9"])", Call{"SJsToClient", "hello", origin}},
      {R"(["TOKEN","SJsToClient",null,"http://127.0.0.1:9"])", Call{"SJsToClient", std::nullopt, origin}},
      {R"(["TOKEN","SJsToClient","","null"])", Call{"SJsToClient", "", "null"}},
      {R"(["TOKEN","SJsToClient","q\" b\\ s\/ \b\f\n\r\t","http://127.0.0.1:9"])",
       Call{"SJsToClient", "q\" b\\ s/ \b\f\n\r\t", origin}},
      {R"(["TOKEN","SJsToClient","\u0000x\u00e9\ud83d\ude00","http://127.0.0.1:9"])",
       Call{"SJsToClient", std::string("\0x\xC3\xA9\xF0\x9F\x98\x80", 8), origin}},
      {"[\"TOKEN\",\"SJsToClient\",\"中文 😀 \xE2\x80\xA8\",\"http://127.0.0.1:9\"]",
       Call{"SJsToClient", "中文 😀 \xE2\x80\xA8", origin}},
      {R"( [ "TOKEN" , "SJsToClient" , "spaced" , "http://127.0.0.1:9" ] )", Call{"SJsToClient", "spaced", origin}},
      {R"(["TOKEN","SJsToClient","\ud800","http://127.0.0.1:9"])", std::nullopt},
      {"[\"TOKEN\",\"SJsToClient\",\"\xFF\",\"http://127.0.0.1:9\"]", std::nullopt},
      {"[\"TOKEN\",\"SJsToClient\",\"\xC0\xAF\",\"http://127.0.0.1:9\"]", std::nullopt},
      {"[\"TOKEN\",\"SJsToClient\",\"\xED\xA0\x80\",\"http://127.0.0.1:9\"]", std::nullopt},
      {"[\"TOKEN\",\"SJsToClient\",\"\xE4\xB8\",\"http://127.0.0.1:9\"]", std::nullopt},
      {"[\"TOKEN\",\"SJsToClient\",\"a\x01\",\"http://127.0.0.1:9\"]", std::nullopt},
      {R"(["guess","SJsToClient","hello","http://127.0.0.1:9"])", std::nullopt},
      {R"(["TOKENx","SJsToClient","hello","http://127.0.0.1:9"])", std::nullopt},
      {R"(["TOKEN","SJsToClient","hello"])", std::nullopt},
      {R"(["TOKEN","SJsToClient","hello","http://127.0.0.1:9","more"])", std::nullopt},
      {R"(["TOKEN","SJsToClient",5,"http://127.0.0.1:9"])", std::nullopt},
      {R"(["TOKEN","SJsToClient","hello","http://127.0.0.1:9"]x)", std::nullopt},
      {R"(["TOKEN","SJsToClient","hello,"http://127.0.0.1:9"])", std::nullopt},
      {R"({"token":"TOKEN"})", std::nullopt},
  };
  web::PageBridge bridge;
  const std::string token = tokenOf(bridge);
  ASSERT_EQ(token.size(), 32u);
  for (const Case& c : cases) {
    std::string body = c.body;
    // Only the first "TOKEN" is replaced, so "TOKENx" becomes the real token followed by x and has
    // to fail. "guess" has no placeholder and stays a wrong token.
    if (auto at = body.find("TOKEN"); at != std::string::npos) body.replace(at, 5, token);
    SCOPED_TRACE(body);
    auto call = bridge.readCall(body);
    // A mismatch in acceptance stops the loop at once, and the scoped trace names the body that
    // caused it.
    ASSERT_EQ(call.has_value(), c.call.has_value());
    if (!call) continue;
    EXPECT_EQ(call->name, c.call->name);
    EXPECT_EQ(call->text, c.call->text);
    EXPECT_EQ(call->origin, c.call->origin);
  }
}

}  // namespace
