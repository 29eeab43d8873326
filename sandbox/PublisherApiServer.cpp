/*
 * Answers the publisher API's requests. routeOf takes the middle segment of a
 * "/<shortName>/<path>/<platformKey>" path as the route. cannedReply hands login and order to
 * their own builders, acknowledges idcardadd and every statistics label with a bare "ok", and
 * gives anything else a 404. Every answer is wrapped by envelope. Order numbers come from one
 * counter shared by the server threads under counterMutex_.
 */
#include "sandbox/PublisherApiServer.h"

#include <algorithm>

#include "foundation/Coding.h"
#include "foundation/Format.h"

namespace sandbox {

// For "/g/login/k": rest is "g/login/k", first is 1 and last is 7, giving {"g", "login", "k"}.
// "/g/k" has a single slash, so first equals last and the result is nullopt. Extra slashes stay in
// path: "/g/a/b/k" gives "a/b". An empty platformKey, as in "/g/login/", is accepted.
std::optional<PublisherApiServer::ApiPath> PublisherApiServer::splitPath(const std::string& urlPath) {
  if (urlPath.size() < 2 || urlPath.front() != '/') return std::nullopt;
  std::string rest = urlPath.substr(1);
  std::size_t first = rest.find('/');
  std::size_t last = rest.rfind('/');
  if (first == std::string::npos || last == first) return std::nullopt;
  ApiPath parts{rest.substr(0, first), rest.substr(first + 1, last - first - 1), rest.substr(last + 1)};
  if (parts.shortName.empty() || parts.path.empty()) return std::nullopt;
  return parts;
}

const std::vector<std::string>& PublisherApiServer::statisticsLabels() {
  static const std::vector<std::string> labels = {"init", "role", "gamelevelchange", "rolenamechange",
                                                  "certification"};
  return labels;
}

foundation::Value PublisherApiServer::envelope(long errnoValue, const std::string& errmsg,
                                               const foundation::Value& data) {
  foundation::Value reply = {{"errno", errnoValue}, {"errmsg", errmsg}};
  // A null data leaves the key out, so the plain "ok" replies carry only errno and errmsg.
  if (!data.is_null()) reply["data"] = data;
  return reply;
}

std::string PublisherApiServer::routeOf(const RecordedRequest& request) const {
  auto parts = splitPath(request.path);
  // A path not of the API's form gets route "", which reaches the 404 branch unless a reply is
  // scripted for "".
  return parts ? parts->path : "";
}

Reply PublisherApiServer::cannedReply(const RecordedRequest& request) {
  const std::string& route = request.route;
  if (route == "login") return loginReply(request);
  if (route == "order") return orderReply(request);
  if (route == "idcardadd") return Reply::json(envelope(0, "ok"));
  const auto& labels = statisticsLabels();
  if (std::find(labels.begin(), labels.end(), route) != labels.end()) return Reply::json(envelope(0, "ok"));
  return Reply::json(envelope(404, "unknown path"), 404);
}

Reply PublisherApiServer::loginReply(const RecordedRequest& request) {
  std::string username = request.field("username");
  // Missing fields are still answered with HTTP 200; the failure is reported only through errno
  // 30001.
  if (username.empty() || request.field("sign").empty()) return Reply::json(envelope(30001, "missing login fields"));
  // The token is the MD5 of username, sign and logintime joined, so the same three fields always
  // give the same token.
  foundation::Value data = {
      {"uid", "u-" + username},
      {"puid", username},
      {"token", foundation::md5Hex(username + request.field("sign") + request.field("logintime"))},
      {"pfid", "1"},
      {"appid", "1"},
      {"custom", foundation::Value::object()},
      {"anti_addiction", 0},
  };
  return Reply::json(envelope(0, "ok", data));
}

Reply PublisherApiServer::orderReply(const RecordedRequest& request) {
  long order;
  {
    // The number is taken under the lock because requests are answered on several server threads.
    // The first order gets 1, written as "SB00000001".
    std::lock_guard lock(counterMutex_);
    order = nextOrder_++;
  }
  foundation::Value data = {
      {"orderno", foundation::format("SB%08ld", order)},
      {"sid", request.field("psid")},
      {"sdk", foundation::Value::object()},
  };
  return Reply::json(envelope(0, "ok", data));
}

}  // namespace sandbox
