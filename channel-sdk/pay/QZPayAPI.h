#pragma once
// The pay requests of the channel SDK, which any object may send: one per kind of pay way (web
// page pay, Alipay app order, official WeChat page, platform coins, vouchers), the balance,
// contact, record, game and pay-way queries, and two operations that do nothing.
//
// Pay requests leave a missing argument (nullopt) out of the request, so a payment without a
// coupon carries no "cid"; the queries send a missing value as an empty text. Requests start
// and answer on the main thread; each answers exactly one callback, except where noted.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/pay/AlipayInfo.h"
#include "channel-sdk/pay/DiscountPayWay.h"
#include "channel-sdk/pay/GetMyDiscountResult.h"
#include "channel-sdk/pay/GetMyPtbResult.h"
#include "channel-sdk/api/HelpQQAndTel.h"
#include "channel-sdk/pay/NotifyServer.h"
#include "channel-sdk/pay/OrderRecords.h"
#include "channel-sdk/pay/PtbPay.h"
#include "foundation/Value.h"

struct QZPayAPI {
  using Text = std::optional<std::string>;
  template <class Model>
  using Success = std::function<void(const std::shared_ptr<Model>& model)>;
  using ValueSuccess = std::function<void(const foundation::Value& value)>;
  // A failure's message (and code); nullopt where the server gave none: no answer that could
  // be read, or an answer without that field.
  using Failed = std::function<void(const Text& message)>;
  using FailedWithCode = std::function<void(const Text& message, const Text& code)>;

  // The server's answer that the order needs no payment.
  static constexpr const char* kNoPaymentNeeded = "11";
  static constexpr const char* kServerError = "服务器错误";
  static constexpr const char* kServerErrorCode = "501";
  static constexpr const char* kNoConnection = "无法连接服务器";

  // "H5pay/pay", payType "wx" or "zfb". Success carries the page to open ("c") and the message ("b").
  static void doH5PayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                               const Text& discount, const Text& payType, const Text& roleId, const Text& serverId,
                               const Text& productName, const Text& productDesc, const Text& cpExtend,
                               Success<NotifyServer> success, Failed failed);
  // url: "Alipayapp/apppayios" or "Alipayappother/apppayios" (form fields, JSON reply).
  static void doAlipayAppPayWithMoney(const Text& money, const Text& realMoney, const Text& cid,
                                      const Text& orderNumber, const Text& discount, const Text& roleId,
                                      const Text& serverId, const Text& productName, const Text& productDesc,
                                      const Text& cpExtend, const std::string& url, Success<AlipayInfo> success,
                                      Failed failed);
  // url: "wxh5/h5pay" or "Wxh5other/h5pay". Success carries the page to open ("data").
  static void doWxPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                               const Text& discount, const Text& roleId, const Text& serverId, const Text& productName,
                               const Text& productDesc, const Text& cpExtend, const std::string& url,
                               Success<NotifyServer> success, Failed failed);
  // "Ttbpaynew/ttbnew"; money and realMoney are coin counts. orderNumber is not sent.
  static void doPtbPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                                const Text& discount, const Text& roleId, const Text& serverId, const Text& productName,
                                const Text& productDesc, const Text& cpExtend, Success<PtbPay> success,
                                FailedWithCode failed);
  // "Ttbpaynew/djqpay".
  static void doDjqPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& roleId,
                                const Text& serverId, const Text& productName, const Text& productDesc,
                                const Text& cpExtend, Success<DiscountPayWay> success, FailedWithCode failed);

  // Queries; a network failure answers kNoConnection.
  static void GetMyPtbMoneyWithsuccess(Success<GetMyPtbResult> success, Failed failed);
  static void GetMyDiscountMoneyWithsuccess(Success<GetMyDiscountResult> success, Failed failed);
  static void GetServiceQQAndPhonesuccess(Success<HelpQQAndTel> success, Failed failed);
  static void payRecordsWithStatus(const Text& status, const Text& page, Success<OrderRecords> success, Failed failed);
  // Success carries the reply's "data" unchanged.
  static void getGameDetailInfosuccess(ValueSuccess success, Failed failed);
  // Success carries the "d" of the first offered way whose "z" is 2; without one neither
  // callback is answered.
  static void GetPayWayssuccess(ValueSuccess success, Failed failed);
  // Do nothing and answer neither callback.
  static void getGiffCodeForInfoid(const Text& infoid, ValueSuccess success, Failed failed);
  static void GetGamePresentHtmlsuccess(ValueSuccess success, Failed failed);
};
