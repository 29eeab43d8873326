#pragma once
// The channel API table: the API base, the box app's scheme and link names, the box download
// page, the endpoint paths and two page addresses. The entries on the channel's own web host
// follow the setting "ChannelHost" (scheme and host, optionally ":port"), read on each use so a
// changed setting takes effect at once.
#include <string>

class QZApiConstants {
 public:
  // The channel host followed by "/sdkapicoupon/": the prefix of every endpoint path below.
  static std::string baseURL();

  // Box app: its URL scheme, then the link names that follow it.
  static constexpr const char* kBoxScheme = "tovuBox://";
  static constexpr const char* kBoxFanli = "fanliURL";
  static constexpr const char* kBoxTradeDetail = "tradeDetail_";  // followed by the listing's id
  static constexpr const char* kBoxTradeMode = "tradeMode";
  static constexpr const char* kBoxGoldStore = "goldStoreURL";
  static constexpr const char* kBoxScoreMission = "scoreMissionURL";
  static constexpr const char* kBoxActivity = "activityURL";

  // The channel host's name followed by "://": the Referer of the WeChat web payment page.
  static std::string wxReferer();
  // The box download page, opened as "%@?ag=%@" with the channel id.
  static std::string boxDownloadURL();

  // Endpoint paths, appended to baseURL().
  static constexpr const char* kLogin = "login/dologin";
  static constexpr const char* kRegister = "login/register";
  static constexpr const char* kPhoneRegister = "login/phoneRegister";
  static constexpr const char* kSmsCode = "login/yzm";
  static constexpr const char* kIdCheck = "login/idcheck";
  static constexpr const char* kNotice = "Sdkmsg/indexios";
  static constexpr const char* kSetRole = "User/setRole";
  static constexpr const char* kSubAccountList = "login/iosxiaohao";
  static constexpr const char* kAddSubAccount = "login/iosaddxiaohao";
  static constexpr const char* kLogout = "login/logout";
  static constexpr const char* kSetTime = "login/setTime";
  static constexpr const char* kHomeNumber = "Home/number";
  static constexpr const char* kHomeIndex = "Home/index";
  static constexpr const char* kNewsList = "News/lists";
  static constexpr const char* kServerList = "Server/lists";
  static constexpr const char* kTransactionList = "Transaction/lists";
  static constexpr const char* kCardList = "Card/lists";
  static constexpr const char* kCardReceive = "Card/receive";
  static constexpr const char* kCoupons = "home/getCoupons";
  static constexpr const char* kCouponsLog = "home/getCouponsLog";
  static constexpr const char* kFeedback = "Servicesdk/feedback";
  static constexpr const char* kPayCoupons = "pay/getcoupons";
  static constexpr const char* kPayWays = "pay/getPayWayios";
  static constexpr const char* kVoucherBalance = "Ttbpay/getDJQ";
  static constexpr const char* kVoucherPay = "Ttbpaynew/djqpay";
  static constexpr const char* kCoinPay = "Ttbpaynew/ttbnew";
  static constexpr const char* kCoinBalance = "Ttbpay/getTTB";
  static constexpr const char* kServiceContacts = "Service/getkefu";
  static constexpr const char* kPayRecords = "pay/payRecords";
  static constexpr const char* kAlipayWebPay = "H5pay/pay";
  static constexpr const char* kWxWebPay = "wxh5/h5pay";
  static constexpr const char* kWxWebPayOther = "Wxh5other/h5pay";
  static constexpr const char* kAlipayAppPay = "Alipayapp/apppayios";
  static constexpr const char* kAlipayAppPayOther = "Alipayappother/apppayios";
  static constexpr const char* kPayResult = "Pay/getUserSuccess";
  static constexpr const char* kAgreement = "Agreement/xieyi";

  // Pages on the channel host.
  static std::string userCenterURL();
  static std::string forgetPasswordURL();

  // The setting "ChannelHost" without a trailing "/", and the host's name alone (no scheme,
  // port or path).
  static std::string channelHost();
  static std::string channelHostName();
};
