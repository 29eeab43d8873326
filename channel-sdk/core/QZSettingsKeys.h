#pragma once
// The user-defaults keys of the channel SDK's persisted state.
namespace QZSettingsKeys {

inline constexpr const char* LoginStyle = "QZ_LoginStyle";        // number: 0, 1 or 2
inline constexpr const char* UserName = "QZ_username";            // text
inline constexpr const char* Password = "QZ_pwd";                 // text, earlier versions only
inline constexpr const char* Sid = "QZ_sid";                      // text
inline constexpr const char* IsRz = "QZ_isRz";                    // text
inline constexpr const char* SubUserName = "QZ_subUserName";      // text
inline constexpr const char* NoticeId = "QZ_noticeId";            // text
inline constexpr const char* PtbValue = "QZ_ptbValue";            // text
inline constexpr const char* SuHomeCount = "QZ_suHomeCount";      // integer
inline constexpr const char* SuGiftCount = "QZ_suGiftCount";      // integer
inline constexpr const char* SuCouponCount = "QZ_suCouponCount";  // integer
inline constexpr const char* Accounts = "QZ_accounts";            // array of [name] entries
inline constexpr const char* RoleInfo = "roleInfo";               // dictionary

}  // namespace QZSettingsKeys
