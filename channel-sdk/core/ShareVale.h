#pragma once
// The channel SDK's settings: the game's identity from the bundle file "QZ.plist", the channel
// id, a few device values and the signed-in account's state. The account state lives in the
// user defaults (QZSettingsKeys) and is written through at once; the password lives in the
// keychain (QZPasswordStore). Values read from the bundle are kept once they have a value.
//
// Texts read as "" when nothing is stored; a setter given std::nullopt removes the stored value.
// A setter of a stored value answers false when the user defaults refused it (only a size or
// depth they could not read back; they log why): the value stored before stays.
// Callable from any thread: the stores are thread-safe and the values kept in memory are guarded.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Value.h"

class ShareVale {
 public:
  static std::shared_ptr<ShareVale> sharedInstance();
  // Drops the instance; the next sharedInstance() makes a new one.
  static void distroyInstance();

  std::uint64_t loginStyle() const;
  bool setLoginStyle(std::uint64_t loginStyle);
  std::string appKey();
  void setAppKey(std::optional<std::string> appKey);
  std::string gameID();
  void setGameID(std::optional<std::string> gameID);
  std::string appID();
  void setAppID(std::optional<std::string> appID);
  std::string ptbValue() const;
  bool setPtbValue(const std::optional<std::string>& ptbValue);
  std::string chanelid();
  void setChanelid(std::optional<std::string> chanelid);
  std::string noticeId() const;
  bool setNoticeId(const std::optional<std::string>& noticeId);
  std::string phoneType() const;
  void setPhoneType(std::optional<std::string> phoneType);
  std::string version();
  void setVersion(std::optional<std::string> version);
  std::string userName() const;
  bool setUserName(const std::optional<std::string>& userName);
  std::string isRz() const;
  bool setIsRz(const std::optional<std::string>& isRz);
  std::string sid() const;
  bool setSid(const std::optional<std::string>& sid);
  std::string subUserName() const;
  bool setSubUserName(const std::optional<std::string>& subUserName);
  // The signed-in account's password; "" when none is stored.
  std::string passWord() const;
  void setPassWord(const std::optional<std::string>& passWord);
  std::int64_t suHomeCount() const;
  bool setSuHomeCount(std::int64_t count);
  std::int64_t suGiftCount() const;
  bool setSuGiftCount(std::int64_t count);
  std::int64_t suCouponCount() const;
  bool setSuCouponCount(std::int64_t count);
  std::string userID() const;
  void setUserID(std::string userID);
  std::string productName() const;
  void setProductName(std::string productName);
  std::string productDesc() const;
  void setProductDesc(std::string productDesc);

  // The dictionary of the main bundle's "QZ.plist", read afresh; null when the file is missing
  // or holds no dictionary.
  foundation::Value getQZPlist() const;

  // A text setting as it stands, nullopt when it was never set: no such key in the user
  // defaults, nothing for it in "QZ.plist" (game and app id) and no channel id to work out.
  // The getters above read both as ""; a rule or a request that tells an empty value from a
  // missing one asks here.
  enum class Text { NoticeId, UserName, SubUserName, GameID, AppID, Chanelid };
  std::optional<std::string> textIfSet(Text which);

 private:
  // A "QZ.plist" entry kept once the file has it; nullopt while it has none.
  std::optional<std::string> cachedPlistText(std::optional<std::string>& cache, const char* key);
  std::optional<std::string> knownChanelid();
  std::optional<std::string> workOutChanelid() const;

  mutable std::mutex mutex_;
  std::optional<std::string> appKey_;
  std::optional<std::string> gameID_;
  std::optional<std::string> appID_;
  std::optional<std::string> chanelid_;
  std::optional<std::string> phoneType_ = "3";
  std::optional<std::string> version_;
  std::string userID_;
  std::string productName_;
  std::string productDesc_;
};
