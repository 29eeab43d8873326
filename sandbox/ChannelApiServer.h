#pragma once
// The channel API on loopback. Requests go to "<host>/sdkapicoupon/<endpoint>" in one of three
// body forms: a coded JSON body answered with a coded reply (most endpoints), a coded body
// answered with gzip-compressed JSON (the two sub-account endpoints), or plain form fields
// answered with plain JSON (the notice, the Alipay app orders and the user-centre lists). The
// route of a request is its endpoint ("login/dologin"). Bodies are coded and decoded with the
// client's own coder and the same key setting.
//
// The user-centre lists ("Server/lists", "Transaction/lists", "Card/lists", "home/getCoupons",
// "home/getCouponsLog") answer page "pagecode" of a fixed catalogue, a few rows a page, with
// their page counters as numbers on odd pages and as numeric texts on even ones. A gift claim
// ("Card/receive") is remembered per player, so the player's next "Card/lists" carries the code.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sandbox/CashierDesk.h"
#include "sandbox/ScriptedServer.h"

namespace sandbox {

class ChannelApiServer final : public ScriptedServer {
 public:
  // Stops answering before this stand-in's own state goes (see ScriptedServer).
  ~ChannelApiServer() override { stop(); }

  enum class BodyForm { Coded, GzipReply, Form };

  static constexpr const char* kBasePath = "/sdkapicoupon/";
  // The floating ball's icon (a PNG), on the channel's web host.
  static constexpr const char* kFloatIconPath = "/appview/kefu/sdk_floaticon";
  // The trade listings' pictures (a PNG); every listing but each third has one.
  static constexpr const char* kTradePicturePath = "/appview/trade/listing.png";
  // The channel's logo over the login form (a PNG), on the same host.
  static constexpr const char* kLogoPath = "/appview/kefu/sdk_logo";
  // The assistant panel's pages on the channel's web host (HTML, not coded): the user page
  // (its signed query shown, and a link that reports a finished identity check), a news
  // message, the customer-service chat page (a copy link and a QQ link), the feedback and
  // agreement pages under the API base, the forgotten-password page and the box download page;
  // the player's avatar and the messages' pictures (PNG).
  static constexpr const char* kUserPagePath = "/appview/User/sdkuser";
  static constexpr const char* kNewsPagePath = "/appview/News/detail";
  static constexpr const char* kChatPagePath = "/robot/h5chat.html";
  static constexpr const char* kFeedbackPagePath = "/sdkapicoupon/Servicesdk/feedback";
  static constexpr const char* kAgreementPagePath = "/sdkapicoupon/Agreement/xieyi";
  static constexpr const char* kForgetPasswordPath = "/appview/User/forgetpwd";
  static constexpr const char* kBoxDownloadPath = "/cdcloud/welcome/box";
  static constexpr const char* kAvatarPath = "/appview/user/avatar.png";
  static constexpr const char* kNewsPicturePath = "/appview/News/picture.png";
  // The text the chat page's copy link copies.
  static constexpr const char* kChatCopyText = "QZ-GIFT-2026";
  // The value of the setting "CustomerServicePage" that points at the chat page here.
  std::string customerServicePage() const;

  // The value of the setting "ChannelHost" that points the clients here: "http://127.0.0.1:<port>".
  std::string channelHost() const;

  // How an endpoint is spoken to and answers.
  static BodyForm formOf(const std::string& route);

  // A reply in the form the route answers in.
  static Reply reply(const std::string& route, const foundation::Value& body, int status = 200);
  // A coded reply (Base64 without line breaks, as the server sends it).
  static Reply codedReply(const foundation::Value& body, int status = 200);
  // A reply that is gzip-compressed JSON only.
  static Reply gzipReply(const foundation::Value& body, int status = 200);

  // Scripts one reply of the route in its own form.
  void scriptJson(const std::string& route, const foundation::Value& body, int status = 200);

  // The fields a request carried: its decoded coded body (line breaks in the Base64 skipped),
  // or its form fields; nothing when a coded body does not decode.
  static std::optional<foundation::Value> fieldsOf(const RecordedRequest& request);
  // fieldsOf for each request of the route, in the order received.
  std::vector<std::optional<foundation::Value>> receivedFields(const std::string& route) const;

  // The stand-in's own answer to an endpoint when nothing is scripted: the reply body made from
  // the request's decoded fields.
  using CannedReply = std::function<foundation::Value(const foundation::Value& fields)>;
  static const std::map<std::string, CannedReply>& cannedReplies();
  // Pages and pictures the stand-in serves to GETs by path (not coded, not JSON).
  using Page = std::function<Reply(const RecordedRequest& request)>;
  static const std::map<std::string, Page>& pages();

  // The pay ways, coupons and web payments, with the per-user last web order and its cashier
  // page.
  CashierDesk& cashier() { return cashier_; }

 protected:
  std::string routeOf(const RecordedRequest& request) const override;
  Reply cannedReply(const RecordedRequest& request) override;

 private:
  foundation::Value giftList(const foundation::Value& fields);
  foundation::Value claimGift(const foundation::Value& fields);

  std::mutex claimsMutex_;
  std::set<std::pair<std::string, std::string>> claims_;  // (player, pack id)

  std::optional<Reply> cashierReply(const RecordedRequest& request);

  CashierDesk cashier_;
};

}  // namespace sandbox
