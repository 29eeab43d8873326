#pragma once
// The gzip compressor and decompressor of the channel API's bodies, on zlib.
//
// A library of its own: the loopback stand-in of the channel server codes its bodies with
// this very piece, and it links only the foundation.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Coding.h"
#include "foundation/Log.h"

class bvoRNQGzipUtillity {
 public:
  // The gzip stream of data, or nothing (missing or empty input, or zlib refused). The output
  // buffer is sized once at input length x 1.01 + 21 bytes and not grown: a stream that does not
  // fit fails with "Ran out of output buffer ...". Each failure is logged.
  static std::optional<std::string> gzipData(std::optional<std::string_view> data);

  // The inflated bytes of a gzip or zlib stream; missing input or a stream that does not inflate
  // gives nothing, empty input is returned as it is. Nothing is logged, but for a stream that
  // inflates past maxInflatedBytes(): it gives nothing, a log line and *tooLarge (when given).
  static std::optional<std::string> uncompressZippedData(std::optional<std::string_view> data,
                                                         bool* tooLarge = nullptr);
  // The setting "MaxInflatedBodyBytes": far above any real body, well below what would exhaust
  // memory (a small hostile stream can inflate to gigabytes).
  static std::size_t maxInflatedBytes();

  // How the compressor names zlib's result codes in its log lines.
  static const char* startErrorText(int code);
  static const char* compressionErrorText(int code);
};
