// Base64 (strict and lenient) and gzip, both ways: decoding anything, and round trips exact.
#include <cstdlib>
#include <string_view>

#include "FuzzTarget.h"
#include "foundation/Coding.h"

ORVANTA_FUZZ_TARGET(base64_gzip) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Both decoders get arbitrary bytes only to prove they don't crash; their results are ignored.
  foundation::base64DecodeStrict(bytes);
  foundation::base64DecodeLenient(bytes);
  for (bool lines : {false, true}) {
    std::string text = foundation::base64Encode(bytes, lines);
    if (foundation::base64DecodeLenient(text) != bytes) std::abort();
    // Strict decoding is held to the round trip only for output without line breaks.
    if (!lines && foundation::base64DecodeStrict(text) != bytes) std::abort();
  }
  foundation::gzipDecompress(bytes, 1 << 20);
  auto packed = foundation::gzipCompress(bytes);
  // A failed compression aborts as well, so compressing any input must succeed and inflate back
  // exactly.
  if (!packed || foundation::gzipDecompress(*packed) != bytes) std::abort();
}
