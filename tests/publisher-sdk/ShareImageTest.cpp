// The image of a share: where its bytes come from, and the PNG shrinking that brings an image
// under a network's size limit.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "publisher-sdk/SBaseShare.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"
#include "ui/Image.h"

namespace {

using foundation::Value;

// A PNG signature is eight bytes, and isPng requires more than that, so a bare signature with
// nothing after it is not taken for an image.
constexpr std::size_t kPngSignatureLength = 8;

// rfind from position 0 can only match at index 0, so this is a prefix test; the bytes are not
// decoded.
bool isPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.size() > kPngSignatureLength; }

// A photo-like picture: soft colour fields under a fine grain, which PNG cannot squeeze much,
// so its encoded size is close to what a camera picture of that size gives.
std::string photoPng(int width, int height) {
  auto image = ui::Image::blank({static_cast<double>(width), static_cast<double>(height)});
  cairo_surface_t* surface = image->surface();
  // The pixel memory is written directly, so pending drawing is flushed first, and the surface is
  // marked dirty afterwards so cairo does not keep stale data.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A fixed seed gives the same grain on every run, so the PNG bytes and their size repeat, which
  // the size bounds below rely on.
  std::uint32_t seed = 20240611;
  auto grain = [&seed] {
    // This is a 32-bit linear congruential step; unsigned arithmetic wraps modulo 2^32 by
    // definition, so the overflow is intended.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 28) - 8;  // -8 .. 7
  };
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  for (int y = 0; y < height; ++y) {
    // Each row starts stride bytes after the previous one, and the stride can exceed width times
    // four, so rows are addressed through the stride.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      double r = 128 + 100 * std::sin(x / 37.0) + grain();
      double g = 128 + 100 * std::cos(y / 23.0) + grain();
      double b = 128 + 60 * std::sin((x + y) / 51.0) + grain();
      // Each pixel is one 32-bit word: an opaque alpha byte at the top, then the three colour
      // bytes taken from r, g and b.
      row[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  cairo_surface_mark_dirty(surface);
  return image->pngData();
}

// The image bytes as a share's contents carry them.
Value binary(const std::string& bytes) { return Value::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

// Shares made with these contents, on a network object of their own.
std::unique_ptr<SBaseShare> sharing(const Value& contents) {
  // Every share here is made on network 1 and shared toward target 2; the image tests only need
  // the contents to be stored.
  auto share = std::make_unique<SBaseShare>();
  share->initWithSocial(1, nullptr);
  share->doShareWithContentsToSocial(contents, 2);
  return share;
}

class ShareImageTest : public testing::Test {
 protected:
  // The photo is encoded once per suite on the heap because every test and every parameterised
  // case reads the same bytes; TearDownTestSuite frees it.
  static void SetUpTestSuite() { photo_ = new std::string(photoPng(512, 340)); }
  static void TearDownTestSuite() {
    delete photo_;
    photo_ = nullptr;
  }
  static const std::string& photo() { return *photo_; }

  // The file goes into this test's temporary directory, and the path is returned as a string for
  // the contents' local-path keys.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    auto path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  testsupport::TempDir dir_;

 private:
  static inline std::string* photo_ = nullptr;
};

// The photo must land between 280 and 340 KiB so that both the 100 KiB and the 32 KiB limits need
// several shrinking steps.
TEST_F(ShareImageTest, ThePhotoIsAboutThreeHundredKilobytes) {
  ASSERT_TRUE(isPng(photo()));
  EXPECT_GT(photo().size(), 280u * 1024);
  EXPECT_LT(photo().size(), 340u * 1024);
}

// The sides of the image at each shrinking step: a tenth (as a single-precision number) off
// each side, again and again.
std::vector<ui::Size> shrinkingSteps(ui::Size size, int count) {
  std::vector<ui::Size> steps;
  for (int i = 0; i < count; ++i) {
    // Widened to double, 0.1f is not exactly a tenth, so the steps use that exact factor. A
    // 512-pixel side becomes about 460.8, then 414.72; ceil turns these into 461 and 415.
    size.width -= size.width * static_cast<double>(0.1f);
    size.height -= size.height * static_cast<double>(0.1f);
    steps.push_back(size);
  }
  return steps;
}

struct ShrinkCase {
  // The limit is in kilobytes; the test multiplies it by 1024 to compare byte sizes.
  std::int64_t limitKb;
};

// This gives the parameterised cases readable names such as Limit100Kb.
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << "Limit" << c.limitKb << "Kb"; }

class ShrinkingTest : public ShareImageTest, public testing::WithParamInterface<ShrinkCase> {};

// The answer is the first step whose PNG fits, so the step before it must not have fitted.
TEST_P(ShrinkingTest, TheAnswerIsTheFirstReductionWhosePngFits) {
  // compressImageData takes kilobytes, while the size check below works in bytes.
  const std::int64_t limit = GetParam().limitKb * 1024;
  SBaseShare share;
  auto shrunk = share.compressImageData(photo(), GetParam().limitKb);
  ASSERT_TRUE(shrunk.has_value());
  ASSERT_TRUE(isPng(*shrunk));
  EXPECT_LE(static_cast<std::int64_t>(shrunk->size()), limit);

  auto original = ui::Image::fromData(photo());
  auto result = ui::Image::fromData(*shrunk);
  ASSERT_NE(original, nullptr);
  ASSERT_NE(result, nullptr);
  // 0.9^40 is about 0.015, so 40 steps take the 512-pixel width down to about 8 pixels, which
  // covers both limits.
  auto steps = shrinkingSteps(original->size(), 40);
  // The decoded result has whole pixels, so each step's sides are rounded up before comparing, and
  // the first step that matches both sides is taken.
  auto step = std::find_if(steps.begin(), steps.end(), [&](ui::Size s) {
    return static_cast<int>(std::ceil(s.width)) == result->pixelWidth() &&
           static_cast<int>(std::ceil(s.height)) == result->pixelHeight();
  });
  ASSERT_NE(step, steps.end()) << result->pixelWidth() << "x" << result->pixelHeight() << " is no shrinking step";
  // When the answer is the first step, there is no earlier step to check. Otherwise the original
  // is redrawn at the previous step's size, and its PNG must exceed the limit.
  if (step != steps.begin()) {
    auto before = original->drawnAtSize(*std::prev(step))->pngData();
    EXPECT_GT(static_cast<std::int64_t>(before.size()), limit) << "an earlier step fitted already";
  }
  // The picture is the same picture, only smaller: its colour fields are where they were.
  auto at = [](const ui::Image& image, double fx, double fy) {
    return image.pixel(static_cast<int>(fx * image.pixelWidth()), static_cast<int>(fy * image.pixelHeight()));
  };
  for (auto [fx, fy] : {std::pair{0.25, 0.25}, std::pair{0.5, 0.5}, std::pair{0.75, 0.6}}) {
    std::uint32_t a = at(*original, fx, fy), b = at(*result, fx, fy);
    // The shifts pick the three low bytes of each pixel, and the alpha byte is skipped; a
    // tolerance of 40 absorbs the grain of -8..7 and the averaging from resampling.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(a >> shift & 0xFF), static_cast<int>(b >> shift & 0xFF), 40);
  }
}

// Both limits are below the photo's size, so each case has to shrink it.
INSTANTIATE_TEST_SUITE_P(Limits, ShrinkingTest,
                         testing::Values(ShrinkCase{100},  // a network's image limit
                                         ShrinkCase{32}),  // a thumbnail
                         testsupport::CaseName());

// Data within the limit comes back unchanged even when it is not an image, and the limit is
// inclusive: 2048 bytes fit 2 KiB. Over-limit bytes that do not decode give none. With a limit of
// 0, no PNG can be that small, so the answer is none.
TEST_F(ShareImageTest, DataWithinTheLimitIsAnsweredUnchangedAndDataThatCannotFitIsNone) {
  SBaseShare share;
  const std::string small = photoPng(40, 30);
  struct Case {
    const char* what;
    SBaseShare::Data data;
    std::int64_t limitKb;
    SBaseShare::Data expected;
  };
  for (const auto& c : {
           Case{"an image within the limit", small, 32, small},
           Case{"bytes within the limit, image or not", std::string(2048, 'x'), 2, std::string(2048, 'x')},
           Case{"no data", std::nullopt, 32, std::nullopt},
           Case{"bytes over the limit that are no image", std::string(4096, 'x'), 2, std::nullopt},
           Case{"a limit no picture fits", small, 0, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(share.compressImageData(c.data, c.limitKb), c.expected);
  }
}

TEST_F(ShareImageTest, TheImageComesFromItsBytesThenItsFileThenItsAddress) {
  // The server serves the address cases and counts requests, so the test can see when the address
  // was actually read.
  sandbox::ScriptedServer server;
  ASSERT_TRUE(server.start());
  const std::string fromData = photoPng(8, 8);
  const std::string fromFile = photoPng(9, 9);
  const std::string fromAddress = photoPng(10, 10);
  // The 8-, 9- and 10-pixel pictures encode to different bytes, so the expected value shows which
  // source answered.
  server.setDefaultReply("/picture.png", sandbox::Reply::text(fromAddress, "image/png"));
  const std::string file = writeFile("picture.png", fromFile);
  const std::string url = server.baseURL() + "picture.png";
  const std::string missingFile = (dir_.path() / "none.png").string();
  const std::string missingURL = server.baseURL() + "none.png";

  struct Case {
    const char* what;
    Value contents;
    SBaseShare::Data image;
  };
  // Sources are tried as bytes, then file, then address, and empty bytes fall through to the
  // address. A missing file gives none without trying the address. A text value under image_data
  // gives none. thumb_image_url is no source for the main image.
  const std::vector<Case> cases = {
      {"all three", {{"image_data", binary(fromData)}, {"image_local_path", file}, {"image_url", url}}, fromData},
      {"file and address", {{"image_local_path", file}, {"image_url", url}}, fromFile},
      {"address only", {{"image_url", url}}, fromAddress},
      {"empty bytes", {{"image_data", binary("")}, {"image_url", url}}, fromAddress},
      {"a missing file", {{"image_local_path", missingFile}, {"image_url", url}}, std::nullopt},
      {"an address that serves no image", {{"image_url", missingURL}}, std::nullopt},
      {"bytes that are text", {{"image_data", "not bytes"}}, std::nullopt},
      {"no image", {{"title", "t"}, {"thumb_image_url", url}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sharing(c.contents)->getShareImageData(), c.image);
  }
  // Only "address only" and "empty bytes" reach the address: every other case stops earlier or has
  // no address, so there are two requests.
  EXPECT_EQ(server.requestCount("/picture.png"), 2u) << "the address is read only when it is the source";
}

TEST_F(ShareImageTest, TheThumbnailIsItsOwnImageElseTheImageShrunkToThirtyTwoKilobytes) {
  const std::string small = photoPng(60, 40);
  const std::string thumb = photoPng(30, 20);
  const std::string file = writeFile("thumb.png", thumb);
  SBaseShare share;
  // A large image's thumbnail is expected to equal the photo compressed directly at 32 KiB.
  const auto shrunkPhoto = share.compressImageData(photo(), 32);
  ASSERT_TRUE(shrunkPhoto.has_value());

  struct Case {
    const char* what;
    Value contents;
    SBaseShare::Data thumbnail;
  };
  // The share's own thumbnail bytes come back whatever their size, and its own file wins over
  // image_data. A 60x40 image fits 32 KiB as it is; the large photo is shrunk.
  const std::vector<Case> cases = {
      {"own bytes, however large", {{"thumb_image_data", binary(photo())}, {"image_data", binary(small)}}, photo()},
      {"own file", {{"thumb_image_local_path", file}, {"image_data", binary(photo())}}, thumb},
      {"a small image", {{"image_data", binary(small)}}, small},
      {"a large image", {{"image_data", binary(photo())}}, shrunkPhoto},
      {"no image", {{"text", "t"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sharing(c.contents)->getShareThumbImageData(), c.thumbnail);
  }
  // An explicit limit applies even to the share's own thumbnail bytes, and a limit passed to
  // getShareImageData gives the same result as compressing directly.
  auto limited = sharing(Value{{"thumb_image_data", binary(photo())}})->getShareThumbImageData(32);
  EXPECT_EQ(limited, shrunkPhoto);
  auto image = sharing(Value{{"image_data", binary(photo())}})->getShareImageData(100);
  EXPECT_EQ(image, share.compressImageData(photo(), 100));
}

// Only a non-empty text, link or one of the three image keys makes contents valid. Title,
// description, extend or a thumbnail alone do not count, empty strings do not count, and contents
// that are not a map are invalid.
TEST(SBaseShareTest, ContentsAreValidWithATextAnImageOrALink) {
  struct Case {
    Value contents;
    bool valid;
  };
  const Value bytes = binary("image bytes");
  for (const auto& c : {
           Case{{{"title", "t"}}, false},
           Case{{{"description", "d"}, {"extend", "e"}}, false},
           Case{{{"thumb_image_url", "https://cdn.test/t.png"}}, false},
           Case{{{"text", ""}, {"link_url", ""}, {"image_url", ""}}, false},
           Case{Value::object(), false},
           Case{"not a map", false},
           Case{{{"link_url", "https://game.test/"}}, true},
           Case{{{"text", "t"}}, true},
           Case{{{"image_url", "https://cdn.test/i.png"}}, true},
           Case{{{"image_local_path", "/tmp/i.png"}}, true},
           Case{{{"image_data", bytes}}, true},
       }) {
    SCOPED_TRACE(c.contents.dump());
    EXPECT_EQ(sharing(c.contents)->isValidContents(), c.valid);
  }
}

// Every key is copied to its field, and the number 7 under extend comes back as the string "7".
TEST(SBaseShareTest, TheContentsFillTheirFieldsAndFlags) {
  auto share = sharing(Value{{"title", "T"},
                             {"text", "X"},
                             {"description", "D"},
                             {"image_data", binary("img")},
                             {"image_url", "https://cdn.test/i.png"},
                             {"image_local_path", "/tmp/i.png"},
                             {"thumb_image_data", binary("th")},
                             {"thumb_image_url", "https://cdn.test/t.png"},
                             {"thumb_image_local_path", "/tmp/t.png"},
                             {"link_url", "https://game.test/"},
                             {"extend", 7}});
  EXPECT_EQ(share->shareTitle(), "T");
  EXPECT_EQ(share->shareText(), "X");
  EXPECT_EQ(share->shareDescription(), "D");
  EXPECT_EQ(share->shareImageData(), "img");
  EXPECT_EQ(share->shareImageURL(), "https://cdn.test/i.png");
  EXPECT_EQ(share->shareImageLocalPath(), "/tmp/i.png");
  EXPECT_EQ(share->shareThumbImageData(), "th");
  EXPECT_EQ(share->shareThumbImageURL(), "https://cdn.test/t.png");
  EXPECT_EQ(share->shareThumbImageLocalPath(), "/tmp/t.png");
  EXPECT_EQ(share->shareLinkURL(), "https://game.test/");
  EXPECT_EQ(share->shareExtend(), "7");
  EXPECT_TRUE(share->hasText() && share->hasImage() && share->hasThumbImage() && share->hasLinkURL());
  EXPECT_EQ(share->toSocial(), 2u);

  // A new share replaces the contents whole: what it leaves out is gone.
  share->doShareWithContentsToSocial(Value{{"link_url", "https://game.test/2"}}, 5);
  EXPECT_EQ(share->shareTitle(), std::nullopt);
  EXPECT_EQ(share->shareImageData(), std::nullopt);
  EXPECT_FALSE(share->hasText() || share->hasImage() || share->hasThumbImage());
  EXPECT_TRUE(share->hasLinkURL());
  EXPECT_EQ(share->toSocial(), 5u);
  EXPECT_EQ(share->social(), 1u);
}

}  // namespace
