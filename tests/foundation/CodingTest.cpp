/*
 * Checks the encoding helpers: MD5 and hex digests, Base64 with strict and lenient decoding and
 * optional line breaks, and gzip compression and inflation through zlib. Small helpers make every
 * byte value, repeatable incompressible bytes, and little-endian words read from a gzip trailer.
 * The gzip tests cover header and trailer layout, round trips, zlib-framed input, damaged input,
 * an output size limit with its failure kind, and why compression failed.
 */
#include "foundation/Coding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

namespace foundation {
namespace {

// Each byte value once, 0 through 255, so round trips cover NUL and bytes outside ASCII.
std::string allBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// Bytes that do not compress, the same on every run.
std::string noise(std::size_t n) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    // Multiply-and-add on a 32-bit state wraps modulo 2^32. The top byte is kept because the low
    // bits of such a step cycle quickly.
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(state >> 24));
  }
  return bytes;
}

std::uint32_t littleEndian32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Builds from the highest byte down, so the byte at at+3 ends up in the top bits: bytes 01 02 03
  // 04 give 0x04030201.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Each digest is 32 lower-case hex digits; the last case hashes the UTF-8 bytes of its text.
TEST(Md5Test, LowerCaseHexDigest) {
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(HexTest, EncodesEachByteAsTwoDigits) {
  EXPECT_EQ(hexEncode(""), "");
  // Three bytes give six digits, and true switches the letters to upper case.
  EXPECT_EQ(hexEncode(std::string("\x00\x0a\xff", 3)), "000aff");
  EXPECT_EQ(hexEncode(std::string("\x00\x0a\xff", 3), true), "000AFF");
}

struct Base64Case {
  std::string bytes;
  std::string text;
};

// The padding depends on the input length: a leftover of 1 byte gives two = signs, 2 bytes give
// one, and a whole 3-byte group gives none.
const Base64Case kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesStandardVectors) {
  for (const auto& c : kRfcVectors) {
    EXPECT_EQ(base64Encode(c.bytes), c.text);
    EXPECT_EQ(base64DecodeStrict(c.text), c.bytes) << c.text;
    EXPECT_EQ(base64DecodeLenient(c.text), c.bytes) << c.text;
  }
  std::string bytes = allBytes();
  EXPECT_EQ(base64DecodeStrict(base64Encode(bytes)), bytes);
}

// 48 bytes encode to exactly 64 characters, one full line, so breaking adds nothing. 49 bytes give
// 64 characters, CRLF, then 4 more. 144 bytes make 192 characters over three lines, with CRLF at
// 64 and 130 and none at the end.
TEST(Base64Test, LineBreaksEvery64CharactersWithNoneAfterTheLast) {
  EXPECT_EQ(base64Encode(std::string(48, 'a'), true), base64Encode(std::string(48, 'a')));

  std::string text = base64Encode(std::string(49, 'a'), true);
  ASSERT_EQ(text.size(), 64u + 2 + 4);
  EXPECT_EQ(text.substr(64, 2), "\r\n");

  std::string three = base64Encode(std::string(144, 'b'), true);  // exactly three lines
  ASSERT_EQ(three.size(), 3 * 64u + 2 * 2);
  EXPECT_EQ(three.substr(64, 2), "\r\n");
  EXPECT_EQ(three.substr(130, 2), "\r\n");
  EXPECT_NE(three.back(), '\n');
  EXPECT_EQ(base64Encode("", true), "");
}

TEST(Base64Test, StrictDecodingRefusesAnythingOutsideTheAlphabet) {
  // Refused: wrong lengths, whitespace or line breaks, characters outside the alphabet (including
  // - and _), padding anywhere but the end, and an embedded NUL. The NUL string is built with an
  // explicit length so it is not cut short.
  const std::string refused[] = {
      "Zg=",  "Zm9",          "Zm9v\r\n",  "Zm9v\r\nYmFy", " Zm9v",    "Zm 9v", "Zm9*",
      "Z===", "====",         "=Zg=",      "Zg==Zg==",     "Zm9=YmFy", "Zg-_", std::string("Zm9v\0AAA", 8)};
  for (const auto& text : refused) EXPECT_FALSE(base64DecodeStrict(text).has_value()) << text;
  // 60 bytes give 80 characters, so this text contains a CRLF that strict decoding must reject.
  std::string withBreaks = base64Encode(std::string(60, 'x'), true);
  EXPECT_FALSE(base64DecodeStrict(withBreaks).has_value());
}

// Foreign characters are skipped, missing padding is accepted, and decoding stops at padding. A
// lone leftover character, as in Z or Zm9vY, cannot form a byte and gives nothing. !!! skips down
// to an empty result.
TEST(Base64Test, LenientDecodingSkipsForeignCharacters) {
  EXPECT_EQ(base64DecodeLenient("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(base64DecodeLenient(" Z m\t9 v "), "foo");
  EXPECT_EQ(base64DecodeLenient("Zg"), "f");
  EXPECT_EQ(base64DecodeLenient("Zm8"), "fo");
  EXPECT_EQ(base64DecodeLenient("Zg==trailing"), "f");
  EXPECT_EQ(base64DecodeLenient("!!!"), "");
  EXPECT_FALSE(base64DecodeLenient("Z").has_value());
  EXPECT_FALSE(base64DecodeLenient("Zm9vY").has_value());
  std::string bytes = allBytes();
  EXPECT_EQ(base64DecodeLenient(base64Encode(bytes, true)), bytes);
}

TEST(GzipTest, WritesAGzipStreamThatInflatesBack) {
  const std::string input = "x65_102_77_99y and some text to compress 中文";
  auto packed = gzipCompress(input);
  ASSERT_TRUE(packed.has_value());
  // 18 bytes is the smallest gzip stream: a 10-byte header plus an 8-byte trailer.
  ASSERT_GE(packed->size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x1f);
  EXPECT_EQ(static_cast<unsigned char>((*packed)[1]), 0x8b);
  EXPECT_EQ((*packed)[2], 8);  // deflate
  // Trailer: CRC-32 and length of the input, little-endian.
  auto crc = crc32(0, reinterpret_cast<const Bytef*>(input.data()), input.size());
  // The trailer is the last 8 bytes. A crc32 started from 0 is the plain CRC-32 of the input.
  EXPECT_EQ(littleEndian32(*packed, packed->size() - 8), crc);
  EXPECT_EQ(littleEndian32(*packed, packed->size() - 4), input.size());
  EXPECT_EQ(gzipDecompress(*packed), input);
}

TEST(GzipTest, RoundTripsEmptyRepetitiveAndIncompressibleInput) {
  // A 1 MiB run of one character, 100000 noise bytes, and every byte value. The run must also
  // shrink below 4 KiB.
  const std::string inputs[] = {"", std::string(1 << 20, '7'), noise(100000), allBytes()};
  for (const auto& input : inputs) {
    auto packed = gzipCompress(input);
    ASSERT_TRUE(packed.has_value()) << input.size();
    EXPECT_EQ(gzipDecompress(*packed), input) << input.size();
  }
  auto repetitive = gzipCompress(std::string(1 << 20, '7'));
  ASSERT_TRUE(repetitive.has_value());
  EXPECT_LT(repetitive->size(), 4096u);
}

// compress2 at level 6 writes zlib framing, not gzip; gzipDecompress is expected to accept both.
TEST(GzipTest, InflatesZlibStreamsToo) {
  const std::string input = "zlib framing, not gzip";
  uLongf size = compressBound(input.size());
  std::string packed(size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                      reinterpret_cast<const Bytef*>(input.data()), input.size(), 6),
            Z_OK);
  packed.resize(size);
  EXPECT_EQ(gzipDecompress(packed), input);
}

TEST(GzipTest, DecompressionOfBrokenInputGivesNothing) {
  auto compressed = gzipCompress("a body that will be cut short");
  ASSERT_TRUE(compressed.has_value());
  const std::string packed = *compressed;
  ASSERT_GE(packed.size(), 18u);
  std::string damaged = packed;
  // Size minus 6 falls inside the CRC word, the first four of the last eight bytes.
  damaged[damaged.size() - 6] ^= 0x55;  // CRC no longer matches
  // One byte, a lone first magic byte, plain text, a stream missing its length word, a stream cut
  // after the header, and the damaged CRC.
  const std::string broken[] = {
      "x", std::string(1, '\x1f'), "plain text, not compressed", packed.substr(0, packed.size() - 4),
      packed.substr(0, 10), damaged};
  for (const auto& bytes : broken) EXPECT_FALSE(gzipDecompress(bytes).has_value()) << bytes.size();
}

TEST(GzipTest, EmptyInputDecompressesToEmptyAndTrailingBytesAreIgnored) {
  // Empty input gives an empty string rather than no value, and bytes after a complete stream are
  // ignored.
  EXPECT_EQ(gzipDecompress(""), "");
  auto packed = gzipCompress("abc");
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(gzipDecompress(*packed + "garbage"), "abc");
}

TEST(GzipTest, InflatesBodiesFarLargerThanTheirStream) {
  // A small stream that grows a thousandfold when inflated.
  std::string big(3 << 20, '0');
  auto packed = gzipCompress(big, 9);
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(gzipDecompress(*packed), big);
}

// The limit is inclusive: 3 MiB inflates under a 3 MiB limit, while one byte less, 1000 or 0 each
// fail with TooLarge. A stream missing its length word reports Damaged even when there is room.
TEST(GzipTest, InflationStopsAtItsLimitAndSaysSo) {
  std::string big(3 << 20, '0');
  auto compressed = gzipCompress(big, 9);
  ASSERT_TRUE(compressed.has_value());
  const std::string packed = *compressed;
  ASSERT_GE(packed.size(), 18u);
  InflateFailure failure = InflateFailure::None;
  EXPECT_EQ(gzipDecompress(packed, big.size(), &failure), big);  // exactly at the limit
  EXPECT_EQ(failure, InflateFailure::None);
  for (std::size_t limit : {big.size() - 1, std::size_t(1000), std::size_t(0)}) {
    EXPECT_FALSE(gzipDecompress(packed, limit, &failure).has_value()) << limit;
    EXPECT_EQ(failure, InflateFailure::TooLarge) << limit;
  }
  EXPECT_FALSE(gzipDecompress(packed.substr(0, packed.size() - 4), big.size(), &failure).has_value());
  EXPECT_EQ(failure, InflateFailure::Damaged);
}

// Level 42 is refused when the stream is set up, so failure marks the start with Z_STREAM_ERROR.
// 100 noise bytes cannot fit in 50 output bytes, so that call fails later with Z_BUF_ERROR. A null
// failure pointer still just gives no value.
TEST(GzipTest, ReportsWhyCompressionFailed) {
  ZlibFailure failure;
  EXPECT_FALSE(gzipCompress("abc", 42, &failure).has_value());
  EXPECT_TRUE(failure.atStart);
  EXPECT_EQ(failure.code, Z_STREAM_ERROR);

  failure = {};
  const std::string input = noise(100);
  EXPECT_FALSE(gzipCompress(input, -1, &failure, 50).has_value());
  EXPECT_FALSE(failure.atStart);
  EXPECT_EQ(failure.code, Z_BUF_ERROR);
  EXPECT_FALSE(gzipCompress(input, -1, nullptr, 50).has_value());
}

// A capacity of 1.01 times the input plus 21 (1031 bytes for 1000) gives the same bytes as the
// unbounded call. A capacity exactly equal to the unbounded output is also enough.
TEST(GzipTest, OutputCapacityThatFitsIsEnough) {
  const std::string input(1000, '5');
  auto unbounded = gzipCompress(input);
  ASSERT_TRUE(unbounded.has_value());
  auto bounded = gzipCompress(input, -1, nullptr, static_cast<std::size_t>(input.size() * 1.01 + 21));
  ASSERT_TRUE(bounded.has_value());
  EXPECT_EQ(*bounded, *unbounded);
  EXPECT_EQ(gzipCompress(input, -1, nullptr, unbounded->size()), unbounded);
}

}  // namespace
}  // namespace foundation
