#pragma once
// Digests, Base64 and gzip over OpenSSL and zlib.
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Lower-case hexadecimal MD5 of the bytes.
std::string md5Hex(std::string_view bytes);

// Base64; with lineBreaks the text is cut into 64-character lines joined by CR LF (none after
// the last line).
std::string base64Encode(std::string_view bytes, bool lineBreaks = false);
// Fails on any character outside the alphabet (line breaks included) or a bad length/padding.
std::optional<std::string> base64DecodeStrict(std::string_view text);
// Skips characters outside the alphabet, then decodes; fails only on an impossible length.
std::optional<std::string> base64DecodeLenient(std::string_view text);

// Deflate with a gzip header at the given level (zlib's -1 = default).
std::optional<std::string> gzipCompress(std::string_view bytes, int level = -1);
// Inflate a gzip or zlib stream (detected from its header).
std::optional<std::string> gzipDecompress(std::string_view bytes);

std::string hexEncode(std::string_view bytes, bool upper = false);

}  // namespace foundation
