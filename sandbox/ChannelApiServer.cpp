#include "sandbox/ChannelApiServer.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <set>

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "foundation/Clock.h"
#include "foundation/Coding.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/ValueText.h"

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

namespace {

using foundation::Value;

std::string field(const Value& fields, const char* key) { return foundation::memberText(fields, key); }

std::string nowSeconds() { return foundation::format("%.0f", foundation::wallClockSeconds()); }

// Seconds of play left today for a minor's account name ("minor" alone, or followed by the
// seconds), nothing for any other name.
std::optional<long long> minorSecondsLeft(const std::string& name) {
  constexpr std::string_view kPrefix = "minor";
  constexpr long long kDefaultSeconds = 60;
  if (!foundation::startsWith(name, kPrefix)) return std::nullopt;
  std::string digits = name.substr(kPrefix.size());
  if (digits.empty()) return kDefaultSeconds;
  if (digits.size() > 9) return std::nullopt;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::stoll(digits);
}

// The stand-in keeps no accounts: any name with a password logs in, and what it answers is
// made from the request alone, so the same request always meets the same account. A minor's
// account must follow the minors' rules, has passed the real-name check, and may play until
// its seconds from now have passed.
Value loginReply(const Value& fields) {
  std::string name = field(fields, "z");
  std::string password = field(fields, "b");
  if (name.empty() || password.empty()) return {{"z", "0"}, {"x", "用户名或密码不能为空"}};
  std::string time = nowSeconds();
  Value reply = {{"z", "1"},     {"b", name},       {"c", password},
                 {"d", foundation::md5Hex(name + "&" + time)},       {"e", time},
                 {"x", "登录成功"}, {"rz", "0"},       {"ic", "0"},
                 {"sid", foundation::md5Hex("sid&" + name).substr(0, 16)}, {"isck", "1"},
                 {"frz", 0},     {"nrz", "1"},      {"lmit", ""}};
  if (auto seconds = minorSecondsLeft(name)) {
    const double endMs = (foundation::wallClockSeconds() + static_cast<double>(*seconds)) * 1000.0;
    reply["frz"] = 1;
    reply["nrz"] = "2";
    reply["lmit"] = foundation::format("%.0f", std::floor(endMs));
  }
  return reply;
}

// The floating ball's icon: an orange ball with a white ring, drawn once.
std::string floatIconPng() {
  static const std::string png = [] {
    constexpr int kSize = 120;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.55, 0.1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 4.0, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 12.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
  }();
  return png;
}

Value registerReply(const std::string& name, const std::string& password, bool complete) {
  if (!complete || name.empty() || password.empty()) return {{"z", "0"}, {"d", "请填写完整的注册信息"}};
  return {{"z", "1"}, {"b", name}, {"c", password}, {"d", "注册成功"}};
}

// A sub-account as the list carries it: its signature comes with one leading character that
// the client drops.
Value subAccount(const std::string& nickname, const std::string& username) {
  std::string time = nowSeconds();
  return {{"nickname", nickname},
          {"username", username},
          {"sign", "s" + foundation::md5Hex(username + "&" + time)},
          {"login_time", time}};
}

// Every account has one sub-account of its own name.
Value defaultSubAccount(const std::string& account) { return subAccount("小号1", account + "_1"); }

// The wallet order the stand-in signs for an Alipay app order: the order's own fields, then a
// signature over them, so a test can tell which order reached the wallet.
Value walletOrderReply(const Value& fields) {
  std::string order = "out_trade_no=" + field(fields, "x") + "&total_amount=" + field(fields, "b") +
                      "&subject=" + field(fields, "l");
  return {{"z", "1"}, {"c", order + "&sign=" + foundation::md5Hex(order)}};
}

// Coins and vouchers settle at once; the order id is made from the request alone.
Value settlementReply(const Value& fields) {
  if (field(fields, "f").empty()) return {{"z", "0"}, {"c", "请先登录"}};
  return {{"z", "1"},
          {"c", "支付成功"},
          {"b", foundation::md5Hex(field(fields, "z") + "&" + field(fields, "y") + "&" + field(fields, "b")).substr(0, 20)}};
}

}  // namespace

const std::map<std::string, ChannelApiServer::CannedReply>& ChannelApiServer::cannedReplies() {
  static const std::map<std::string, CannedReply> replies = {
      {"login/dologin", loginReply},
      {"login/register",
       [](const Value& fields) { return registerReply(field(fields, "z"), field(fields, "b"), true); }},
      {"login/phoneRegister",
       [](const Value& fields) {
         return registerReply(field(fields, "z"), field(fields, "b"), !field(fields, "i").empty());
       }},
      {"login/yzm",
       [](const Value& fields) -> Value {
         if (field(fields, "b").empty()) return {{"z", "0"}, {"d", "请输入手机号"}};
         return {{"z", "1"}, {"d", "验证码已发送"}};
       }},
      {"login/idcheck",
       [](const Value& fields) -> Value {
         if (field(fields, "r").empty() || field(fields, "id").empty())
           return {{"z", "0"}, {"b", "请填写真实姓名和身份证号"}};
         return {{"z", "1"}, {"b", "认证成功"}, {"frz", 0}, {"nrz", "1"}, {"lmit", ""}};
       }},
      {"Sdkmsg/indexios",
       [](const Value&) -> Value {
         return {{"code", "1"},
                 {"msg", "ok"},
                 {"data", {{"id", "1"}, {"content", "欢迎来到 Orvanta！"}, {"status", 0}}}};
       }},
      {"login/logout", [](const Value&) -> Value { return {{"z", "1"}, {"b", "退出成功"}}; }},
      {"User/setRole", [](const Value&) -> Value { return {{"code", "1"}, {"msg", "ok"}}; }},
      {"login/iosxiaohao",
       [](const Value& fields) -> Value {
         return {{"code", "1"}, {"data", Value::array({defaultSubAccount(field(fields, "z"))})}};
       }},
      {"login/iosaddxiaohao",
       [](const Value& fields) -> Value {
         std::string account = field(fields, "z");
         std::string nickname = field(fields, "x");
         if (nickname.empty()) return {{"code", "0"}, {"msg", "请输入小号名称"}};
         Value added = subAccount(nickname, account + "_" + foundation::md5Hex(nickname).substr(0, 6));
         return {{"code", "1"}, {"msg", "添加成功"}, {"data", Value::array({defaultSubAccount(account), added})}};
       }},
      {"login/setTime", [](const Value&) -> Value { return {{"z", "1"}}; }},
      {"Alipayapp/apppayios", walletOrderReply},
      {"Alipayappother/apppayios", walletOrderReply},
      {"Ttbpaynew/ttbnew", settlementReply},
      {"Ttbpaynew/djqpay", settlementReply},
  };
  return replies;
}

std::string ChannelApiServer::routeOf(const RecordedRequest& request) const {
  if (foundation::startsWith(request.path, kBasePath)) return request.path.substr(std::string(kBasePath).size());
  return request.path;
}

const std::map<std::string, ChannelApiServer::Page>& ChannelApiServer::pages() {
  static const std::map<std::string, Page> table = {
      {kFloatIconPath, [](const RecordedRequest&) { return Reply::text(floatIconPng(), "image/png"); }},
  };
  return table;
}

Reply ChannelApiServer::cannedReply(const RecordedRequest& request) {
  if (request.method == "GET") {
    if (auto page = pages().find(request.path); page != pages().end()) return page->second(request);
  }
  const auto& replies = cannedReplies();
  auto found = replies.find(request.route);
  if (found == replies.end()) return ScriptedServer::cannedReply(request);
  return reply(request.route, found->second(fieldsOf(request).value_or(foundation::Value::object())), 200);
}

}  // namespace sandbox
