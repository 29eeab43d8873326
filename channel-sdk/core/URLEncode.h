#pragma once
// Text helpers of the channel SDK: the MD5 digest, the signed query of the channel's web pages,
// the channel resource bundle "QZSDK.bundle", order numbers, time stamps, and a few percent-
// escaping, trimming and validating helpers. No state of its own; safe from any thread.
//
// The first group takes the text it works on as its first argument.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace URLEncode {

// MD5 of the text's bytes as 32 lower-case hexadecimal digits.
std::string md5String(const std::string& text);
// Each byte as two lower-case hexadecimal digits, in order; no bytes give "".
std::string stringFromBytes(const unsigned char* bytes, std::size_t length);
// Percent-escapes the text's GB 18030 bytes: only ASCII letters, digits and "-", "_", "."
// stay as they are.
std::string URLEncodedString(const std::string& text);
// True for "" and for texts of space characters and tabs only (line breaks are not blank here).
bool isEmptyOrWhitespace(const std::string& text);
// Without leading and trailing space characters and tabs.
std::string trimmedWhitespaceString(const std::string& text);
// Without leading and trailing space characters, tabs and line breaks.
std::string trimmedWhitespaceAndNewlineString(const std::string& text);
// A mainland mobile or fixed-line number, the whole text.
bool isTelephone(const std::string& text);
// An e-mail address by RFC 5322's address pattern, the whole (lower-cased) text.
bool isEmail(const std::string& text);
// 6 to 20 characters with at least one digit and one Latin letter.
bool isWeakPswd(const std::string& text);
// Whether sign is the MD5 of "username=<userName>&appkey=<appkey>&logintime=<sinceTime>".
bool isSignWithUserName(const std::string& sign, const std::string& userName, const std::string& appkey,
                        const std::string& sinceTime);
// "QZSDK.bundle/<imageName>" when the main bundle holds the channel resource bundle, else the name.
std::string getImagePath(const std::string& imageName);

// The signed query that the channel's web pages receive:
// "?gid=..&gameid=..&sid=..&username=..&logintime=..&sign=..&device=ios", signed with the
// setting "ChannelWebSigningKey" over the stored user name and the current second.
std::string getWebViewURLArgument();
// The same at a given time (seconds since 1970).
std::string getWebViewURLArgumentAt(double secondsSince1970);
// The channel resource bundle's path, or the main bundle's when it has none.
std::string getBundlePath();
// A new order number: the current milliseconds since 1970 followed by a random 1-4 digit suffix.
std::string getOrderNumber();
// The same at a given time (seconds since 1970) with a given 32-bit random number.
std::string orderNumberAt(double secondsSince1970, std::uint32_t random);
// True when the text is not empty and holds only "0123456789." ("1.2.3" passes, "-1" fails).
bool isNumber(const std::optional<std::string>& text);
// The current whole second since 1970 (rounded), as decimal text.
std::string getNowTimeTimestamp();

}  // namespace URLEncode
