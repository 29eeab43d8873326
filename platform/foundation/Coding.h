#pragma once
// Digests, Base64 and gzip over OpenSSL and zlib.
#include <cstddef>
#include <cstdint>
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
// Skips characters outside the alphabet, then decodes; "=" ends the data; missing padding is
// supplied; fails only on an impossible length.
std::optional<std::string> base64DecodeLenient(std::string_view text);

// Why a compression gave nothing: zlib's return code and its own message ("" when it gave none).
struct ZlibFailure {
  bool atStart = false;  // deflateInit2 refused (a bad level); otherwise deflate itself failed
  int code = 0;
  std::string message;
};

// Deflate with a gzip header (window bits 31, memory level 8, default strategy) at the given
// level (zlib's -1 = default). Empty input gives the gzip stream of nothing. outputCapacity 0
// gives the output all the room it needs; otherwise the stream must fit in that many bytes or
// the compression fails with zlib's Z_BUF_ERROR. On failure *failure (when given) says why.
std::optional<std::string> gzipCompress(std::string_view bytes, int level = -1,
                                        ZlibFailure* failure = nullptr,
                                        std::size_t outputCapacity = 0);
// Why an inflation gave nothing.
enum class InflateFailure {
  None,
  Damaged,   // cut short, damaged or not compressed
  TooLarge,  // the output would pass maxOutput, or there is no memory for it
};

// Inflate a gzip or zlib stream (detected from its header, window bits 47). Empty input gives
// empty output; a stream that is cut short, damaged or not compressed gives nothing, and so does
// one whose output would pass maxOutput bytes (it stops there: a small stream can inflate to
// gigabytes). Bytes after the end of the stream are ignored. On failure *failure (when given)
// says why.
std::optional<std::string> gzipDecompress(std::string_view bytes, std::size_t maxOutput = SIZE_MAX,
                                          InflateFailure* failure = nullptr);

std::string hexEncode(std::string_view bytes, bool upper = false);

}  // namespace foundation
