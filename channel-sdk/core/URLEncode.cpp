/*
 * Stateless text helpers: hashing and hex, percent-escaping through GB 18030, trimming by Unicode
 * code point, whole-text pattern checks, and the signed web query and order numbers. Text is first
 * turned into UTF-16 and then into code points, so trimming and escaping act on whole characters
 * rather than bytes. Patterns are compiled once into function-local statics and shared across
 * threads. Each time-based builder splits into a wrapper that reads the clock or a random source
 * and an "At" form whose output depends only on its arguments.
 */
#include "channel-sdk/core/URLEncode.h"

#include <glib.h>

#include <cmath>
#include <random>
#include <string_view>

#include "channel-sdk/core/ShareVale.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Coding.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"

namespace {

// Used both as the resource name looked up with type "bundle" and as the "QZSDK.bundle/" prefix of
// image paths.
constexpr const char* kResourceBundle = "QZSDK";
// Settings key whose text signs the web query; the stored app key plays no part in that sign.
constexpr const char* kSigningKeySetting = "ChannelWebSigningKey";

// --- Characters ---

// The text as valid UTF-8 (malformed bytes read as U+FFFD, the way every text helper reads them).
std::string validUtf8(const std::string& text) { return foundation::fromUtf16(foundation::toUtf16(text)); }

// Tabs plus every character in the Unicode space-separator category; line breaks are left to
// isLineBreak.
bool isSpaceOrTab(char32_t c) {
  return c == U'\t' || g_unichar_type(static_cast<gunichar>(c)) == G_UNICODE_SPACE_SEPARATOR;
}

// LF, VT, FF and CR (0x0A to 0x0D), NEL, and the Unicode line and paragraph separators.
bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The code points of a text.
std::u32string codePoints(const std::string& text) {
  // Going through UTF-16 turns malformed bytes into U+FFFD first; the UTF-16 length bounds the
  // code-point count, hence the reserve.
  std::u16string units = foundation::toUtf16(text);
  std::u32string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // A high surrogate followed by a low one joins into one code point, e.g. D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; an unpaired surrogate is kept as its own value.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

std::string utf8Of(char32_t c) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator, so the length it returns bounds
  // the copy.
  char buffer[8];
  int length = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

template <typename Drop>
std::string trimmedBy(const std::string& text, Drop drop) {
  // Both ends are scanned over code points, so a multi-byte space is dropped whole; a text made
  // only of dropped characters gives "".
  std::u32string points = codePoints(text);
  std::size_t begin = 0;
  std::size_t end = points.size();
  while (begin < end && drop(points[begin])) ++begin;
  while (end > begin && drop(points[end - 1])) --end;
  std::string out;
  // The kept code points are re-encoded, so the result is valid UTF-8 even when the input was not.
  for (std::size_t i = begin; i < end; ++i) out += utf8Of(points[i]);
  return out;
}

// --- Patterns ---

// A compiled pattern that must match the whole text. GRegex objects are immutable and may be
// used from any thread; a match that exceeds the engine's limits counts as no match.
class WholePattern {
 public:
  explicit WholePattern(const std::string& pattern) {
    // The anchors wrap the whole alternation, so a pattern with alternatives must cover the text
    // from start to end rather than match a part of it.
    std::string whole = "\\A(?:" + pattern + ")\\z";
    // A pattern that fails to compile leaves regex_ null, and then every match answers false.
    regex_ = g_regex_new(whole.c_str(), G_REGEX_OPTIMIZE, static_cast<GRegexMatchFlags>(0), nullptr);
  }
  // Copying is deleted because the object holds one reference that the destructor drops.
  WholePattern(const WholePattern&) = delete;
  WholePattern& operator=(const WholePattern&) = delete;
  ~WholePattern() {
    if (regex_) g_regex_unref(regex_);
  }

  bool matches(const std::string& text) const {
    if (!regex_) return false;
    // GRegex in its default mode expects valid UTF-8, so the text is repaired first.
    std::string valid = validUtf8(text);
    return g_regex_match_full(regex_, valid.data(), static_cast<gssize>(valid.size()), 0,
                              static_cast<GRegexMatchFlags>(0), nullptr, nullptr);
  }

 private:
  GRegex* regex_ = nullptr;
};

// Built once, on first call, in a thread-safe static; index must be below 5, the array's size, as
// nothing here checks it.
const WholePattern& telephonePattern(std::size_t index) {
  static const WholePattern patterns[] = {
      WholePattern(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)"),
      WholePattern(R"(^0(10|2[0-5789]|\d{3})\d{7,8}$)"),
      WholePattern(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)"),
      WholePattern(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)"),
      WholePattern(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)"),
  };
  return patterns[index];
}

const WholePattern& emailPattern() {
  static const WholePattern pattern(
      R"re((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))re");
  return pattern;
}

const WholePattern& weakPasswordPattern() {
  // The two lookaheads only test that a digit and a letter appear somewhere; the 6 to 20 length is
  // counted in characters, since GRegex matches in UTF-8 mode.
  static const WholePattern pattern(R"(^(?=.*\d.*)(?=.*[a-zA-Z].*).{6,20}$)");
  return pattern;
}

// --- Percent-escaping ---

bool staysUnescaped(char32_t c) {
  // Only these 65 ASCII characters pass through; everything else, spaces included, is escaped.
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'-' ||
         c == U'_' || c == U'.';
}

// The character's bytes in GB 18030, which encodes every Unicode character.
std::string gb18030Of(char32_t c) {
  std::string utf8 = utf8Of(c);
  gsize written = 0;
  // When the conversion fails, the character's UTF-8 bytes are escaped instead.
  gchar* converted = g_convert(utf8.data(), static_cast<gssize>(utf8.size()), "GB18030", "UTF-8", nullptr, &written, nullptr);
  if (!converted) return utf8;
  std::string bytes(converted, written);
  g_free(converted);
  return bytes;
}

std::string percentEscaped(std::string_view bytes) {
  std::string out;
  // Each byte separately, so a character of n bytes becomes n groups of "%" and two hex digits.
  for (char byte : bytes) out += "%" + foundation::hexEncode(std::string_view(&byte, 1), true);
  return out;
}

// --- Time ---

std::uint32_t random32() {
  // A new device is opened on each call.
  std::random_device device;
  return static_cast<std::uint32_t>(device());
}

std::string signatureText(const std::string& userName, const std::string& appkey, const std::string& loginTime) {
  // Field names and order must be identical for the verifier and the web query, as both hash
  // through this one function.
  return "username=" + userName + "&appkey=" + appkey + "&logintime=" + loginTime;
}

}  // namespace

namespace URLEncode {

std::string md5String(const std::string& text) { return foundation::md5Hex(text); }

std::string stringFromBytes(const unsigned char* bytes, std::size_t length) {
  // A null pointer or zero length gives "" before the pointer is touched.
  if (!bytes || length == 0) return "";
  return foundation::hexEncode(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

std::string URLEncodedString(const std::string& text) {
  std::string out;
  // Example: "a b" gives "a%20b"; a non-ASCII character becomes one escape per GB 18030 byte.
  for (char32_t c : codePoints(text)) {
    if (staysUnescaped(c)) out += static_cast<char>(c);
    else if (c < 0x80) out += percentEscaped(std::string(1, static_cast<char>(c)));
    else out += percentEscaped(gb18030Of(c));
  }
  return out;
}

// Only spaces and tabs count as blank, so "\n" is not empty here.
bool isEmptyOrWhitespace(const std::string& text) { return trimmedWhitespaceString(text).empty(); }

std::string trimmedWhitespaceString(const std::string& text) { return trimmedBy(text, isSpaceOrTab); }

std::string trimmedWhitespaceAndNewlineString(const std::string& text) {
  return trimmedBy(text, [](char32_t c) { return isSpaceOrTab(c) || isLineBreak(c); });
}

bool isTelephone(const std::string& text) {
  for (std::size_t i = 0; i < 5; ++i) {
    if (telephonePattern(i).matches(text)) return true;
  }
  return false;
}

// Lower-cased first because the pattern spells letters only in lower case and is compiled without
// a caseless flag.
bool isEmail(const std::string& text) { return emailPattern().matches(foundation::lowercased(text)); }

bool isWeakPswd(const std::string& text) { return weakPasswordPattern().matches(text); }

bool isSignWithUserName(const std::string& sign, const std::string& userName, const std::string& appkey,
                        const std::string& sinceTime) {
  // Plain string equality, so the sign must be exactly the lower-case hex digest.
  return sign == md5String(signatureText(userName, appkey, sinceTime));
}

std::string getImagePath(const std::string& imageName) {
  // Only the resource's presence is checked; the path returned is relative, not the one found.
  if (!foundation::Bundle::main()->pathForResource(kResourceBundle, "bundle")) return imageName;
  return foundation::format("%s.bundle/%s", kResourceBundle, imageName);
}

std::string getWebViewURLArgument() { return getWebViewURLArgumentAt(foundation::wallClockSeconds()); }

std::string getWebViewURLArgumentAt(double secondsSince1970) {
  auto settings = ShareVale::sharedInstance();
  std::string userName = settings->userName();
  std::string gameID = settings->gameID();
  // One rounded second in both places, so the server checks the sign over the time it receives.
  std::string loginTime = foundation::format("%.0f", secondsSince1970);
  std::string sign = md5String(signatureText(userName, foundation::Settings::text(kSigningKeySetting), loginTime));
  // The game id fills both gid and gameid; all values are inserted as they are, without
  // percent-escaping.
  return foundation::format("?gid=%s&gameid=%s&sid=%s&username=%s&logintime=%s&sign=%s&device=ios", gameID, gameID,
                            settings->sid(), userName, loginTime, sign);
}

std::string getBundlePath() {
  auto main = foundation::Bundle::main();
  // Absolute path of the resource bundle when found, otherwise the main bundle's own path.
  if (auto path = main->pathForResource(kResourceBundle, "bundle")) return path->string();
  return main->path().string();
}

std::string getOrderNumber() { return orderNumberAt(foundation::wallClockSeconds(), random32()); }

std::string orderNumberAt(double secondsSince1970, std::uint32_t random) {
  // The suffix keeps to 32 bits as it is added, so the largest random numbers wrap round.
  std::uint32_t suffix = static_cast<std::uint32_t>(random + 1000u) % 10000u;
  // "%.f" rounds the milliseconds to a whole number, e.g. 1700000000.1234 s gives "1700000000123",
  // and with suffix 1005 the order number is "17000000001231005".
  return foundation::format("%.f%ld", secondsSince1970 * 1000, static_cast<long>(suffix));
}

bool isNumber(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  // Only the character set is checked, so "." and "1..2" pass too.
  return text->find_first_not_of("0123456789.") == std::string::npos;
}

// "%0.f" has precision zero, so the second is rounded like the web query's login time.
std::string getNowTimeTimestamp() { return foundation::format("%0.f", foundation::wallClockSeconds()); }

}  // namespace URLEncode
