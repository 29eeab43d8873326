/*
 * Sends the channel's account requests (login, registrations, SMS code, real-name check, notice,
 * logout, role info, sub-accounts and online time) and turns their replies into models or callback
 * arguments. Most requests build their fields with Fields from the ShareVale settings, post
 * through NetWorkManager, and count a reply whose status key reads as text one as success. The
 * notice goes through BVONktNetTool and the sub-account requests go through BVONetTool. A
 * successful login stores the account name in the user defaults and its password in
 * QZPasswordStore before the caller's success runs. Callbacks may be empty and are checked before
 * each call.
 */
#include "channel-sdk/api/QZLoginAPI.h"

#include <optional>
#include <system_error>
#include <utility>

#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/api/BVONetTool.h"
#include "channel-sdk/api/BVONktNetTool.h"
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/UserDefaults.h"
#include "foundation/ValueText.h"
#include "net/DeviceInfo.h"

using foundation::Value;

namespace {

using Reply = std::optional<Value>;

// These literals are passed to failed when the notice or role request is refused, and shown as a
// message after a logout reply.
constexpr const char* kNoticeRefused = "获取失败";
constexpr const char* kRoleRefused = "信息错误";
constexpr const char* kLoggedOut = "退出成功";

// The fields of one request, each set so that a missing value still goes out as an empty text.
class Fields {
 public:
  // Returns *this so the calls chain; a null Value is stored as "" by setObjectForField.
  Fields& set(const std::string& field, const Value& value) {
    HTTP::setObjectForField(fields_, value, field);
    return *this;
  }
  const Value& value() const { return fields_; }

 private:
  // Starts as an object, so value() is an object even when no field was set.
  Value fields_ = Value::object();
};

std::shared_ptr<ShareVale> settings() { return ShareVale::sharedInstance(); }

std::string deviceID() { return net::DeviceInfo::advertisingIdentifier(); }

// The fields a login or a registration sends after the name and password.
void setDeviceAndGame(Fields& fields, ShareVale& vale) {
  // Keys "c", "d", "e", "f" and "x" carry phone type, game id, device id, channel id and app id;
  // login, both registrations and logout depend on this mapping.
  fields.set("c", vale.phoneType()).set("d", vale.gameID()).set("e", deviceID()).set("f", vale.chanelid())
      .set("x", vale.appID());
}

// The registrations answer alike: "z" "1" is success; anything else, a reply that does not
// decode included, reports the reply's "d".
void postRegistration(const char* path, const Value& fields, QZLoginAPI::RegisterSuccess success,
                      QZLoginAPI::Failed failed) {
  NetWorkManager::sharedInstance()->PostCouponURL(
      path, fields,
      [success, failed](const Reply& reply) {
        // An undecodable reply becomes a null Value, so isTextOne fails and the failure branch
        // runs.
        const Value& body = reply ? *reply : Value();
        if (ReplyFields::isTextOne(body, "z")) {
          if (success) success(RegisterResult::responseWithDic(body));
        } else if (failed) {
          failed(ReplyFields::text(body, "d"));
        }
      },
      [failed](const std::error_code&) {
        // The transport error itself is dropped; the caller always gets kNoLink.
        if (failed) failed(QZLoginAPI::kNoLink);
      });
}

// The fields that name an account's sub-accounts: the account, the game, the channel, the app.
Fields subAccountFields(const std::string& userName) {
  auto vale = settings();
  Fields fields;
  // The account goes in "z"; "c", "e" and "f" hold game, channel and app ids, and
  // addSubNameWithNickName adds "x" on top.
  fields.set("z", userName).set("c", vale->gameID()).set("e", vale->chanelid()).set("f", vale->appID());
  return fields;
}

// The sub-accounts of a list reply, in reply order.
std::vector<std::shared_ptr<BVOSubNameModel>> subAccounts(const Value& reply) {
  std::vector<std::shared_ptr<BVOSubNameModel>> list;
  // A missing or non-list "data" gives an empty vector, and each element builds a model even when
  // it is not an object.
  for (const Value& element : ReplyFields::list(reply, "data")) list.push_back(BVOSubNameModel::initWithDictionary(element));
  return list;
}

// An entry of "QZ_accounts" and the name it remembers; entries that are not lists name nobody.
std::optional<std::string> entryName(const Value& entry) {
  // Saved entries are [name] or, in the older form, [name, password]; anything else returns
  // nullopt, which matches no login name.
  if (!entry.is_array() || entry.empty() || !entry[0].is_string()) return std::nullopt;
  return entry[0].get<std::string>();
}

}  // namespace

void QZLoginAPI::LonginWithUsername(const std::string& userName, const std::string& passWorld, LoginSuccess success,
                                    FailedWithCode failed) {
  auto vale = settings();
  Fields fields;
  fields.set("z", userName).set("b", passWorld);
  setDeviceAndGame(fields, *vale);
  // A reply that does not decode tells the player no more than no reply: both end as a
  // failure the login screen can show and leave its waiting state on.
  auto unreachable = [failed] {
    if (failed) failed(kNoConnection, kNoConnectionCode);
    BVOMessage::showMessage(std::string(kNoConnection));
  };
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kLogin, fields.value(),
      [success, failed, unreachable](const Reply& reply) {
        // An undecodable reply takes the same path as a transport failure.
        if (!reply) return unreachable();
        if (ReplyFields::isTextOne(*reply, "z")) {
          auto result = LoginResult::responseWithDic(*reply);
          // The account is recorded before success runs, so the caller already sees the updated
          // list.
          userLoginInfoWriteToLocal(*result);
          if (success) success(result);
        } else if (failed) {
          // failed receives the message from "x" and the status from "z".
          failed(ReplyFields::text(*reply, "x"), ReplyFields::text(*reply, "z"));
        }
      },
      [unreachable](const std::error_code&) { unreachable(); });
}

void QZLoginAPI::userLoginInfoWriteToLocal(const LoginResult& result) {
  auto defaults = foundation::UserDefaults::standard();
  // Creates the key as an empty list on first use, so arrayForKey has something to read.
  if (!defaults->hasKey(QZSettingsKeys::Accounts)) defaults->setObject(QZSettingsKeys::Accounts, Value::array());
  Value accounts = defaults->arrayForKey(QZSettingsKeys::Accounts);
  // A stored value that is not a list is replaced, which drops whatever was there.
  if (!accounts.is_array()) accounts = Value::array();

  const std::string& name = result.userName();
  // Only the first entry with this name is removed. The name is then appended, so the latest login
  // comes last: [["a"],["b"]] with login "a" becomes [["b"],["a"]].
  for (auto it = accounts.begin(); it != accounts.end(); ++it) {
    if (entryName(*it) == name) {
      accounts.erase(it);
      break;
    }
  }
  // The password is stored under a key for this name, replacing any earlier one.
  QZPasswordStore::setPassword(result.urserPwd(), QZPasswordStore::rememberedAccountKey(name));
  accounts.push_back(Value::array({name}));

  // Earlier versions kept the password beside the name. It moves to the keychain unless the
  // keychain already holds a newer one; either way it leaves the defaults file.
  for (Value& entry : accounts) {
    auto entryUser = entryName(entry);
    // Entries that are already [name], including the one just appended, and entries that name
    // nobody are left as they are.
    if (!entryUser || entry.size() < 2) continue;
    std::string key = QZPasswordStore::rememberedAccountKey(*entryUser);
    // An older [name, password] entry moves its password only when the store has none for that
    // name.
    if (!QZPasswordStore::passwordForKey(key) && entry[1].is_string())
      QZPasswordStore::setPassword(entry[1].get<std::string>(), key);
    // After this, each migrated entry holds only the name.
    entry = Value::array({*entryUser});
  }

  // The rewritten list replaces the stored one and is synchronized at once.
  defaults->setObject(QZSettingsKeys::Accounts, std::move(accounts));
  defaults->synchronize();
}

void QZLoginAPI::registerNewWithUsername(const std::string& userName, const std::string& passWorld,
                                         RegisterSuccess success, Failed failed) {
  auto vale = settings();
  Fields fields;
  fields.set("z", userName).set("b", passWorld);
  setDeviceAndGame(fields, *vale);
  // Registrations add the version in "h" after the device fields.
  fields.set("h", vale->version());
  postRegistration(QZApiConstants::kRegister, fields.value(), std::move(success), std::move(failed));
}

void QZLoginAPI::getAuthCodeWithPhoneNumber(const std::string& phoneNumber, RegisterSuccess success,
                                            Failed failed) {
  Fields fields;
  // The server wants the message kind as a number.
  fields.set("z", settings()->appID()).set("b", phoneNumber).set("c", 4);
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kSmsCode, fields.value(),
      [success, failed](const Reply& reply) {
        const Value& body = reply ? *reply : Value();
        if (ReplyFields::isTextOne(body, "z")) {
          // Success carries a RegisterResult holding only the message from "d".
          auto result = std::make_shared<RegisterResult>();
          result->setMesage(ReplyFields::text(body, "d"));
          if (success) success(result);
        } else if (failed) {
          failed(ReplyFields::text(body, "d"));
        }
      },
      [failed](const std::error_code&) {
        // As with the registrations, a transport error reaches failed only as kNoLink.
        if (failed) failed(kNoLink);
      });
}

void QZLoginAPI::registerNewWithPhoneNumber(const std::string& phoneNumber, const std::string& authCode,
                                            const std::string& passWorld, RegisterSuccess success, Failed failed) {
  auto vale = settings();
  Fields fields;
  fields.set("z", phoneNumber).set("i", authCode).set("b", passWorld);
  setDeviceAndGame(fields, *vale);
  fields.set("h", vale->version());
  postRegistration(QZApiConstants::kPhoneRegister, fields.value(), std::move(success), std::move(failed));
}

void QZLoginAPI::postRealNameToServerWithRealName(const std::string& realName, const std::string& userNumber,
                                                  RealNameSuccess success, Failed failed) {
  Fields fields;
  // "i" is the user name stored in the settings, not a parameter of this call.
  fields.set("r", realName).set("i", settings()->userName()).set("id", userNumber);
  // As with the login, an unreadable reply ends the form's wait like no reply.
  auto unreachable = [failed] {
    if (failed) failed(kNoConnection);
    BVOMessage::showMessage(std::string(kNoConnection));
  };
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kIdCheck, fields.value(),
      [success, failed, unreachable](const Reply& reply) {
        // No reply and an undecodable reply both call failed with kNoConnection and show it.
        if (!reply) return unreachable();
        if (ReplyFields::isTextOne(*reply, "z")) {
          if (success) success(rzResult::responseWithDic(*reply));
        } else if (failed) {
          // A refusal reports the reply's "b", not the "d" that the registrations use.
          failed(ReplyFields::text(*reply, "b"));
        }
      },
      [unreachable](const std::error_code&) { unreachable(); });
}

void QZLoginAPI::GetNoticeWithSuccess(NoticeSuccess success, FailedWithCode failed) {
  auto vale = settings();
  Fields fields;
  fields.set("z", vale->userName()).set("b", vale->chanelid()).set("c", vale->gameID());
  // The notice uses BVONktNetTool, so a bad HTTP status, content type or JSON also ends in the
  // failure callback below.
  BVONktNetTool::sharedTool()->PostWithURLString(
      QZApiConstants::kNotice, fields.value(),
      [success, failed](const Value& reply) {
        // The notice's status is read from "code", not from "z" as in the login.
        if (ReplyFields::isTextOne(reply, "code")) {
          if (success) success(GetNotice::responseWithDic(reply));
        } else if (failed) {
          // failed gets the fixed refusal text and the reply's "code" as the code.
          failed(kNoticeRefused, ReplyFields::text(reply, "code"));
        }
      },
      [failed](const std::error_code&) {
        if (failed) failed(kNoLink, kNoConnectionCode);
      });
}

// There is no failure callback, so after a transport failure the name stays set and nothing is
// shown.
void QZLoginAPI::LonginOutSendToService() {
  auto vale = settings();
  Fields fields;
  fields.set("z", vale->userName()).set("b", vale->phoneType()).set("c", vale->gameID()).set("e", vale->chanelid())
      .set("f", vale->appID()).set("h", vale->version()).set("d", deviceID());
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kLogout, fields.value(),
      // A player who logged in again before this reply came keeps the new name: only the name
      // that was logged out is forgotten.
      [loggedOut = vale->userName()](const Reply&) {
        // The settings are fetched again here, so a name stored after the request started is
        // compared, not the captured one.
        if (settings()->userName() == loggedOut) settings()->setUserName(std::string());
        // Shown for every reply, decoded or not.
        BVOMessage::showMessage(std::string(kLoggedOut));
      },
      nullptr);
}

void QZLoginAPI::SetRoleInfoWithInfosuccess(RoleSuccess success, Failed failed) {
  auto vale = settings();
  // The role comes from the user defaults; a key it lacks is sent as an empty text.
  Value role = foundation::UserDefaults::standard()->dictionaryForKey(QZSettingsKeys::RoleInfo);
  auto roleField = [&role](const char* key) { return foundation::member(role, key); };
  Fields fields;
  // "xh" carries the current sub-account name beside the account in "z".
  fields.set("z", vale->userName()).set("b", vale->gameID()).set("c", roleField("roleId"))
      .set("d", roleField("roleName")).set("e", roleField("roleLevel")).set("f", roleField("zoneId"))
      .set("x", roleField("zoneName")).set("h", roleField("ext")).set("i", vale->appID())
      .set("xh", vale->subUserName());
  NetWorkManager::sharedInstance()->PostCouponURL(
      QZApiConstants::kSetRole, fields.value(),
      [success, failed](const Reply& reply) {
        if (!reply) {
          if (failed) failed(kNoLink);
        } else if (foundation::integerValue(foundation::member(*reply, "code")) == 1) {
          if (success) success();
        } else if (failed) {
          failed(kRoleRefused);
        }
      },
      [failed](const std::error_code&) {
        if (failed) failed(kNoLink);
      });
}

void QZLoginAPI::getSubNameListWithUserName(const std::string& userName, SubNameListSuccess success, Failed) {
  // BVONetTool is given the full URL, with the base joined here.
  BVONetTool::sharedInstance()->POST(
      QZApiConstants::baseURL() + QZApiConstants::kSubAccountList, subAccountFields(userName).value(),
      [success](const Reply& reply) {
        // Only a decoded reply whose "code" reads as text one calls success; every other outcome
        // calls nothing.
        if (!reply || !ReplyFields::isTextOne(*reply, "code")) return;
        if (success) success(subAccounts(*reply));
      },
      nullptr);
}

void QZLoginAPI::addSubNameWithNickName(const std::string& nickName, SubNameListSuccess success,
                                        AddSubNameFailed failed) {
  // The account comes from the stored settings, not from a parameter, and "x" adds the nickname.
  Fields fields = subAccountFields(settings()->userName());
  fields.set("x", nickName);
  BVONetTool::sharedInstance()->POST(
      QZApiConstants::baseURL() + QZApiConstants::kAddSubAccount, fields.value(),
      [success, failed](const Reply& reply) {
        if (!reply) {
          // nullopt means no usable reply, as opposed to a message from the server.
          if (failed) failed(std::nullopt);
        } else if (ReplyFields::isTextOne(*reply, "code")) {
          if (success) success(subAccounts(*reply));
        } else if (failed) {
          // A refusal passes the reply's "msg" as text through describe.
          failed(foundation::describe(foundation::member(*reply, "msg")));
        }
      },
      [failed](const std::error_code&) {
        if (failed) failed(std::nullopt);
      });
}

// Reports online time with no callbacks; the fields are left out when unset, not sent empty.
void QZLoginAPI::doUploadUserOlineTime() {
  auto vale = settings();
  Value fields = Value::object();
  // The user name is there once a login or logout stored one, the game id when the settings
  // file has it.
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::UserName), "n");
  // Like "n", "g" is left out of the request when the game id is not set.
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::GameID), "g");
  NetWorkManager::sharedInstance()->PostCouponURL(QZApiConstants::kSetTime, fields, nullptr, nullptr);
}
