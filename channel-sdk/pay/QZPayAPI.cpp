/*
 * Builds the form fields for each pay request and query, posts them, and turns the server's reply
 * into at most one success or failure callback. Pay fields go through PayFields, which drops
 * missing values: webPayFields builds them for page and app orders, and the coin and voucher calls
 * build theirs inline. Queries use queryFields instead. Replies are read by answerWebPay,
 * postSettlement or postModelQuery, each keyed on its own status field. Settings such as the user
 * name and app id are read from ShareVale at the moment of each call.
 */
#include "channel-sdk/pay/QZPayAPI.h"

#include <optional>
#include <system_error>
#include <utility>

#include "channel-sdk/api/BVONktNetTool.h"
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "net/DeviceInfo.h"

using foundation::Value;

namespace {

using Reply = std::optional<Value>;
using Text = QZPayAPI::Text;
using Setting = ShareVale::Text;

// The game detail query's endpoint.
constexpr const char* kGameDetail = "d";
// Sent as "os" on every pay request and on the pay-way query.
constexpr const char* kOs = "ios";

// Pay fields: a missing argument, or a setting never set, leaves its key out.
class PayFields {
 public:
  // Returns itself so fields can be chained; note HTTP takes the value before the key.
  PayFields& set(const char* key, const Text& value) {
    HTTP::setObjectForKeyedSubscript(fields_, value, key);
    return *this;
  }
  const Value& value() const { return fields_; }

 private:
  // Starts as an empty object, so value() is an object even when every value was missing.
  Value fields_ = Value::object();
};

// Query fields: a missing value still goes out, as an empty text.
Value queryFields(std::initializer_list<std::pair<const char*, Value>> pairs) {
  Value fields = Value::object();
  for (const auto& [key, value] : pairs) HTTP::setObjectForField(fields, value, key);
  return fields;
}

std::shared_ptr<ShareVale> settings() { return ShareVale::sharedInstance(); }

// "As a number": the integer value of the status, 0 when it is missing or no number.
std::int64_t number(const Value& reply, const char* key) {
  // Reply status fields are read through this when compared as numbers, as in the pay answers,
  // rather than as the text "1".
  return foundation::integerValue(foundation::member(reply, key));
}

// The fields shared by the web page pay, the Alipay app order and the official WeChat page.
Value webPayFields(const Text& z, const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                   const Text& discount, const Text& roleId, const Text& serverId, const Text& productName,
                   const Text& productDesc, const Text& cpExtend) {
  auto vale = settings();
  PayFields f;
  // "z" carries the pay type each caller passes: payType, "zfb" or "wx". The account settings fill
  // "c", "f", "j", "k" and "tr".
  f.set("z", z)
      .set("p", money)
      .set("xx", discount)
      .set("b", realMoney)
      .set("cid", cid)
      .set("c", vale->textIfSet(Setting::UserName))
      .set("d", roleId)
      .set("e", serverId)
      .set("f", vale->textIfSet(Setting::GameID))
      .set("x", orderNumber)
      .set("y", productDesc)
      .set("j", vale->textIfSet(Setting::AppID))
      .set("k", vale->textIfSet(Setting::Chanelid))
      .set("tr", vale->textIfSet(Setting::SubUserName))
      .set("h", net::DeviceInfo::advertisingIdentifier())
      .set("l", productName)
      .set("n", cpExtend)
      .set("os", kOs);
  return f.value();
}

// The web page pay and the Alipay app order read their replies alike.
template <class Model, class Build>
void answerWebPay(const Value& reply, const QZPayAPI::Success<Model>& success, const QZPayAPI::Failed& failed,
                  Build build) {
  // Status 1 builds the model from the reply, 11 answers kNoPaymentNeeded, and anything else
  // answers the reply's "b". For example {"z":11} fails with "11", while {"z":0} without "b" fails
  // with nullopt.
  switch (number(reply, "z")) {
    case 1:
      if (success) success(build(reply));
      return;
    case 11:
      if (failed) failed(QZPayAPI::kNoPaymentNeeded);
      return;
    default:
      if (failed) failed(ReplyFields::textIfAny(reply, "b"));
  }
}

// The coin and voucher payments answer alike.
template <class Model>
void postSettlement(const char* path, const Value& fields, QZPayAPI::Success<Model> success,
                    QZPayAPI::FailedWithCode failed, bool logReply) {
  // The path is handed to PostCouponURL as given; unlike postQuery, no base URL is prefixed here.
  NetWorkManager::sharedInstance()->PostCouponURL(
      path, fields,
      [success, failed, logReply](const Reply& reply) {
        if (logReply) foundation::log("平台币 = {}", reply ? foundation::describe(*reply) : std::string("(null)"));
        // No decoded reply gives both message and code as nullopt, which callers can tell apart
        // from the network-failure pair below.
        if (!reply) {
          if (failed) failed(std::nullopt, std::nullopt);
        } else if (number(*reply, "z") == 1) {
          if (success) success(Model::responseWithDic(*reply));
        } else if (failed) {
          // A refused payment reports the reply's "c" as the message and its "z" as the code, each
          // nullopt when absent.
          failed(ReplyFields::textIfAny(*reply, "c"), ReplyFields::textIfAny(*reply, "z"));
        }
      },
      [failed](const std::error_code&) {
        if (failed) failed(QZPayAPI::kServerError, QZPayAPI::kServerErrorCode);
      });
}

// A query: posted to the API base followed by path; `answer` reads a reply that arrived (an
// empty object when it did not decode).
void postQuery(const char* path, const Value& fields, std::function<void(const Value&)> answer,
               QZPayAPI::Failed failed) {
  // The base URL is prefixed here, so every query path is relative to it.
  NetWorkManager::sharedInstance()->POST(
      QZApiConstants::baseURL() + path, fields,
      [answer](const Reply& reply) { answer(reply ? *reply : Value::object()); },
      [failed](const std::error_code&) {
        if (failed) failed(QZPayAPI::kNoConnection);
      });
}

template <class Model>
void postModelQuery(const char* path, const Value& fields, const char* status, const char* message,
                    QZPayAPI::Success<Model> success, QZPayAPI::Failed failed) {
  postQuery(
      path, fields,
      [=](const Value& reply) {
        // The status must be the text "1". The message key differs by endpoint: "c" for the
        // balance queries and "msg" for the rest.
        if (ReplyFields::isTextOne(reply, status)) {
          if (success) success(Model::responseWithDic(reply));
        } else if (failed) {
          failed(ReplyFields::textIfAny(reply, message));
        }
      },
      failed);
}

}  // namespace

void QZPayAPI::doH5PayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                                const Text& discount, const Text& payType, const Text& roleId, const Text& serverId,
                                const Text& productName, const Text& productDesc, const Text& cpExtend,
                                Success<NotifyServer> success, Failed failed) {
  // payType is sent as "z", so the same endpoint serves both the WeChat and the Alipay web page.
  Value fields = webPayFields(payType, money, realMoney, cid, orderNumber, discount, roleId, serverId, productName,
                              productDesc, cpExtend);
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kAlipayWebPay, fields,
      [success, failed](const Reply& reply) {
        // A missing reply fails with nullopt here, while a network error fails with kServerError.
        if (!reply) {
          if (failed) failed(std::nullopt);
          return;
        }
        // The page to open comes from "c" and the message from "b"; ReplyFields::text reads each.
        answerWebPay<NotifyServer>(*reply, success, failed, [](const Value& r) {
          auto notify = std::make_shared<NotifyServer>();
          notify->setUrl(ReplyFields::text(r, "c"));
          notify->setMessge(ReplyFields::text(r, "b"));
          return notify;
        });
      },
      [failed](const std::error_code&) {
        if (failed) failed(kServerError);
      });
}

void QZPayAPI::doAlipayAppPayWithMoney(const Text& money, const Text& realMoney, const Text& cid,
                                       const Text& orderNumber, const Text& discount, const Text& roleId,
                                       const Text& serverId, const Text& productName, const Text& productDesc,
                                       const Text& cpExtend, const std::string& url, Success<AlipayInfo> success,
                                       Failed failed) {
  Value fields = webPayFields("zfb", money, realMoney, cid, orderNumber, discount, roleId, serverId, productName,
                              productDesc, cpExtend);
  // Posted through BVONktNetTool to the caller's full url rather than through NetWorkManager.
  BVONktNetTool::sharedTool()->PostWithURLString(
      url, fields,
      [success, failed](const Value& reply) {
        // A JSON body that is no dictionary carries no answer.
        if (!reply.is_object()) {
          if (failed) failed(std::nullopt);
          return;
        }
        answerWebPay<AlipayInfo>(reply, success, failed, [](const Value& r) { return AlipayInfo::responseWithDic(r); });
      },
      [failed](const std::error_code&) {
        if (failed) failed(kServerError);
      });
}

void QZPayAPI::doWxPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& orderNumber,
                                const Text& discount, const Text& roleId, const Text& serverId, const Text& productName,
                                const Text& productDesc, const Text& cpExtend, const std::string& url,
                                Success<NotifyServer> success, Failed failed) {
  Value fields = webPayFields("wx", money, realMoney, cid, orderNumber, discount, roleId, serverId, productName,
                              productDesc, cpExtend);
  NetWorkManager::sharedInstance()->PostCouponURL(
      url, fields,
      [success, failed](const Reply& reply) {
        // Unlike the web page pay, a missing reply here fails with kServerError.
        if (!reply) {
          if (failed) failed(kServerError);
          return;
        }
        // This endpoint reports its status in "code" and its message in "msg", not in "z" and "b";
        // 11 still means no payment is needed.
        switch (number(*reply, "code")) {
          case 1: {
            auto notify = std::make_shared<NotifyServer>();
            // Only the page is set from "data"; the notify's message is left unset.
            notify->setUrl(ReplyFields::text(*reply, "data"));
            if (success) success(notify);
            return;
          }
          case 11:
            if (failed) failed(kNoPaymentNeeded);
            return;
          default:
            if (failed) failed(ReplyFields::textIfAny(*reply, "msg"));
        }
      },
      [failed](const std::error_code&) {
        if (failed) failed(kServerError);
      });
}

void QZPayAPI::doPtbPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& /*orderNumber*/,
                                 const Text& discount, const Text& roleId, const Text& serverId,
                                 const Text& productName, const Text& productDesc, const Text& cpExtend,
                                 Success<PtbPay> success, FailedWithCode failed) {
  auto vale = settings();
  PayFields f;
  // The coin request uses its own key layout: the device id goes in "c", the user name in "f", and
  // the role and extension data in "x" and "y". orderNumber is not used at all.
  f.set("z", "ptb")
      .set("p", money)
      .set("xx", discount)
      .set("b", realMoney)
      .set("cid", cid)
      .set("c", net::DeviceInfo::advertisingIdentifier())
      .set("d", vale->textIfSet(Setting::AppID))
      .set("e", vale->textIfSet(Setting::Chanelid))
      .set("f", vale->textIfSet(Setting::UserName))
      .set("x", roleId)
      .set("y", cpExtend)
      .set("j", vale->textIfSet(Setting::GameID))
      .set("k", productName)
      .set("tr", vale->textIfSet(Setting::SubUserName))
      .set("h", serverId)
      .set("l", productDesc)
      .set("os", kOs);
  // Passing true logs every coin reply, including a missing one as "(null)".
  postSettlement<PtbPay>(QZApiConstants::kCoinPay, f.value(), std::move(success), std::move(failed), true);
}

void QZPayAPI::doDjqPayWithMoney(const Text& money, const Text& realMoney, const Text& cid, const Text& roleId,
                                 const Text& serverId, const Text& productName, const Text& productDesc,
                                 const Text& cpExtend, Success<DiscountPayWay> success, FailedWithCode failed) {
  auto vale = settings();
  PayFields f;
  // Unlike the coin payment, no discount ("xx") is sent.
  f.set("z", "djq")
      .set("p", money)
      .set("b", realMoney)
      .set("cid", cid)
      .set("c", net::DeviceInfo::advertisingIdentifier())
      .set("d", vale->textIfSet(Setting::AppID))
      .set("e", vale->textIfSet(Setting::Chanelid))
      .set("f", vale->textIfSet(Setting::UserName))
      .set("x", roleId)
      .set("h", serverId)
      .set("j", vale->textIfSet(Setting::GameID))
      .set("tr", vale->textIfSet(Setting::SubUserName))
      .set("k", productName)
      .set("l", productDesc)
      .set("y", cpExtend)
      .set("os", kOs);
  // Passing false sends voucher replies to postSettlement without logging them.
  postSettlement<DiscountPayWay>(QZApiConstants::kVoucherPay, f.value(), std::move(success), std::move(failed), false);
}

void QZPayAPI::GetMyPtbMoneyWithsuccess(Success<GetMyPtbResult> success, Failed failed) {
  auto vale = settings();
  // Status in "z" as the text "1", and the failure message in "c".
  postModelQuery<GetMyPtbResult>(QZApiConstants::kCoinBalance,
                                 queryFields({{"z", vale->appID()}, {"b", vale->userName()}}), "z", "c",
                                 std::move(success), std::move(failed));
}

void QZPayAPI::GetMyDiscountMoneyWithsuccess(Success<GetMyDiscountResult> success, Failed failed) {
  auto vale = settings();
  // Adds the game id under "c" to the fields of the coin balance query.
  postModelQuery<GetMyDiscountResult>(
      QZApiConstants::kVoucherBalance,
      queryFields({{"z", vale->appID()}, {"b", vale->userName()}, {"c", vale->gameID()}}), "z", "c", std::move(success),
      std::move(failed));
}

void QZPayAPI::GetServiceQQAndPhonesuccess(Success<HelpQQAndTel> success, Failed failed) {
  // This query reports its status in "code" and its message in "msg".
  postModelQuery<HelpQQAndTel>(QZApiConstants::kServiceContacts, queryFields({{"z", settings()->appID()}}), "code",
                               "msg", std::move(success), std::move(failed));
}

void QZPayAPI::payRecordsWithStatus(const Text& status, const Text& page, Success<OrderRecords> success,
                                    Failed failed) {
  auto vale = settings();
  // A missing status or page becomes a null value, which queryFields still sends under its key.
  auto orNull = [](const Text& t) { return t ? Value(*t) : Value(); };
  postModelQuery<OrderRecords>(
      QZApiConstants::kPayRecords,
      queryFields({{"z", vale->userName()}, {"b", vale->appID()}, {"c", orNull(status)}, {"d", orNull(page)}}), "code",
      "msg", std::move(success), std::move(failed));
}

void QZPayAPI::getGameDetailInfosuccess(ValueSuccess success, Failed failed) {
  auto vale = settings();
  postQuery(
      kGameDetail, queryFields({{"z", vale->appID()}, {"b", vale->gameID()}}),
      [success, failed](const Value& reply) {
        // On success the reply's "data" is passed on as it is, with no model built.
        if (ReplyFields::isTextOne(reply, "code")) {
          if (success) success(foundation::member(reply, "data"));
        } else if (failed) {
          failed(ReplyFields::textIfAny(reply, "msg"));
        }
      },
      failed);
}

void QZPayAPI::GetPayWayssuccess(ValueSuccess success, Failed failed) {
  auto vale = settings();
  postQuery(
      QZApiConstants::kPayWays,
      queryFields(
          {{"z", vale->appID()}, {"b", vale->gameID()}, {"h", net::DeviceInfo::advertisingIdentifier()}, {"os", kOs}}),
      [success, failed](const Value& reply) {
        // A status other than the text "1" fails with the reply's "msg".
        if (!ReplyFields::isTextOne(reply, "code")) {
          if (failed) failed(ReplyFields::textIfAny(reply, "msg"));
          return;
        }
        // The scan stops at the first way whose "z" reads as the number 2, so later matches are
        // ignored.
        for (const Value& way : ReplyFields::list(reply, "data")) {
          if (number(way, "z") == 2) {
            if (success) success(foundation::member(way, "d"));
            return;
          }
        }
      },
      failed);
}

void QZPayAPI::getGiffCodeForInfoid(const Text&, ValueSuccess, Failed) {}

void QZPayAPI::GetGamePresentHtmlsuccess(ValueSuccess, Failed) {}
