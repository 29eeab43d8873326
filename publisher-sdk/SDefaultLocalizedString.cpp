/*
 * Looks up the SDK's built-in texts by key in a fixed list of key and text pairs, which is turned
 * into a hash map on first use. The map holds views into the string literals, so no text is copied
 * until a lookup returns one as a std::string.
 */
#include "publisher-sdk/SDefaultLocalizedString.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// In the order the SDK has always listed them. "verifying" stands twice; the first entry, the
// general "验证中···", is the one kept.
constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
    {"loading", "加载中···"},
    {"verifying", "验证中···"},
    {"hint", "提示"},
    {"retry", "重试"},
    {"verify_fail", "登录验证失败，请检查网络连接或稍后重试(Token timeout)"},
    {"payment_failed", "支付失败"},
    {"verifying", "正在验证支付结果···"},
    {"confirm", "确定"},
    {"cancel", "取消"},
    {"update_now", "立即更新"},
    {"continue_the_game", "继续游戏"},
    {"verify_pay_fail", "支付验证失败"},
    {"verify_pay_fail_and_restart", "支付验证失败，请检查网络后尝试重启游戏"},
    {"error_parse_response", "解析错误"},
    {"error_network", "网络错误"},
    {"error_login_cancel", "登录取消"},
    {"error_login_fail", "登录失败"},
    {"error_pay_cancel", "支付取消"},
    {"error_pay_fail", "支付失败"},
    {"real_name_certificate", "实名认证"},
    {"certificationTip1", "根据文化部《网络游戏管理暂行办法》要求"},
    {"certificationTip2", "网络游戏用户需要进行实名认证"},
    {"realName", "真实姓名"},
    {"idNumber", "身份证号"},
    {"certificateNow", "立即认证"},
    {"emptyRealName", "请输入真实姓名~"},
    {"emptyIdNumber", "还没填写身份证号哦~"},
    {"invalidIDNumber", "请填写正确的身份证号哟~"},
};

// Built on the first call, and static initialisation is thread-safe; the map is allocated and
// never freed, so a lookup made while the process is exiting still finds it.
const std::unordered_map<std::string_view, std::string_view>& table() {
  static const auto* built = [] {
    auto* t = new std::unordered_map<std::string_view, std::string_view>();
    for (const auto& [key, text] : kTexts) t->emplace(key, text);  // emplace keeps the first
    return t;
  }();
  return *built;
}

}  // namespace

// The std::string key converts to a string_view for find. An unknown key gives "", and "verifying"
// gives the first of its two listed texts.
std::string SDefaultLocalizedString(const std::string& key) {
  auto it = table().find(key);
  return it == table().end() ? std::string() : std::string(it->second);
}
