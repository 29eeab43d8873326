/*
 * Wraps the foundation gzip routines for channel bodies: gzipData compresses into a bounded buffer
 * and logs zlib failures with readable texts, and uncompressZippedData inflates under a byte limit
 * from settings, flagging bodies that exceed it. Two tables turn zlib return codes into messages,
 * one for the setup call and one for compression itself.
 */
#include "channel-sdk/coder/bvoRNQGzipUtillity.h"

#include <algorithm>

#include "foundation/Settings.h"

// Codes -6, -4 and -2 are zlib's version, memory and stream errors; any other code gets the
// generic text.
const char* bvoRNQGzipUtillity::startErrorText(int code) {
  switch (code) {
    case -6: return "The version of zlib.h and the version of the library linked do not match.";
    case -4: return "Insufficient memory.";
    case -2: return "Invalid parameter passed in to function.";
    default: return "Unknown error code.";
  }
}

const char* bvoRNQGzipUtillity::compressionErrorText(int code) {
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

std::optional<std::string> bvoRNQGzipUtillity::gzipData(std::optional<std::string_view> data) {
  static constexpr const char* kName = "+[bvoRNQGzipUtillity gzipData:]";
  // Nothing and empty input are both refused before zlib is reached.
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
    // atStart tells a setup failure from one during compression and picks the matching text table.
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

std::size_t bvoRNQGzipUtillity::maxInflatedBytes() {
  // 64 << 20 is 64 MiB, used when the setting is absent; a negative setting becomes 0.
  constexpr std::int64_t kDefault = 64 << 20;
  return static_cast<std::size_t>(std::max<std::int64_t>(0, foundation::Settings::integer("MaxInflatedBodyBytes", kDefault)));
}

std::optional<std::string> bvoRNQGzipUtillity::uncompressZippedData(std::optional<std::string_view> data,
                                                                    bool* tooLarge) {
  // Reset first so a reused flag reports only this call.
  if (tooLarge) *tooLarge = false;
  if (!data) return std::nullopt;
  const std::size_t limit = maxInflatedBytes();
  foundation::InflateFailure failure;
  auto inflated = foundation::gzipDecompress(*data, limit, &failure);
  if (failure == foundation::InflateFailure::TooLarge) {
    foundation::log("a compressed body of {} bytes inflates past {} bytes; refused", data->size(), limit);
    if (tooLarge) *tooLarge = true;
  }
  return inflated;
}
