#pragma once
// The wallet plug: starts an Alipay app payment with the order text the channel server signed,
// and turns the wallet's result, which comes back to the app by its return URL, into the pay
// centre's result callback. One per process; main thread only.
//
// Each payment ends in exactly one result: a wallet that cannot be reached at all (no app
// takes its URL) ends it like a failed return, at once, since no return will ever come; once a
// payment's result has been reported, further return URLs are stored and logged but report
// nothing, so a second or replayed return cannot change a result the player has seen. The
// callback is kept until the next payment replaces it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/pay/AlipayInfo.h"
#include "foundation/Value.h"

class QZPayPlug {
 public:
  // What a wallet payment that did not go through ended with.
  struct Error {
    std::string domain;
    std::int64_t code = 0;
    // "ErrorInfo": the wallet's "memo" (an empty text when it sent none).
    foundation::Value userInfo;
  };
  using Block =
      std::function<void(unsigned long payWay, const std::string& message, const std::optional<Error>& error)>;

  // The only payWay that starts anything.
  static constexpr unsigned long kAlipayApp = 0;

  // The wallet to use.
  unsigned long payWay() const { return payWay_; }
  void setPayWay(unsigned long payWay) { payWay_ = payWay; }
  // The Alipay app order; its signStr is handed to the wallet.
  const std::shared_ptr<AlipayInfo>& alipayInfo() const { return alipayInfo_; }
  void setAlipayInfo(std::shared_ptr<AlipayInfo> alipayInfo) { alipayInfo_ = std::move(alipayInfo); }
  // The last wallet result.
  const foundation::Value& alipayResultDic() const { return alipayResultDic_; }
  // The result callback; kept after it is called, replaced by the next doPay. A callback set
  // here waits for a result of its own.
  const Block& block() const { return block_; }
  void setBlock(Block block) {
    block_ = std::move(block);
    reported_ = false;
  }

  static std::shared_ptr<QZPayPlug> sharedInstance();

  // Keeps the callback for a new payment; an Alipay app payWay then starts the wallet, any
  // other starts nothing.
  void doPay(Block block);
  // Hands the order to the wallet with the return scheme "QeltAliPayScheme" + the game id.
  void Alipay();
  // Stores the wallet's result and reports it: "9000" paid, "6001" cancelled, anything else
  // failed. Without a callback, or when this payment's result was reported already, the
  // result is only stored (and logged).
  void setAlipayResultDic(const foundation::Value& alipayResultDic);

  // The scheme the wallet returns to.
  static std::string returnScheme();

 private:
  unsigned long payWay_ = kAlipayApp;
  std::shared_ptr<AlipayInfo> alipayInfo_;
  foundation::Value alipayResultDic_;
  Block block_;
  // The current payment's result has gone to the callback.
  bool reported_ = false;
};
