#pragma once
// The account requests of the channel SDK, which any object may send: login, account and phone
// registration, the SMS code, the real-name upload, the login notice, logout, role upload, the
// sub-account list and the online-time upload; and the list of remembered accounts that a
// successful login keeps.
//
// Each request reads the account state and the game's identity from ShareVale when it is sent,
// posts through one of the channel clients and turns the reply into a reply model. Callbacks
// run on the main thread. Requests start on the main thread, except the role upload, which may
// start on any thread.
//
// Remembered accounts: the user-defaults list "QZ_accounts", newest last, one entry per name,
// each entry a list whose first element is the name. Their passwords live in the keychain
// (QZPasswordStore, "QZ_accounts/" + name), never in the defaults file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel-sdk/api/BVOSubNameModel.h"
#include "channel-sdk/api/GetNotice.h"
#include "channel-sdk/api/LoginResult.h"
#include "channel-sdk/api/RegisterResult.h"
#include "channel-sdk/api/rzResult.h"

struct QZLoginAPI {
  using LoginSuccess = std::function<void(const std::shared_ptr<LoginResult>& result)>;
  using RegisterSuccess = std::function<void(const std::shared_ptr<RegisterResult>& result)>;
  using RealNameSuccess = std::function<void(const std::shared_ptr<rzResult>& result)>;
  using NoticeSuccess = std::function<void(const std::shared_ptr<GetNotice>& notice)>;
  using RoleSuccess = std::function<void()>;
  using SubNameListSuccess = std::function<void(const std::vector<std::shared_ptr<BVOSubNameModel>>& list)>;
  using Failed = std::function<void(const std::string& message)>;
  // The server's refusal as "%@" shows its "msg"; nullopt when no answer came back.
  using AddSubNameFailed = std::function<void(const std::optional<std::string>& refusal)>;
  using FailedWithCode = std::function<void(const std::string& message, const std::string& code)>;

  // The texts of a request that did not reach the server (or got no readable answer back). The
  // two differ in their third character.
  static constexpr const char* kNoConnection = "无法连接服务器";
  static constexpr const char* kNoLink = "无法链接服务器";
  // The code that goes with them where a failure carries one.
  static constexpr const char* kNoConnectionCode = "501";

  // "login/dologin". Success ("z" is "1") first remembers the account, then reports the reply.
  // A refusal reports the reply's "x" and "z". No answer, or one that does not decode, reports
  // kNoConnection with kNoConnectionCode and then shows it as a toast.
  static void LonginWithUsername(const std::string& userName, const std::string& passWorld, LoginSuccess success,
                                 FailedWithCode failed);
  // Remembers the account of a successful login: its entry moves to the end of "QZ_accounts"
  // holding the name alone, its password goes to the keychain, and entries that earlier
  // versions wrote with a password beside the name are converted on the way.
  static void userLoginInfoWriteToLocal(const LoginResult& result);
  // "login/register". Anything but "z" "1" reports the reply's "d" (empty when there is none);
  // no answer reports kNoLink.
  static void registerNewWithUsername(const std::string& userName, const std::string& passWorld,
                                      RegisterSuccess success, Failed failed);
  // "login/yzm". Success carries a result whose only field is the reply's message "d".
  static void getAuthCodeWithPhoneNumber(const std::string& phoneNumber, RegisterSuccess success, Failed failed);
  // "login/phoneRegister", answered as the account registration.
  static void registerNewWithPhoneNumber(const std::string& phoneNumber, const std::string& authCode,
                                         const std::string& passWorld, RegisterSuccess success, Failed failed);
  // "login/idcheck". A refusal reports the reply's "b"; no answer, or one that does not decode,
  // reports kNoConnection and shows it as a toast.
  static void postRealNameToServerWithRealName(const std::string& realName, const std::string& userNumber,
                                               RealNameSuccess success, Failed failed);
  // "Sdkmsg/indexios" (form fields). Success needs "code" to be the text "1"; anything else
  // reports "获取失败" with the reply's "code"; no answer reports kNoLink with kNoConnectionCode.
  static void GetNoticeWithSuccess(NoticeSuccess success, FailedWithCode failed);
  // "login/logout". Any answer empties the stored user name, unless another name has been
  // stored since, and shows "退出成功"; without an answer nothing changes.
  static void LonginOutSendToService();
  // "User/setRole" with the role last stored under "roleInfo". Success needs "code" read as an
  // integer to be 1; another code reports "信息错误"; no answer, or one that does not decode,
  // reports kNoLink.
  static void SetRoleInfoWithInfosuccess(RoleSuccess success, Failed failed);
  // "login/iosxiaohao" (gzip reply). Only a reply whose "code" is the text "1" is reported, with
  // one model per element of its "data" list; every other outcome calls neither callback (the
  // screen then keeps its empty list), so failed is never called.
  static void getSubNameListWithUserName(const std::string& userName, SubNameListSuccess success, Failed failed);
  // "login/iosaddxiaohao" for the signed-in account (BVONetTool). A reply whose "code" is the
  // text "1" reports the account's new list, one model per element of its "data"; any other
  // reply reports its "msg"; no reply object, or no answer at all, reports nullopt.
  static void addSubNameWithNickName(const std::string& nickName, SubNameListSuccess success, AddSubNameFailed failed);
  // "login/setTime"; the reply and any failure are ignored. Unlike every other request, a value
  // that is not there leaves its field out instead of sending an empty text.
  static void doUploadUserOlineTime();
};
