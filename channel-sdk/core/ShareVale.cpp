/*
 * Holds the SDK's shared state in one replaceable instance. Counters, names and flags are written
 * straight to the user defaults and read back from them on each call. App key, game id, app id,
 * channel id and system version are read once from the bundle's "QZ" property list, the channel
 * folder or the device, and are cached in memory; the signed-in password lives in the keychain.
 * Each cache is filled by reading outside the mutex and storing under it only while still empty,
 * so a value set in the meantime wins. Setting a cached value to nullopt makes the next read fetch
 * it again.
 */
#include "channel-sdk/core/ShareVale.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"
#include "foundation/UserDefaults.h"
#include "foundation/ValueText.h"
#include "net/DeviceInfo.h"

namespace fs = std::filesystem;

namespace {

// The phone type given while none has been set.
constexpr const char* kPhoneType = "3";

foundation::Singleton<ShareVale>& holder() {
  // distroyInstance resets this holder, so the next sharedInstance builds a fresh instance with
  // empty caches.
  static foundation::Singleton<ShareVale> h;
  return h;
}

std::shared_ptr<foundation::UserDefaults> defaults() { return foundation::UserDefaults::standard(); }

bool writeThrough(const char* key, foundation::Value value) {
  auto store = defaults();
  const bool stored = store->setObject(key, std::move(value));
  // Every write is synchronized at once; only setObject's result is returned.
  store->synchronize();
  return stored;
}

bool writeText(const char* key, const std::optional<std::string>& text) {
  // A missing text is stored as a null value in place of the text.
  return writeThrough(key, text ? foundation::Value(*text) : foundation::Value());
}

std::optional<std::string> storedText(const char* key) {
  auto store = defaults();
  // Unlike the getters, which return a plain text, this tells a key never written apart from a
  // stored empty text.
  if (!store->hasKey(key)) return std::nullopt;
  return store->stringForKey(key);
}

// The first entry of the channel folder, as a path relative to it. Entries are taken in name
// order, a folder before what it holds, so the first is the smallest name at the top level and
// the same folder always gives the same id.
std::optional<std::string> firstChannelEntry(const fs::path& folder) {
  std::error_code error;
  // Any filesystem error gives either nothing or the smallest name seen before the error; nothing
  // is thrown.
  if (!fs::is_directory(folder, error)) return std::nullopt;
  std::optional<fs::path> first;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    auto name = it->path().filename();
    if (!first || name < *first) first = std::move(name);
  }
  if (!first) return std::nullopt;
  return first->string();
}

std::string withoutBlanksAndLineFeeds(std::string text) {
  // Only spaces and line feeds are removed: "ab 1\n" becomes "ab1", while tabs and carriage
  // returns stay.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

}  // namespace

std::shared_ptr<ShareVale> ShareVale::sharedInstance() {
  return holder().get([] { return std::make_shared<ShareVale>(); });
}

void ShareVale::distroyInstance() { holder().reset(); }

std::uint64_t ShareVale::loginStyle() const {
  return static_cast<std::uint64_t>(defaults()->integerForKey(QZSettingsKeys::LoginStyle));
}

bool ShareVale::setLoginStyle(std::uint64_t loginStyle) { return writeThrough(QZSettingsKeys::LoginStyle, loginStyle); }

// A set app key is held only in memory and is never written back to the plist; with neither a set
// key nor a plist entry, the key is empty.
std::string ShareVale::appKey() { return cachedPlistText(appKey_, "QELT_APPKEY").value_or(""); }

void ShareVale::setAppKey(std::optional<std::string> appKey) {
  std::lock_guard lock(mutex_);
  appKey_ = std::move(appKey);
}

std::string ShareVale::gameID() { return cachedPlistText(gameID_, "QELT_GAMEID").value_or(""); }

void ShareVale::setGameID(std::optional<std::string> gameID) {
  std::lock_guard lock(mutex_);
  gameID_ = std::move(gameID);
}

std::string ShareVale::appID() { return cachedPlistText(appID_, "QELT_APPID").value_or(""); }

void ShareVale::setAppID(std::optional<std::string> appID) {
  std::lock_guard lock(mutex_);
  appID_ = std::move(appID);
}

// The persisted getters read the defaults on each call, and the setters return whether setObject
// accepted the value.
std::string ShareVale::ptbValue() const { return defaults()->stringForKey(QZSettingsKeys::PtbValue); }

bool ShareVale::setPtbValue(const std::optional<std::string>& ptbValue) {
  return writeText(QZSettingsKeys::PtbValue, ptbValue);
}

std::string ShareVale::chanelid() { return knownChanelid().value_or(""); }

std::optional<std::string> ShareVale::knownChanelid() {
  {
    std::lock_guard lock(mutex_);
    if (chanelid_) return chanelid_;
  }
  // The lookup touches the bundle and files, so it runs outside the lock. A nullopt result is not
  // cached, and the next call looks again.
  auto worked = workOutChanelid();
  std::lock_guard lock(mutex_);
  // A value stored by another thread during the lookup is kept, and the worked-out one is dropped.
  if (!chanelid_) chanelid_ = std::move(worked);
  return chanelid_;
}

void ShareVale::setChanelid(std::optional<std::string> chanelid) {
  std::lock_guard lock(mutex_);
  chanelid_ = std::move(chanelid);
}

std::optional<std::string> ShareVale::workOutChanelid() const {
  auto bundle = foundation::Bundle::main();
  std::optional<std::string> entry;
  if (auto folder = bundle->pathForResource("Channel", "", "QZAppInfo")) entry = firstChannelEntry(*folder);
  // The plist is read even when the folder entry is used.
  auto agent = foundation::optionalMemberText(getQZPlist(), "QELT_AGENT");
  // A non-empty folder entry wins over "QELT_AGENT", even one that strips down to an empty text.
  if (entry && !entry->empty()) return withoutBlanksAndLineFeeds(*entry);
  return agent;
}

std::string ShareVale::noticeId() const { return defaults()->stringForKey(QZSettingsKeys::NoticeId); }

bool ShareVale::setNoticeId(const std::optional<std::string>& noticeId) {
  return writeText(QZSettingsKeys::NoticeId, noticeId);
}

std::string ShareVale::phoneType() const {
  std::lock_guard lock(mutex_);
  return phoneType_.value_or(kPhoneType);
}

void ShareVale::setPhoneType(std::optional<std::string> phoneType) {
  std::lock_guard lock(mutex_);
  phoneType_ = std::move(phoneType);
}

std::string ShareVale::version() {
  {
    std::lock_guard lock(mutex_);
    if (version_) return *version_;
  }
  // Read once: the system version stays for the instance's life unless setVersion replaces it.
  auto system = net::DeviceInfo::systemVersion();
  std::lock_guard lock(mutex_);
  if (!version_) version_ = std::move(system);
  return *version_;
}

void ShareVale::setVersion(std::optional<std::string> version) {
  std::lock_guard lock(mutex_);
  version_ = std::move(version);
}

std::string ShareVale::userName() const { return defaults()->stringForKey(QZSettingsKeys::UserName); }

bool ShareVale::setUserName(const std::optional<std::string>& userName) {
  return writeText(QZSettingsKeys::UserName, userName);
}

std::string ShareVale::isRz() const { return defaults()->stringForKey(QZSettingsKeys::IsRz); }

bool ShareVale::setIsRz(const std::optional<std::string>& isRz) { return writeText(QZSettingsKeys::IsRz, isRz); }

std::string ShareVale::sid() const { return defaults()->stringForKey(QZSettingsKeys::Sid); }

bool ShareVale::setSid(const std::optional<std::string>& sid) { return writeText(QZSettingsKeys::Sid, sid); }

std::string ShareVale::subUserName() const { return defaults()->stringForKey(QZSettingsKeys::SubUserName); }

bool ShareVale::setSubUserName(const std::optional<std::string>& subUserName) {
  return writeText(QZSettingsKeys::SubUserName, subUserName);
}

// Reading may delete the defaults entry and write the keychain, so this getter has lasting
// effects.
std::string ShareVale::passWord() const {
  auto store = defaults();
  if (auto stored = QZPasswordStore::passwordForKey(QZSettingsKeys::Password)) {
    // The keychain's item wins; a copy in clear beside it has no use and does not stay.
    if (store->hasKey(QZSettingsKeys::Password)) writeThrough(QZSettingsKeys::Password, nullptr);
    return *stored;
  }
  // With no keychain item and no old entry, the result is an empty text.
  if (!store->hasKey(QZSettingsKeys::Password)) return "";
  // A password that an earlier version left in the defaults file moves to the keychain and
  // leaves the file even when the keychain refuses it: it is never kept there in clear.
  std::string old = store->stringForKey(QZSettingsKeys::Password);
  // An empty old password makes setPassword remove the item rather than store it, so only a
  // non-empty one is reported as lost.
  if (!QZPasswordStore::setPassword(old, QZSettingsKeys::Password) && !old.empty())
    foundation::log("ShareVale: the stored password could not be moved to the keychain and is dropped");
  writeThrough(QZSettingsKeys::Password, nullptr);
  return old;
}

void ShareVale::setPassWord(const std::optional<std::string>& passWord) {
  // The keychain's result is ignored; a clear copy in the defaults is removed either way.
  QZPasswordStore::setPassword(passWord, QZSettingsKeys::Password);
  if (defaults()->hasKey(QZSettingsKeys::Password)) writeThrough(QZSettingsKeys::Password, nullptr);
}

std::int64_t ShareVale::suHomeCount() const { return defaults()->integerForKey(QZSettingsKeys::SuHomeCount); }

bool ShareVale::setSuHomeCount(std::int64_t count) { return writeThrough(QZSettingsKeys::SuHomeCount, count); }

std::int64_t ShareVale::suGiftCount() const { return defaults()->integerForKey(QZSettingsKeys::SuGiftCount); }

bool ShareVale::setSuGiftCount(std::int64_t count) { return writeThrough(QZSettingsKeys::SuGiftCount, count); }

std::int64_t ShareVale::suCouponCount() const { return defaults()->integerForKey(QZSettingsKeys::SuCouponCount); }

bool ShareVale::setSuCouponCount(std::int64_t count) { return writeThrough(QZSettingsKeys::SuCouponCount, count); }

std::string ShareVale::userID() const {
  std::lock_guard lock(mutex_);
  // userID, productName and productDesc live only in this instance, so a fresh instance after
  // distroyInstance starts with them empty.
  return userID_;
}

void ShareVale::setUserID(std::string userID) {
  std::lock_guard lock(mutex_);
  userID_ = std::move(userID);
}

std::string ShareVale::productName() const {
  std::lock_guard lock(mutex_);
  return productName_;
}

void ShareVale::setProductName(std::string productName) {
  std::lock_guard lock(mutex_);
  productName_ = std::move(productName);
}

std::string ShareVale::productDesc() const {
  std::lock_guard lock(mutex_);
  return productDesc_;
}

void ShareVale::setProductDesc(std::string productDesc) {
  std::lock_guard lock(mutex_);
  productDesc_ = std::move(productDesc);
}

foundation::Value ShareVale::getQZPlist() const {
  // Read from the bundle on every call and not cached. A missing list, or one that is not a
  // dictionary, gives a null value.
  auto plist = foundation::Bundle::main()->propertyList("QZ");
  if (!plist || !plist->is_object()) return nullptr;
  return *std::move(plist);
}

std::optional<std::string> ShareVale::textIfSet(Text which) {
  // The defaults-backed cases tell absent apart from empty. The plist-backed ones go through the
  // same caches as their getters, so a lookup here also fills those caches.
  switch (which) {
    case Text::NoticeId: return storedText(QZSettingsKeys::NoticeId);
    case Text::UserName: return storedText(QZSettingsKeys::UserName);
    case Text::SubUserName: return storedText(QZSettingsKeys::SubUserName);
    case Text::GameID: return cachedPlistText(gameID_, "QELT_GAMEID");
    case Text::AppID: return cachedPlistText(appID_, "QELT_APPID");
    case Text::Chanelid: return knownChanelid();
  }
  // Reached only for a value outside the listed enumerators.
  return std::nullopt;
}

std::optional<std::string> ShareVale::cachedPlistText(std::optional<std::string>& cache, const char* key) {
  {
    std::lock_guard lock(mutex_);
    // cache must be a member of this instance, since it is guarded by mutex_.
    if (cache) return cache;
  }
  auto read = foundation::optionalMemberText(getQZPlist(), key);
  std::lock_guard lock(mutex_);
  // A missing plist key leaves the cache empty, so later calls read the plist again; a setter's
  // value stored in the meantime is kept.
  if (!cache) cache = std::move(read);
  return cache;
}
