/*
 * Answers the routes of the sandbox channel server. Cashier paths and routes come first, then
 * static pages for GET, gift lists and claims, home and news, the trade list, a table of canned
 * replies keyed by route, and finally ScriptedServer's own default. Each route has a body form
 * that decides how its JSON reply is encoded: key-coded and gzipped, plain gzip, or plain JSON.
 * Coded request bodies are decoded through the reverse chain into fields. Most replies are
 * computed from the request alone; only gift claims and web orders keep state between requests.
 * Images are drawn once with cairo and cached, and HTML pages escape what they echo.
 */
#include "sandbox/ChannelApiServer.h"

#include <cairo.h>

#include <functional>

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

// Built from the server's own address, so links made from it lead back to this server.
std::string ChannelApiServer::channelHost() const { return "http://" + hostAndPort(); }

std::string ChannelApiServer::customerServicePage() const {
  // The query values are fixed; only the host part follows the server.
  return channelHost() + kChatPagePath + "?sysNum=10000000000000001&receiveId=&sourceId=20001";
}

// A route in neither set gets the coded form, so a route not listed here is always answered coded.
ChannelApiServer::BodyForm ChannelApiServer::formOf(const std::string& route) {
  static const std::set<std::string> gzipReplies = {"login/iosxiaohao", "login/iosaddxiaohao"};
  static const std::set<std::string> forms = {
      "Sdkmsg/indexios", "Alipayapp/apppayios", "Alipayappother/apppayios", "Home/number",     "Home/index",
      "News/lists",      "Server/lists",        "Transaction/lists",        "Card/lists",      "home/getCoupons",
      "home/getCouponsLog"};
  // The gzip set is tested first; no route appears in both sets.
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
  // Reached only if formOf returned a value outside the three handled enumerators.
  return Reply::json(body, status);
}

Reply ChannelApiServer::codedReply(const foundation::Value& body, int status) {
  std::string coded;
  // Encoding chain: the JSON text, then Base64, then keyedText, then gzip. fieldsOf undoes the
  // same chain for requests. If keyedText or gzip fails, the body is sent empty with the given
  // status.
  if (auto keyed = DecodeGzipBase64::keyedText(foundation::base64Encode(body.dump()))) {
    coded = bvoRNQGzipUtillity::gzipData(*keyed).value_or(std::string());
  }
  return Reply::text(std::move(coded), kCodedContentType, status);
}

Reply ChannelApiServer::gzipReply(const foundation::Value& body, int status) {
  // Plain gzip of the JSON text, with no Base64 or key step. A compression failure sends an empty
  // body.
  return Reply::text(foundation::gzipCompress(body.dump()).value_or(std::string()), kCodedContentType, status);
}

void ChannelApiServer::scriptJson(const std::string& route, const foundation::Value& body, int status) {
  // The scripted reply is encoded in the route's own body form, the same way a canned reply for
  // that route would be.
  script(route, reply(route, body, status));
}

std::optional<foundation::Value> ChannelApiServer::fieldsOf(const RecordedRequest& request) {
  // Lowercased first, so "Application/X-WWW-Form-Urlencoded; charset=UTF-8" still matches by
  // prefix.
  std::string contentType = foundation::lowercased(request.header("Content-Type"));
  // GET and form posts already arrive as parsed fields. Any other body is taken as coded.
  if (request.method == "GET" || foundation::startsWith(contentType, "application/x-www-form-urlencoded")) {
    return request.fields;
  }
  auto inflated = bvoRNQGzipUtillity::uncompressZippedData(request.body);
  // An empty inflated body counts as undecodable, not as empty fields.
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
  // One entry per recorded request of the route, with nullopt where a body could not be decoded.
  for (const auto& request : requests(route)) fields.push_back(fieldsOf(request));
  return fields;
}

namespace {

using foundation::Value;

std::string field(const Value& fields, const char* key) { return foundation::memberText(fields, key); }

// Whole seconds, rounded by %.0f.
std::string nowSeconds() { return foundation::format("%.0f", foundation::wallClockSeconds()); }

// Seconds of play left today for a minor's account name ("minor" alone, or followed by the
// seconds), nothing for any other name.
std::optional<long long> minorSecondsLeft(const std::string& name) {
  constexpr std::string_view kPrefix = "minor";
  constexpr long long kDefaultSeconds = 60;
  // "minor" gives 60 and "minor300" gives 300. "minor3x", "minor-5" and "player" give nothing.
  if (!foundation::startsWith(name, kPrefix)) return std::nullopt;
  std::string digits = name.substr(kPrefix.size());
  if (digits.empty()) return kDefaultSeconds;
  // Capping at nine digits keeps stoll within range; the digit check that follows keeps it from
  // throwing.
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
  // Either field empty fails with z "0". Any other name and password pair succeeds.
  if (name.empty() || password.empty()) return {{"z", "0"}, {"x", "用户名或密码不能为空"}};
  std::string time = nowSeconds();
  // d hashes the name with the login time carried in e, so it changes from login to login. sid
  // hashes only the name, so it stays the same for an account.
  Value reply = {{"z", "1"},     {"b", name},       {"c", password},
                 {"d", foundation::md5Hex(name + "&" + time)},       {"e", time},
                 {"x", "登录成功"}, {"rz", "0"},       {"ic", "0"},
                 {"sid", foundation::md5Hex("sid&" + name).substr(0, 16)}, {"isck", "1"},
                 {"frz", 0},     {"nrz", "1"},      {"lmit", ""}};
  if (auto seconds = minorSecondsLeft(name)) {
    // An absolute end time in milliseconds. Now at 1000.5 s plus 60 s gives 1060500, sent as the
    // text "1060500".
    const double endMs = (foundation::wallClockSeconds() + static_cast<double>(*seconds)) * 1000.0;
    // A minor's reply differs from an adult's only in frz, nrz and lmit.
    reply["frz"] = 1;
    reply["nrz"] = "2";
    reply["lmit"] = foundation::format("%.0f", std::floor(endMs));
  }
  return reply;
}

// A PNG of size drawn by draw.
std::string drawnPng(int width, int height, const std::function<void(cairo_t*)>& draw) {
  // The context is destroyed before the PNG is written and the surface after. The bytes reach the
  // string through the stream callback's closure.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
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
}

// The floating ball's icon: an orange ball with a white ring, drawn once.
std::string floatIconPng() {
  // Drawn on the first call and kept in a static. Every route that serves this icon sends the same
  // bytes.
  static const std::string png = drawnPng(120, 120, [](cairo_t* cr) {
    constexpr int kSize = 120;
    // Ball radius 58 in a 120 box leaves a 2-pixel margin. Then come a white ring of radius 30 and
    // a white dot of radius 10 at the same centre.
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.55, 0.1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 4.0, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 12.0, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  return png;
}

// The channel's logo over the login form: an orange band with three white rings, drawn once.
std::string logoPng() {
  static const std::string png = drawnPng(240, 60, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1.0, 0.55, 0.1);
    cairo_new_sub_path(cr);
    // Two half-circles of radius 28, centred at x 30 and x 210 and joined by close_path, make a
    // band from x 2 to x 238 with round ends.
    cairo_arc(cr, 30, 30, 28, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, 210, 30, 28, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 6);
    for (double x : {70.0, 120.0, 170.0}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, 30, 14, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
  });
  return png;
}

Value registerReply(const std::string& name, const std::string& password, bool complete) {
  // Fails alike for an empty name, an empty password, or a caller that passes complete as false.
  if (!complete || name.empty() || password.empty()) return {{"z", "0"}, {"d", "请填写完整的注册信息"}};
  return {{"z", "1"}, {"b", name}, {"c", password}, {"d", "注册成功"}};
}

// A sub-account as the list carries it: its signature comes with one leading character that
// the client drops.
Value subAccount(const std::string& nickname, const std::string& username) {
  std::string time = nowSeconds();
  // The hash covers the username and the current second, so the same sub-account carries a
  // different sign in lists fetched in different seconds.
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
  // x "A1", b "6.00" and l "Gem" give out_trade_no=A1&total_amount=6.00&subject=Gem, followed by
  // &sign= and the md5 of that text.
  std::string order = "out_trade_no=" + field(fields, "x") + "&total_amount=" + field(fields, "b") +
                      "&subject=" + field(fields, "l");
  return {{"z", "1"}, {"c", order + "&sign=" + foundation::md5Hex(order)}};
}

// Coins and vouchers settle at once; the order id is made from the request alone.
Value settlementReply(const Value& fields) {
  // Without "f" the payment is refused.
  if (field(fields, "f").empty()) return {{"z", "0"}, {"c", "请先登录"}};
  // The order id b is the first 20 hex characters of md5 over z, y and b, so a repeated request
  // gets the same id.
  return {{"z", "1"},
          {"c", "支付成功"},
          {"b", foundation::md5Hex(field(fields, "z") + "&" + field(fields, "y") + "&" + field(fields, "b")).substr(0, 20)}};
}

// --- the user-centre lists

constexpr std::size_t kRowsPerPage = 4;

// Page "pagecode" (1 when missing or below 1) of rows: the counters alternate between numbers
// and numeric texts, so clients meet both.
Value pageOf(const Value& fields, const std::vector<Value>& rows, std::size_t perPage = kRowsPerPage) {
  const std::int64_t asked = foundation::integerValue(foundation::member(fields, "pagecode"));
  // Page 0, negative pages and a missing value all become page 1. A page past the end yields an
  // empty list.
  const std::size_t page = asked < 1 ? 1 : static_cast<std::size_t>(asked);
  // Rounds up: 7 rows at 4 a page give 2 pages; 0 rows give 0.
  const std::size_t total = (rows.size() + perPage - 1) / perPage;
  Value list = Value::array();
  // Page 2 of 7 rows at 4 a page takes rows 4 to 6, counted from 0.
  for (std::size_t i = (page - 1) * perPage; i < rows.size() && i < page * perPage; ++i) list.push_back(rows[i]);
  Value reply = Value::object();
  // Odd pages carry numbers and even pages texts. Page 1 of 7 rows sends total_page 2; page 2
  // sends "2".
  if (page % 2 == 1) {
    reply["total_page"] = total;
    reply["now_page"] = page;
  } else {
    reply["total_page"] = std::to_string(total);
    reply["now_page"] = std::to_string(page);
  }
  reply["lists"] = std::move(list);
  return reply;
}

Value serverList(const Value& fields) {
  const bool upcoming = field(fields, "is_display") == "1";
  std::vector<Value> rows;
  // is_display "1" asks for the upcoming servers, ten with later days. Otherwise six opened
  // servers with earlier days are listed.
  const int count = upcoming ? 10 : 6;
  for (int i = 1; i <= count; ++i) {
    std::string name = foundation::format("%s%d服", upcoming ? "星河" : "晨曦", i);
    // Now and then a name long enough to wrap.
    if (i % 4 == 2) name += "·跨服争霸纪念服务器（双线）";
    // Upcoming row 3 gets day "12-17" and opened row 3 gets "12-11". The hour is 8 plus the row,
    // so "11:00" for row 3.
    rows.push_back(Value{{"servername", name},
                         {"day", foundation::format("12-%02d", upcoming ? 14 + i : 14 - i)},
                         {"hour", foundation::format("%02d:00", 8 + i)}});
  }
  Value reply = pageOf(fields, rows);
  // The opened servers of this game open by themselves.
  if (!upcoming) reply["auto"] = true;
  return reply;
}

// pictureHost: where the listings' pictures are ("http://127.0.0.1:<port>").
Value tradeList(const Value& fields, const std::string& pictureHost) {
  std::vector<Value> rows;
  for (int i = 1; i <= 7; ++i) {
    // pic1 is empty for rows 3 and 6 and points at the trade picture otherwise.
    rows.push_back(Value{{"tradeId", std::to_string(9000 + i)},
                         {"prices", foundation::format("%d.00", 30 * i)},
                         {"server", foundation::format("星河%d服", i)},
                         {"time", foundation::format("2026-12-%02d 10:%02d", i, 5 * i)},
                         {"devicetype", i % 3},  // a number here, texts below
                         {"gamename", "Orvanta"},
                         {"title", foundation::format("%d级满星账号，装备齐全", 40 + i)},
                         {"pic1", i % 3 == 0 ? "" : pictureHost + ChannelApiServer::kTradePicturePath}});
    // Rows 1 to 3 keep devicetype as a number and rows 4 to 7 carry it as text; row 5 gives "2".
    if (i > 3) rows.back()["devicetype"] = std::to_string(i % 3);
  }
  return pageOf(fields, rows);
}

// --- the assistant panel

constexpr int kNewsCount = 23;

// The game's news, newest first, "num" a page (10 when missing, at most 50): every third an
// activity, every fourth without a picture.
Value newsList(const Value& fields, const std::string& host) {
  const std::int64_t asked = foundation::integerValue(foundation::member(fields, "num"));
  // A num of 0 or a missing num gives 10, 80 is capped at 50, and 7 stays 7. pagecode then picks
  // the page as in pageOf.
  const std::size_t perPage = asked < 1 ? 10 : static_cast<std::size_t>(std::min<std::int64_t>(asked, 50));
  std::vector<Value> rows;
  for (int i = 1; i <= kNewsCount; ++i) {
    const bool activity = i % 3 == 1;
    // Row i is an activity when i % 3 is 1, a notice when it is 2, and a guide when it is 0.
    // Activities are numbered from the newest, so row 1 is issue 8 and row 22 is issue 1. Days run
    // down from the 27th for row 1 to the 5th for row 23.
    rows.push_back(Value{{"tag", activity ? "活动" : (i % 3 == 2 ? "公告" : "攻略")},
                         {"post_title", activity ? foundation::format("第%d期限时活动：登录领钻石", (kNewsCount - i) / 3 + 1)
                                                 : foundation::format("版本更新公告（第%d号）", kNewsCount - i + 1)},
                         {"url", host + ChannelApiServer::kNewsPagePath + "?id=" + std::to_string(i)},
                         {"time", foundation::format("2026-12-%02d", 28 - i)},
                         {"pic", i % 4 == 0 ? "" : host + ChannelApiServer::kNewsPicturePath}});
  }
  return pageOf(fields, rows, perPage);
}

// The player's page: name, balances, the current activity and the rebate rules.
Value homeIndex(const Value& fields, const std::string& host) {
  // An empty username shows the guest name. The balances are fixed texts.
  std::string name = field(fields, "username");
  return {{"a", 1},
          {"c",
           {{"uinfo", {{"nicename", name.empty() ? "游客" : name}, {"avatar", host + ChannelApiServer::kAvatarPath},
                       {"money", "128"}, {"djq", "35"}}},
            {"post", {{"t_desc", "双旦狂欢：12月20日至1月3日，每日登录领取限定头像框与钻石礼包"},
                      {"url", host + ChannelApiServer::kNewsPagePath + "?id=1"}}},
            {"ginfo",
             {{"fanli", "单日累计充值满100元返10%平台币，满500元返15%，满1000元返20%并赠送限定时装；"
                        "返利于次日中午12点前发放至账号，请在活动页面提交区服与角色名。"
                        "同一角色每日仅可申请一次，跨服角色以申请时所在区服为准。"}}}}}};
}

// Counts for the red dots: more messages and gifts than a new player has seen.
Value homeNumber(const Value&) {
  // The types are mixed here too: posts.log is the number 23, while card.total is the text "6".
  return {{"a", "1"}, {"c", {{"posts", {{"log", kNewsCount}}}, {"card", {{"total", "6"}, {"log", 9}}}}}};
}

std::string htmlPage(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
         "content=\"width=device-width\"><title>" + title + "</title><style>body{font-family:sans-serif;"
         "margin:16px;color:#333}a{display:block;margin:12px 0;color:#ff7f00}code{word-break:break-all}"
         "</style></head><body><h3>" + title + "</h3>" + body + "</body></html>";
}

// Escapes the four characters that matter in element text and in double-quoted attributes.
std::string escapeHTML(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

Reply htmlReply(const std::string& title, const std::string& body) {
  return Reply::text(htmlPage(title, body), "text/html; charset=utf-8");
}

struct GiftPack {
  const char* id;
  const char* name;
  const char* excerpt;
  const char* percentage;
  const char* partNum;
  const char* getstatus;  // "1": claimed elsewhere, without a code here
};

// Pack 103 has percentage "0" and is out of stock. Pack 104 has getstatus "1" and is treated as
// already claimed by everyone.
constexpr GiftPack kGiftPacks[] = {
    {"101", "新手礼包", "金币×5000、体力药水×5、初级宝石×3", "35", "120", "0"},
    {"102", "每日签到礼包", "钻石×20", "80", "45", "0"},
    {"103", "限时冲榜礼包", "传说装备自选箱×1，仅限活动期间领取，每个账号限领一次，领取后请尽快使用", "0", "2000", "0"},
    {"104", "老玩家回归礼包", "经验药水×10", "60", "310", "1"},
    {"105", "公会礼包", "公会贡献×300", "100", "0", "0"},
    {"106", "节日礼包", "限定时装×1", "12", "980", "0"},
};

std::string giftCode(const std::string& player, const std::string& pack) {
  // A fixed code per player and pack: "QZ" plus ten hex characters of md5(player&pack), so listing
  // again shows the same code.
  return "QZ" + foundation::md5Hex(player + "&" + pack).substr(0, 10);
}

Value couponList(const Value& fields, bool allRecords) {
  struct Voucher {
    const char* money;
    const char* pay;
    const char* status;
    const char* use;
  };
  static constexpr Voucher usable[] = {{"10", "100", "0", "0"}, {"5", "50", "0", "0"}, {"30", "300", "0", "0"},
                                       {"2", "10", "0", "0"},   {"50", "500", "0", "0"}, {"8", "60", "0", "0"}};
  static constexpr Voucher records[] = {{"10", "100", "1", "0"}, {"5", "50", "0", "1"},   {"30", "300", "0", "2"},
                                        {"2", "10", "1", "1"},   {"20", "200", "0", "0"}, {"6", "30", "0", "1"},
                                        {"15", "150", "0", "2"}, {"3", "20", "1", "0"},   {"9", "90", "0", "1"}};
  std::vector<Value> rows;
  // av_time runs from day i+1 of one month to the same day of the next, so the third voucher gets
  // day 3 to day 3.
  auto add = [&](const Voucher& v, int i) {
    rows.push_back(Value{{"gamename", "Orvanta"},
                         {"coupon_money", v.money},
                         {"pay_money", v.pay},
                         {"av_time", foundation::format("2026-12-%02d至2027-01-%02d", i + 1, i + 1)},
                         {"status", v.status},
                         {"use", v.use}});
  };
  int i = 0;
  // records holds a 9-row history with mixed status and use values. usable holds 6 rows, all with
  // status and use "0".
  if (allRecords) {
    for (const auto& v : records) add(v, i++);
  } else {
    for (const auto& v : usable) add(v, i++);
  }
  return pageOf(fields, rows);
}

}  // namespace

Value ChannelApiServer::giftList(const Value& fields) {
  const std::string player = field(fields, "username");
  std::vector<Value> rows;
  // Held across the whole loop, so a claim cannot land halfway through building the list.
  std::lock_guard lock(claimsMutex_);
  for (const auto& pack : kGiftPacks) {
    // A claim made here sets getstatus to "1" and reveals the code. Unclaimed packs keep their
    // table status and an empty code.
    const bool claimed = claims_.count({player, pack.id}) > 0;
    rows.push_back(Value{{"ID", pack.id},
                         {"name", pack.name},
                         {"excerpt", pack.excerpt},
                         {"getstatus", claimed ? "1" : pack.getstatus},
                         {"code", claimed ? giftCode(player, pack.id) : ""},
                         {"card_num", "5000"},
                         {"remain_num", pack.percentage},
                         {"part_num", pack.partNum},
                         {"percentage", pack.percentage},
                         {"instructions", "进入游戏后点击设置-兑换码，输入礼包码即可领取"}});
  }
  return pageOf(fields, rows);
}

Value ChannelApiServer::claimGift(const Value& fields) {
  const std::string player = field(fields, "username");
  const std::string pack = field(fields, "cardid");
  if (player.empty()) return {{"a", 0}, {"b", "请先登录"}};
  const GiftPack* found = nullptr;
  for (const auto& p : kGiftPacks) {
    // Ids are unique in the table, so at most one pack matches.
    if (pack == p.id) found = &p;
  }
  if (!found) return {{"a", 0}, {"b", "礼包不存在"}};
  std::lock_guard lock(claimsMutex_);
  // Order of refusals: claimed here or claimed elsewhere comes before out of stock. Pack 104
  // therefore answers already claimed and pack 103 answers sold out.
  if (claims_.count({player, pack}) || std::string(found->getstatus) == "1") return {{"a", 0}, {"b", "已领取"}};
  if (std::string(found->percentage) == "0") return {{"a", 0}, {"b", "礼包已抢完"}};
  // Claims are kept per player and pack for as long as the server lives. A second claim of the
  // same pack by the same player is refused.
  claims_.insert({player, pack});
  return {{"a", 1}, {"b", "领取成功"}};
}

const std::map<std::string, ChannelApiServer::CannedReply>& ChannelApiServer::cannedReplies() {
  static const std::map<std::string, CannedReply> replies = {
      {"login/dologin", loginReply},
      {"login/register",
       [](const Value& fields) { return registerReply(field(fields, "z"), field(fields, "b"), true); }},
      {"login/phoneRegister",
       [](const Value& fields) {
         // Phone registration also needs a non-empty "i" besides the name and password.
         return registerReply(field(fields, "z"), field(fields, "b"), !field(fields, "i").empty());
       }},
      {"login/yzm",
       [](const Value& fields) -> Value {
         // Only the phone number "b" is checked; any non-empty number is answered as sent.
         if (field(fields, "b").empty()) return {{"z", "0"}, {"d", "请输入手机号"}};
         return {{"z", "1"}, {"d", "验证码已发送"}};
       }},
      {"login/idcheck",
       [](const Value& fields) -> Value {
         // Both the name "r" and the id "id" must be present. Success always answers the adult
         // values frz 0, nrz "1" and an empty limit.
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
         // The list always holds exactly the account's default sub-account, named after "z" plus
         // "_1".
         return {{"code", "1"}, {"data", Value::array({defaultSubAccount(field(fields, "z"))})}};
       }},
      {"login/iosaddxiaohao",
       [](const Value& fields) -> Value {
         std::string account = field(fields, "z");
         std::string nickname = field(fields, "x");
         if (nickname.empty()) return {{"code", "0"}, {"msg", "请输入小号名称"}};
         // The username is the account plus six hex characters of md5(nickname), so the same
         // nickname always gives the same username. The reply lists the default sub-account and
         // this one only, with no earlier additions.
         Value added = subAccount(nickname, account + "_" + foundation::md5Hex(nickname).substr(0, 6));
         return {{"code", "1"}, {"msg", "添加成功"}, {"data", Value::array({defaultSubAccount(account), added})}};
       }},
      {"login/setTime", [](const Value&) -> Value { return {{"z", "1"}}; }},
      {"Alipayapp/apppayios", walletOrderReply},
      {"Alipayappother/apppayios", walletOrderReply},
      {"Ttbpaynew/ttbnew", settlementReply},
      {"Ttbpaynew/djqpay", settlementReply},
      // The speed tool stays off unless a test scripts "b" = 1.
      {"pay/getjiasu", [](const Value&) -> Value { return {{"z", "1"}, {"b", 0}}; }},
      {"Server/lists", serverList},
      {"Home/number", homeNumber},
      {"home/getCoupons", [](const Value& fields) { return couponList(fields, false); }},
      {"home/getCouponsLog", [](const Value& fields) { return couponList(fields, true); }},
  };
  return replies;
}

std::string ChannelApiServer::routeOf(const RecordedRequest& request) const {
  // A path starting with kBasePath has that prefix cut off to form the route. Any other path is
  // its own route.
  if (foundation::startsWith(request.path, kBasePath)) return request.path.substr(std::string(kBasePath).size());
  return request.path;
}

const std::map<std::string, ChannelApiServer::Page>& ChannelApiServer::pages() {
  // Four image paths share the ball icon; only the logo path serves its own picture.
  static const std::map<std::string, Page> table = {
      {kFloatIconPath, [](const RecordedRequest&) { return Reply::text(floatIconPng(), "image/png"); }},
      {kTradePicturePath, [](const RecordedRequest&) { return Reply::text(floatIconPng(), "image/png"); }},
      {kLogoPath, [](const RecordedRequest&) { return Reply::text(logoPng(), "image/png"); }},
      {kAvatarPath, [](const RecordedRequest&) { return Reply::text(floatIconPng(), "image/png"); }},
      {kNewsPicturePath, [](const RecordedRequest&) { return Reply::text(floatIconPng(), "image/png"); }},
      {kUserPagePath,
       [](const RecordedRequest& request) {
         // Echoes the escaped query. The link requests this same page again with
         // identifySuccess=1.
         return htmlReply("个人中心", "<p>签名参数：</p><p><code>" + escapeHTML(request.query) +
                                          "</code></p><a id=\"identify\" href=\"" + std::string(kUserPagePath) +
                                          "?identifySuccess=1\">完成实名认证</a>");
       }},
      {kNewsPagePath,
       [](const RecordedRequest& request) {
         return htmlReply("消息" + escapeHTML(foundation::memberText(request.fields, "id")),
                          "<p>活动详情请留意游戏内公告。</p>");
       }},
      {kChatPagePath,
       [](const RecordedRequest&) {
         return htmlReply("在线客服", std::string("<p>您好，请问有什么可以帮您？</p><a id=\"copy\" href=\"qeltcopy://copy?") +
                                          kChatCopyText + "\">复制礼包码</a><a id=\"qq\" href=\"mqqapi://card/"
                                          "show_pslcard?uin=800000001\">QQ客服</a>");
       }},
      {kFeedbackPagePath,
       [](const RecordedRequest& request) {
         return htmlReply("问题反馈", "<p><code>" + escapeHTML(request.query) + "</code></p><textarea></textarea>");
       }},
      {kAgreementPagePath, [](const RecordedRequest&) { return htmlReply("用户协议", "<p>欢迎使用本平台服务。</p>"); }},
      {kForgetPasswordPath, [](const RecordedRequest&) { return htmlReply("忘记密码", "<p>请输入绑定的手机号。</p>"); }},
      {kBoxDownloadPath, [](const RecordedRequest&) { return htmlReply("盒子下载", "<p>下载盒子，福利更多。</p>"); }},
  };
  return table;
}

std::optional<Reply> ChannelApiServer::cashierReply(const RecordedRequest& request) {
  // Matched on exact path and method before any route lookup, so a GET of the pay path or a POST
  // of the page path falls through to later checks.
  if (request.path == CashierDesk::kCashierPath && request.method == "GET") return cashier_.cashierPage(request);
  if (request.path == CashierDesk::kCashierPayPath && request.method == "POST") return cashier_.payAtCashier(request);
  const std::string& route = request.route;
  // Fields are decoded only for the routes that read them. An undecodable body becomes an empty
  // object, so every field reads as empty.
  auto fields = [&] { return fieldsOf(request).value_or(Value::object()); };
  // The pay-way list ignores the request's fields entirely.
  if (route == "pay/getPayWayios") return reply(route, cashier_.payWays());
  if (route == "pay/getcoupons") return reply(route, CashierDesk::coupons(fields()));
  if (route == "Pay/getUserSuccess") return reply(route, cashier_.result(fields()));
  if (route == "H5pay/pay") {
    return reply(route, {{"z", "1"}, {"b", "订单已创建"}, {"c", cashier_.openWebOrder(fields(), channelHost())}});
  }
  if (route == "wxh5/h5pay" || route == "Wxh5other/h5pay") {
    return reply(route, {{"code", 1}, {"msg", "ok"}, {"data", cashier_.openWebOrder(fields(), channelHost())}});
  }
  return std::nullopt;
}

Reply ChannelApiServer::cannedReply(const RecordedRequest& request) {
  // Order of precedence: cashier, GET pages, gift routes, home and news, trades, the canned table,
  // then the base server. A route found in two places answers from the first.
  if (auto answer = cashierReply(request)) return *answer;
  if (request.method == "GET") {
    if (auto page = pages().find(request.path); page != pages().end()) return page->second(request);
  }
  // The gift lists and claims answer from what this stand-in remembers.
  if (request.route == "Card/lists") return reply(request.route, giftList(fieldsOf(request).value_or(Value::object())));
  if (request.route == "Card/receive") return reply(request.route, claimGift(fieldsOf(request).value_or(Value::object())));
  if (request.route == "Home/index" || request.route == "News/lists") {
    // Links in these lists use the Host header the client sent, so they point at the address the
    // request actually reached.
    const std::string host = "http://" + request.header("Host");
    const Value fields = fieldsOf(request).value_or(Value::object());
    return reply(request.route, request.route == "Home/index" ? homeIndex(fields, host) : newsList(fields, host));
  }
  if (request.route == "Transaction/lists")
    return reply(request.route, tradeList(fieldsOf(request).value_or(Value::object()), "http://" + request.header("Host")));
  const auto& replies = cannedReplies();
  auto found = replies.find(request.route);
  // A route without a canned reply falls back to ScriptedServer's default answer.
  if (found == replies.end()) return ScriptedServer::cannedReply(request);
  // Canned replies always answer with status 200, encoded in the route's body form.
  return reply(request.route, found->second(fieldsOf(request).value_or(foundation::Value::object())), 200);
}

}  // namespace sandbox
