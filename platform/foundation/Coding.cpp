#include "foundation/Coding.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

namespace foundation {
namespace {

bool isBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Decodes well-formed Base64 (length a multiple of 4, padding only at the end).
std::string decodeChecked(std::string_view text) {
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  // OpenSSL counts in int; large texts go through in blocks of whole quads.
  constexpr std::size_t kBlock = 4 * (1u << 20);
  for (std::size_t offset = 0; offset < text.size(); offset += kBlock) {
    std::size_t n = std::min(kBlock, text.size() - offset);
    std::size_t start = out.size();
    out.resize(start + n / 4 * 3 + 1);
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                                  reinterpret_cast<const unsigned char*>(text.data() + offset),
                                  static_cast<int>(n));
    out.resize(start + static_cast<std::size_t>(std::max(written, 0)));
  }
  // Erased, not resized: gcc 12 cannot tell that this resize only shrinks, and warns of a fill
  // past any object size.
  out.erase(out.size() - std::min(padding, out.size()));
  return out;
}

// Each thread keeps one deflate and one inflate state and resets it between bodies: setting a
// state up and giving its memory back costs far more than coding a small body.
class ZlibState {
 public:
  explicit ZlibState(bool deflating) : deflating_(deflating) {}
  ~ZlibState() { drop(); }
  ZlibState(const ZlibState&) = delete;
  ZlibState& operator=(const ZlibState&) = delete;

  // The state reset for a new stream (level: deflate only); on failure zlib's code, with its
  // message in stream().msg.
  int take(int level) {
    if (ready_ && level_ == level && (deflating_ ? deflateReset(&stream_) : inflateReset(&stream_)) == Z_OK) {
      return Z_OK;
    }
    drop();
    stream_ = z_stream{};
    int status = deflating_ ? deflateInit2(&stream_, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY)
                            : inflateInit2(&stream_, 47);  // gzip or zlib header, found out
    if (status == Z_OK) {
      ready_ = true;
      level_ = level;
    }
    return status;
  }
  // After a failure the state is not trusted again.
  void drop() {
    if (!ready_) return;
    if (deflating_) deflateEnd(&stream_);
    else inflateEnd(&stream_);
    ready_ = false;
  }
  z_stream& stream() { return stream_; }

 private:
  const bool deflating_;
  z_stream stream_{};
  bool ready_ = false;
  int level_ = 0;
};

ZlibState& threadDeflater() {
  thread_local ZlibState state(true);
  return state;
}

ZlibState& threadInflater() {
  thread_local ZlibState state(false);
  return state;
}

}  // namespace

std::string hexEncode(std::string_view bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
  return out;
}

std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  return hexEncode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string base64Encode(std::string_view bytes, bool lineBreaks) {
  std::string plain((bytes.size() + 2) / 3 * 4 + 1, '\0');  // EVP_EncodeBlock adds a NUL
  std::size_t written = 0;
  // OpenSSL counts in int; large inputs go through in blocks of whole triples, so no padding
  // falls in the middle of the text.
  constexpr std::size_t kBlock = 3 * (1u << 20);
  for (std::size_t offset = 0; offset < bytes.size(); offset += kBlock) {
    std::size_t n = std::min(kBlock, bytes.size() - offset);
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data() + written),
                        reinterpret_cast<const unsigned char*>(bytes.data() + offset),
                        static_cast<int>(n)));
  }
  plain.resize(written);
  if (!lineBreaks || plain.size() <= 64) return plain;
  std::string out;
  out.reserve(plain.size() + plain.size() / 64 * 2);
  for (std::size_t offset = 0; offset < plain.size(); offset += 64) {
    if (offset > 0) out += "\r\n";
    out.append(plain, offset, 64);
  }
  return out;
}

std::optional<std::string> base64DecodeStrict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t data = text.size();
  while (data > 0 && text.size() - data < 2 && text[data - 1] == '=') --data;
  for (std::size_t i = 0; i < data; ++i) {
    if (!isBase64Letter(text[i])) return std::nullopt;
  }
  return decodeChecked(text);
}

std::optional<std::string> base64DecodeLenient(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char c : text) {
    if (c == '=') break;
    if (isBase64Letter(c)) letters.push_back(c);
  }
  if (letters.size() % 4 == 1) return std::nullopt;
  while (letters.size() % 4 != 0) letters.push_back('=');
  return decodeChecked(letters);
}

std::optional<std::string> gzipCompress(std::string_view bytes, int level, ZlibFailure* failure,
                                        std::size_t outputCapacity) {
  auto fail = [&](bool atStart, int code, const char* message) -> std::optional<std::string> {
    if (failure) *failure = ZlibFailure{atStart, code, message ? message : ""};
    return std::nullopt;
  };
  if (bytes.size() > UINT_MAX) return fail(false, Z_BUF_ERROR, nullptr);
  ZlibState& deflater = threadDeflater();
  z_stream& stream = deflater.stream();
  int status = deflater.take(level);
  if (status != Z_OK) return fail(true, status, stream.msg);
  std::string out;
  try {
    out.resize(outputCapacity ? outputCapacity : deflateBound(&stream, bytes.size()));
  } catch (...) {
    deflater.drop();
    throw;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  do {
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - stream.total_out, UINT_MAX));
    status = deflate(&stream, Z_FINISH);
  } while (status == Z_OK);
  if (status != Z_STREAM_END) {
    std::string message = stream.msg ? stream.msg : "";
    deflater.drop();
    return fail(false, status, message.c_str());
  }
  out.resize(stream.total_out);
  return out;
}

std::optional<std::string> gzipDecompress(std::string_view bytes, std::size_t maxOutput, InflateFailure* failure) {
  auto fail = [failure](InflateFailure why) -> std::optional<std::string> {
    if (failure) *failure = why;
    return std::nullopt;
  };
  if (failure) *failure = InflateFailure::None;
  if (bytes.empty()) return std::string();
  if (bytes.size() > UINT_MAX) return fail(InflateFailure::TooLarge);
  ZlibState& inflater = threadInflater();
  z_stream& stream = inflater.stream();
  if (inflater.take(0) != Z_OK) return fail(InflateFailure::TooLarge);  // zlib's only failure here: memory
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int status = Z_OK;
  bool tooLarge = false;
  try {
    out.resize(std::min(bytes.size() + bytes.size() / 2, maxOutput));
    do {
      if (stream.total_out >= out.size()) {
        // One byte past the limit is room enough to learn that the stream goes past it.
        if (out.size() > maxOutput) {
          tooLarge = true;
          break;
        }
        // Growing by doubling keeps a highly compressed body from costing quadratic copying.
        out.resize(std::min(std::max<std::size_t>(out.size(), 1) * 2, maxOutput == SIZE_MAX ? SIZE_MAX : maxOutput + 1));
      }
      stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
      stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - stream.total_out, UINT_MAX));
      status = inflate(&stream, Z_SYNC_FLUSH);
    } while (status == Z_OK);
  } catch (const std::bad_alloc&) {
    tooLarge = true;
  } catch (const std::length_error&) {
    tooLarge = true;
  }
  std::size_t written = stream.total_out;
  bool ended = status == Z_STREAM_END;
  if (!ended) inflater.drop();
  if (tooLarge || status == Z_MEM_ERROR || written > maxOutput) return fail(InflateFailure::TooLarge);
  if (!ended) return fail(InflateFailure::Damaged);
  out.resize(written);
  return out;
}

}  // namespace foundation
