/*
 * Serves the pay-desk routes of the sandbox channel server from in-memory state guarded by one
 * mutex. openWebOrder stores an order with id "h5-<n>" holding its user, product and amount, and
 * makes it that user's last order. The cashier page shows that order, and its form post marks it
 * paid. result then reports paid for the user. The pay-way and coupon replies are built fresh on
 * every call; the coupons depend only on the request's amount.
 */
#include "sandbox/CashierDesk.h"

#include "foundation/Decimal.h"
#include "foundation/ValueText.h"

namespace sandbox {

namespace {

using foundation::Value;

std::string field(const Value& fields, const char* key) { return foundation::memberText(fields, key); }

std::string wayName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"1", "平台币"}, {"2", "支付宝"}, {"3", "微信"}, {"4", "代金券"},
      {"5", "支付宝APP"}, {"6", "官方微信"}, {"31", "支付宝APP"}, {"32", "官方微信"}};
  auto found = names.find(code);
  // A code with no entry is listed with the code itself as its name.
  return found == names.end() ? code : found->second;
}

// Texts from a request go into the page as text, never as markup.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
         "</title><meta name=\"viewport\" content=\"width=device-width\"></head>"
         "<body style=\"font-family:sans-serif;text-align:center;padding-top:40px\">" +
         body + "</body></html>";
}

}  // namespace

void CashierDesk::setPayWays(std::vector<std::string> codes) {
  std::lock_guard lock(mutex_);
  payWays_ = std::move(codes);
}

Value CashierDesk::payWays() const {
  Value data = Value::array();
  {
    std::lock_guard lock(mutex_);
    // Each configured code becomes {"z": code, "d": name}, in the configured order. A repeated
    // code is listed twice.
    for (const std::string& code : payWays_) data.push_back({{"z", code}, {"d", wayName(code)}});
  }
  // The balances and the discount are fixed texts, whatever ways are set.
  return {{"code", "1"}, {"msg", "ok"}, {"data", data}, {"ttb", "100"}, {"djq", "50.00"}, {"discount", "0.9"}};
}

Value CashierDesk::coupons(const Value& fields) {
  // If "mm" parses to NaN, both coupons come out unusable.
  const foundation::Decimal amount = foundation::Decimal::parse(field(fields, "mm"));
  auto usableFrom = [&](const char* least) {
    // Usable when the amount minus the least amount is not negative. An mm of 6 gives "1" for the
    // general coupon and "0" for the 100 one; an mm of 100 gives "1" for both.
    return !amount.isNaN() && !(amount - foundation::Decimal::parse(least)).isNegative() ? "1" : "0";
  };
  Value general{{"gamename", "Orvanta"},  {"cid", 101},          {"coupon_name", "新人通用券"},
                {"pay_money", 6},         {"coupon_money", 2},   {"av_time", "2027-12-31"},
                {"av", usableFrom("6")},  {"gid", 0}};
  Value bound{{"gamename", "Orvanta"},   {"cid", 102},          {"coupon_name", "Orvanta专属券"},
              {"pay_money", 100},        {"coupon_money", 20},  {"av_time", "2027-12-31"},
              {"av", usableFrom("100")}, {"gid", 7001}};
  return {{"code", 1}, {"msg", "ok"}, {"data", Value::array({general, bound})}};
}

std::string CashierDesk::openWebOrder(const Value& fields, const std::string& host) {
  std::lock_guard lock(mutex_);
  // The counter only grows, giving h5-1, h5-2 and so on, so no id is reused while the desk lives.
  std::string id = "h5-" + std::to_string(nextOrder_++);
  const std::string user = field(fields, "c");
  orders_[id] = Order{user, field(fields, "l"), field(fields, "b"), false};
  // A newer order replaces the older one as the user's last. The older order stays in orders_ and
  // can still be paid on its page, but it no longer affects result.
  lastOrders_[user] = id;
  return host + kCashierPath + "?order=" + id;
}

Value CashierDesk::result(const Value& fields) const {
  std::lock_guard lock(mutex_);
  auto last = lastOrders_.find(field(fields, "z"));
  // at() cannot miss here. Every id in lastOrders_ was first stored in orders_ under the same
  // lock, and orders are never removed.
  bool paid = last != lastOrders_.end() && orders_.at(last->second).paid;
  return {{"z", paid ? "1" : "0"}, {"b", paid ? "支付成功" : "未支付"}};
}

Reply CashierDesk::cashierPage(const RecordedRequest& request) const {
  // Read before locking, since the request is not shared state.
  const std::string id = request.field("order");
  std::lock_guard lock(mutex_);
  auto order = orders_.find(id);
  if (order == orders_.end()) return Reply::text(page("收银台", "<p>订单不存在</p>"), "text/html", 404);
  // The product, amount and id are all escaped before entering the HTML, so a request value can
  // only show as text.
  return Reply::text(page("收银台", "<h2>" + escaped(order->second.product) + "</h2><p>应付 " +
                                        escaped(order->second.amount) + " 元</p><form method=\"post\" action=\"" +
                                        kCashierPayPath + "\"><input type=\"hidden\" name=\"order\" value=\"" +
                                        escaped(id) + "\"><button type=\"submit\">确认支付</button></form>"),
                     "text/html");
}

Reply CashierDesk::payAtCashier(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  auto order = orders_.find(request.field("order"));
  if (order == orders_.end()) return Reply::text(page("收银台", "<p>订单不存在</p>"), "text/html", 404);
  // Paying an already paid order just leaves the flag true.
  order->second.paid = true;
  return Reply::text(page("收银台", "<p>支付成功，请返回游戏</p>"), "text/html");
}

}  // namespace sandbox
