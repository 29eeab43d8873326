// The wallet hand-over: the URL a payment opens and what the wallet's return URL carries back.
#include "wallet/PaymentService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/Application.h"

namespace {

using foundation::Value;
using wallet::PaymentService;

class PaymentServiceTest : public testing::Test {
 protected:
  // Clears the opener after each test, because the recording lambda captures this fixture.
  void TearDown() override { ui::Application::shared().setURLOpener(nullptr); }

  // Records what the app opens; `answer` is whether some app took it.
  void recordOpened(bool answer) {
    ui::Application::shared().setURLOpener([this, answer](const std::string& url) {
      opened.push_back(url);
      return answer;
    });
  }

  // Every URL passed to the opener, in call order.
  std::vector<std::string> opened;
};

TEST_F(PaymentServiceTest, PayingOpensTheWalletWithTheOrderAndTheReturnScheme) {
  recordOpened(true);
  bool completed = false;
  PaymentService::defaultService()->payOrder("a=1&sign=x/y+z", "QeltAliPayScheme7001",
                                             [&](const Value&) { completed = true; });
  ASSERT_EQ(opened.size(), 1u);
  // The order's reserved characters =, &, / and + are percent-encoded, while the return scheme
  // passes through as fromScheme.
  EXPECT_EQ(opened[0], "orvantawallet://pay?order=a%3D1%26sign%3Dx%2Fy%2Bz&fromScheme=QeltAliPayScheme7001");
  EXPECT_FALSE(completed) << "the outcome comes by the return URL only";
}

TEST_F(PaymentServiceTest, AWalletNobodyTakesEndsThePaymentAtOnce) {
  recordOpened(false);
  std::optional<Value> result;
  PaymentService::defaultService()->payOrder("order", "scheme", [&](const Value& r) { result = r; });
  // When the opener returns false, the callback runs at once with the unreachable status.
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)["resultStatus"], PaymentService::kUnreachableStatus);
}

TEST_F(PaymentServiceTest, ReturnURLsAreReadIntoTheirResultDictionary) {
  struct Case {
    std::string url;
    std::optional<Value> result;
  };
  // The cases read as rules. The safepay host matches in any case, with or without a trailing
  // slash. A + becomes a space, a broken escape such as %2 stays as written, percent escapes
  // decode as UTF-8 bytes, and a fragment is dropped. No query gives an empty object, empty keys
  // and empty pairs are skipped, and a key without = maps to an empty string. Any other host, a
  // missing scheme or an empty scheme gives no result.
  const std::vector<Case> cases = {
      {"QeltAliPayScheme7001://safepay/?resultStatus=9000&memo=&result=ok%26signed",
       Value{{"resultStatus", "9000"}, {"memo", ""}, {"result", "ok&signed"}}},
      {"QeltAliPayScheme7001://safepay?resultStatus=6001&memo=%E7%94%A8%E6%88%B7%E5%8F%96%E6%B6%88",
       Value{{"resultStatus", "6001"}, {"memo", "用户取消"}}},
      {"s://SafePay/?memo=a+b%2&resultStatus=4000#frag", Value{{"memo", "a b%2"}, {"resultStatus", "4000"}}},
      {"s://safepay/", Value::object()},
      {"s://safepay/?=x&&flag", Value{{"flag", ""}}},
      {"s://pay/?resultStatus=9000", std::nullopt},
      {"safepay", std::nullopt},
      {"://safepay/?resultStatus=9000", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaymentService::resultOfReturnURL(c.url), c.result) << c.url;
  }
}

TEST_F(PaymentServiceTest, OnlyAWalletReturnReachesTheCallback) {
  std::vector<Value> results;
  auto service = PaymentService::defaultService();
  // Only the first URL's host is safepay, so only that URL reaches the callback.
  service->processOrderWithPaymentResult("s://safepay/?resultStatus=9000", [&](const Value& r) { results.push_back(r); });
  service->processOrderWithPaymentResult("s://other/?resultStatus=9000", [&](const Value& r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["resultStatus"], "9000");
}

}  // namespace
