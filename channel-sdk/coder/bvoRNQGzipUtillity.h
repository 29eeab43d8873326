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
  // gives nothing, empty input is returned as it is. Nothing is logged.
  static std::optional<std::string> uncompressZippedData(std::optional<std::string_view> data);

  // How the compressor names zlib's result codes in its log lines.
  static const char* startErrorText(int code);
  static const char* compressionErrorText(int code);
};
