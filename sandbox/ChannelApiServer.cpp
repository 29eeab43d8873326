#include "sandbox/ChannelApiServer.h"

#include <set>

#include "channel-sdk/core/DecodeGzipBase64.h"
#include "foundation/Coding.h"
#include "foundation/Text.h"

namespace sandbox {

namespace {

// The content type the channel server gives its coded and gzip replies.
constexpr const char* kCodedContentType = "text/html";

}  // namespace

std::string ChannelApiServer::channelHost() const { return "http://" + hostAndPort(); }

ChannelApiServer::BodyForm ChannelApiServer::formOf(const std::string& route) {
  static const std::set<std::string> gzipReplies = {"login/iosxiaohao", "login/iosaddxiaohao"};
  static const std::set<std::string> forms = {
      "Sdkmsg/indexios", "Alipayapp/apppayios", "Alipayappother/apppayios", "Home/number",     "Home/index",
      "News/lists",      "Server/lists",        "Transaction/lists",        "Card/lists",      "home/getCoupons",
      "home/getCouponsLog"};
  if (gzipReplies.count(route)) return BodyForm::GzipReply;
  if (forms.count(route)) return BodyForm::Form;
  return BodyForm::Coded;
}

Reply ChannelApiServer::reply(const std::string& route, const foundation::Value& body, int status) {
  switch (formOf(route)) {
    case BodyForm::Coded: return codedReply(body, status);
    case BodyForm::GzipReply: return gzipReply(body, status);
    case BodyForm::Form: return Reply::json(body, status);
  }
  return Reply::json(body, status);
}

Reply ChannelApiServer::codedReply(const foundation::Value& body, int status) {
  std::string coded;
  if (auto keyed = DecodeGzipBase64::keyedText(foundation::base64Encode(body.dump()))) {
    coded = bvoRNQGzipUtillity::gzipData(*keyed).value_or(std::string());
  }
  return Reply::text(std::move(coded), kCodedContentType, status);
}

Reply ChannelApiServer::gzipReply(const foundation::Value& body, int status) {
  return Reply::text(foundation::gzipCompress(body.dump()).value_or(std::string()), kCodedContentType, status);
}

void ChannelApiServer::scriptJson(const std::string& route, const foundation::Value& body, int status) {
  script(route, reply(route, body, status));
}

std::optional<foundation::Value> ChannelApiServer::fieldsOf(const RecordedRequest& request) {
  std::string contentType = foundation::lowercased(request.header("Content-Type"));
  if (request.method == "GET" || foundation::startsWith(contentType, "application/x-www-form-urlencoded")) {
    return request.fields;
  }
  auto inflated = bvoRNQGzipUtillity::uncompressZippedData(request.body);
  if (!inflated || inflated->empty()) return std::nullopt;
  auto base64 = DecodeGzipBase64::unkeyedText(*inflated);
  if (!base64) return std::nullopt;
  // Requests break their Base64 into lines; the server reads past them.
  auto json = foundation::base64DecodeLenient(*base64);
  if (!json) return std::nullopt;
  return DecodeGzipBase64::parseJSON(*json);
}

std::vector<std::optional<foundation::Value>> ChannelApiServer::receivedFields(const std::string& route) const {
  std::vector<std::optional<foundation::Value>> fields;
  for (const auto& request : requests(route)) fields.push_back(fieldsOf(request));
  return fields;
}

const std::map<std::string, ChannelApiServer::CannedReply>& ChannelApiServer::cannedReplies() {
  // Endpoints answer here once a flow needs the stand-in to play along without scripting, one
  // entry per endpoint: {"login/dologin", [](const foundation::Value& fields) { ... }}.
  static const std::map<std::string, CannedReply> replies;
  return replies;
}

std::string ChannelApiServer::routeOf(const RecordedRequest& request) const {
  if (foundation::startsWith(request.path, kBasePath)) return request.path.substr(std::string(kBasePath).size());
  return request.path;
}

Reply ChannelApiServer::cannedReply(const RecordedRequest& request) {
  const auto& replies = cannedReplies();
  auto found = replies.find(request.route);
  if (found == replies.end()) return ScriptedServer::cannedReply(request);
  return reply(request.route, found->second(fieldsOf(request).value_or(foundation::Value::object())), 200);
}

}  // namespace sandbox
