#pragma once
// The gzip compressor and decompressor of the channel API's bodies, on zlib.
//
// Defined in this header: the loopback stand-in of the channel server codes its bodies with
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

inline const char* bvoRNQGzipUtillity::startErrorText(int code) {
  switch (code) {
    case -6: return "The version of zlib.h and the version of the library linked do not match.";
    case -4: return "Insufficient memory.";
    case -2: return "Invalid parameter passed in to function.";
    default: return "Unknown error code.";
  }
}

inline const char* bvoRNQGzipUtillity::compressionErrorText(int code) {
  switch (code) {
    case -6: return "The version of zlib.h and the version of the library linked do not match.";
    case -5: return "Ran out of output buffer for writing compressed bytes.";
    case -4: return "Memory could not be allocated for processing.";
    case -3: return "The deflate data was invalid or incomplete.";
    case -2: return "The stream state was inconsistent (e.g., next_in or next_out was NULL).";
    case -1: return "Error occured while reading file.";
    default: return "Unknown error code.";
  }
}

inline std::optional<std::string> bvoRNQGzipUtillity::gzipData(std::optional<std::string_view> data) {
  static constexpr const char* kName = "+[bvoRNQGzipUtillity gzipData:]";
  if (!data || data->empty()) {
    foundation::log("{}: Error: Can't compress an empty or nil NSData object", kName);
    return std::nullopt;
  }
  // Coded bodies are long runs of digits and "_", far below this bound; anything that does not
  // fit is refused rather than grown.
  const auto capacity = static_cast<std::size_t>(static_cast<double>(data->size()) * 1.01 + 21);
  foundation::ZlibFailure failure;
  auto compressed = foundation::gzipCompress(*data, -1, &failure, capacity);
  if (!compressed) {
    if (failure.atStart) {
      foundation::log("{}:deflateInit2() Error: \"{}\" Message: \"{}\"", kName, startErrorText(failure.code),
                      failure.message);
    } else {
      foundation::log("{}:zlib error while attempting compression: \"{}\" Message: \"{}\"", kName,
                      compressionErrorText(failure.code), failure.message);
    }
  }
  return compressed;
}

inline std::optional<std::string> bvoRNQGzipUtillity::uncompressZippedData(std::optional<std::string_view> data) {
  if (!data) return std::nullopt;
  return foundation::gzipDecompress(*data);
}
