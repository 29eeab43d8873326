#pragma once
// The payment wallet's client library. A payment leaves the app as a URL that the wallet app
// takes ("orvantawallet://pay?order=...&fromScheme=..."), opened through the application's URL
// opener; the wallet comes back by opening "<fromScheme>://safepay/?resultStatus=...&memo=..."
// in the app, and that return URL, read back into its result dictionary, decides the payment.
//
// Result dictionaries hold texts: "resultStatus" ("9000" paid, "6001" cancelled by the player,
// anything else failed), "memo" (the wallet's message) and "result" (the wallet's signed
// result), each present when the wallet sent it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace wallet {

class PaymentService {
 public:
  using CompletionBlock = std::function<void(const foundation::Value& resultDic)>;

  // The URL scheme the wallet app answers to.
  static constexpr const char* kWalletScheme = "orvantawallet";
  // The host of every return URL.
  static constexpr const char* kReturnHost = "safepay";
  // The status the completion reports when the wallet could not be reached at all.
  static constexpr const char* kUnreachableStatus = "6002";

  static std::shared_ptr<PaymentService> defaultService();

  // Hands the order to the wallet app. When no wallet takes the URL the payment cannot start:
  // the completion hears it at once with kUnreachableStatus; otherwise the outcome comes only
  // through the return URL.
  void payOrder(const std::string& orderStr, const std::string& fromScheme, CompletionBlock completionBlock);

  // Reads a return URL ("<scheme>://safepay/?<form fields>") and hands its result dictionary to
  // completionBlock. A URL of another host is not the wallet's and is left alone.
  void processOrderWithPaymentResult(const std::string& resultUrl, CompletionBlock completionBlock);

  // The URL that hands an order to the wallet.
  static std::string walletURL(const std::string& orderStr, const std::string& fromScheme);
  // The result dictionary a return URL carries; nothing when the URL is not a wallet return.
  static std::optional<foundation::Value> resultOfReturnURL(const std::string& resultUrl);
};

}  // namespace wallet
