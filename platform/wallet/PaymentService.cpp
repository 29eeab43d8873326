/*
 * Builds the URL that hands an order to the wallet app, opens it through the application, and
 * reads the wallet's return URL back into a result dictionary. payOrder goes out through
 * walletURL; processOrderWithPaymentResult comes back through resultOfReturnURL, which checks the
 * host and splits the query with formFields, whose keys and values pass through formDecoded. A URL
 * the application cannot open answers the completion at once with the unreachable status. A return
 * URL of another host yields nothing, and the completion is not called.
 */
#include "wallet/PaymentService.h"

#include <string_view>
#include <utility>

#include "foundation/Singleton.h"
#include "foundation/Text.h"
#include "net/FormEncoding.h"
#include "ui/Application.h"

namespace wallet {

namespace {

// Value of one hex digit of either case, or -1 for anything else, which the decoder reads as "not
// an escape".
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The wallet writes its fields percent-encoded, blanks as "+" or "%20". A "%" not followed by
// two hex digits stays as it stands.
std::string formDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The bound i + 2 < size means a "%" needs both digits inside the text: "%41" becomes "A" and i
  // skips the two digits, while a trailing "a%2" keeps "%2" as it stands.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits a query on "&" into an object of decoded keys and values. Empty pairs and pairs with an
// empty key are dropped, and a pair without "=" gets an empty value. For example, "a=1&&b&=x"
// gives a "1" and b "".
foundation::Value formFields(std::string_view query) {
  foundation::Value fields = foundation::Value::object();
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // With no "&" left, the rest becomes empty, which ends the loop after this pair.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    std::string key = formDecoded(pair.substr(0, eq));
    if (key.empty()) continue;
    fields[key] = eq == std::string_view::npos ? std::string() : formDecoded(pair.substr(eq + 1));
  }
  return fields;
}

}  // namespace

// Every call goes through one function-local holder; the lambda is the factory handed to it.
std::shared_ptr<PaymentService> PaymentService::defaultService() {
  static foundation::Singleton<PaymentService> instance;
  return instance.get([] { return std::make_shared<PaymentService>(); });
}

// The order and the scheme to come back to travel as query fields of "<wallet scheme>://pay",
// encoded by net::urlWithQuery.
std::string PaymentService::walletURL(const std::string& orderStr, const std::string& fromScheme) {
  foundation::Value fields = {{"order", orderStr}, {"fromScheme", fromScheme}};
  // Appended rather than added: gcc 12 takes `std::string(const char*) + literal` for a write out
  // of bounds when it sees the library's headers through the precompiled header.
  std::string base = kWalletScheme;
  base += "://pay";
  return net::urlWithQuery(base, fields);
}

void PaymentService::payOrder(const std::string& orderStr, const std::string& fromScheme,
                              CompletionBlock completionBlock) {
  // A successful open ends the call here, and the outcome then arrives only when the wallet opens
  // the return URL.
  if (ui::Application::shared().openURL(walletURL(orderStr, fromScheme))) return;
  // Nothing will come back by URL, so the caller must not be left waiting for it.
  if (completionBlock) completionBlock({{"resultStatus", kUnreachableStatus}, {"memo", "无法打开钱包"}});
}

std::optional<foundation::Value> PaymentService::resultOfReturnURL(const std::string& resultUrl) {
  std::string_view url = resultUrl;
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  std::string_view rest = url.substr(schemeEnd + 3);
  std::size_t hostEnd = rest.find_first_of("/?#");
  if (foundation::lowercased(rest.substr(0, hostEnd)) != kReturnHost) return std::nullopt;
  std::size_t queryStart = rest.find('?');
  if (queryStart == std::string_view::npos) return foundation::Value::object();
  std::string_view query = rest.substr(queryStart + 1);
  return formFields(query.substr(0, query.find('#')));
}

// The completion is skipped both when the URL is not a wallet return and when no completion was
// given.
void PaymentService::processOrderWithPaymentResult(const std::string& resultUrl, CompletionBlock completionBlock) {
  auto result = resultOfReturnURL(resultUrl);
  if (result && completionBlock) completionBlock(*result);
}

}  // namespace wallet
