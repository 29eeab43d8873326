// The channel API's body decoders, on what a server could send: raw bytes, and the same bytes
// compressed so that the stages behind the inflation see them too.
#include <cstdlib>
#include <string_view>

#include "FuzzTarget.h"
#include "channel-sdk/coder/DecodeGzipBase64.h"

ORVANTA_FUZZ_TARGET(channel_body) {
  static const bool keyed = [] {
    // The coder's key is a deployment setting; any 64 characters serve.
    return setenv("ORVANTA_CHANNEL_BODY_CODER_KEY", "+ig:,,{cbt|2-^7S^-{#1dgNU7%TL!8v$|lzv6i7m^/71{$y#U1a#%^+C46Rn4OR", 0) == 0;
  }();
  (void)keyed;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DecodeGzipBase64::decodingJSON(bytes);
  DecodeGzipBase64::bvo_decodingJSON(bytes);
  if (auto packed = foundation::gzipCompress(bytes)) {
    DecodeGzipBase64::decodingJSON(*packed);
    DecodeGzipBase64::bvo_decodingJSON(*packed);
  }
  if (auto base64 = DecodeGzipBase64::unkeyedText(bytes)) {
    // What decodes must code back to the same keyed numbers.
    auto again = DecodeGzipBase64::keyedText(*base64);
    if (!again || DecodeGzipBase64::unkeyedText(*again) != base64) std::abort();
  }
}
