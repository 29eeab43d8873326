#pragma once
// The channel stand-in's pay desk: the pay ways it offers, the coupons of an amount, and the
// web payments. A web payment ("H5pay/pay", "wxh5/h5pay", "Wxh5other/h5pay") becomes the user's
// last web order and is paid on a small cashier page the stand-in serves; the result query
// ("Pay/getUserSuccess") answers paid for a user once the last order's page has been
// submitted. Safe from the server's threads.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "sandbox/ScriptedServer.h"

namespace sandbox {

class CashierDesk {
 public:
  // The cashier page of an order ("?order=<id>") and the address its form posts to.
  static constexpr const char* kCashierPath = "/cashier";
  static constexpr const char* kCashierPayPath = "/cashier/pay";

  // The server codes of the offered pay ways, in the order the list gives them; the default
  // offers coins first and every kind of way.
  void setPayWays(std::vector<std::string> codes);
  // "pay/getPayWayios": the offered ways with the player's balances and the game's discount.
  foundation::Value payWays() const;
  // "pay/getcoupons": a general coupon and a coupon bound to the game; each is usable when the
  // order's amount ("mm") reaches its least amount.
  static foundation::Value coupons(const foundation::Value& fields);

  // Records a web order of the request's user ("c") as that user's last one and answers its
  // cashier page's address on host ("http://127.0.0.1:<port>").
  std::string openWebOrder(const foundation::Value& fields, const std::string& host);
  // "Pay/getUserSuccess": {"z":"1"} when the user's ("z") last web order was paid, else "0".
  foundation::Value result(const foundation::Value& fields) const;

  // GET of the cashier page: the order's product and amount with a pay button; unknown
  // orders answer 404.
  Reply cashierPage(const RecordedRequest& request) const;
  // POST of the page's form: the order is paid.
  Reply payAtCashier(const RecordedRequest& request);

 private:
  struct Order {
    std::string user;
    std::string product;
    std::string amount;
    bool paid = false;
  };

  mutable std::mutex mutex_;
  std::vector<std::string> payWays_ = {"1", "4", "2", "5", "3"};
  std::map<std::string, Order> orders_;            // by order id
  std::map<std::string, std::string> lastOrders_;  // user -> order id
  unsigned long nextOrder_ = 1;
};

}  // namespace sandbox
