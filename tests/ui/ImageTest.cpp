/*
 * Checks Image: PNG encoding and decoding, scales given as an argument or by an @Nx file suffix,
 * resampling to a new size, and name lookup inside a bundle directory. Pixels are read as 32-bit
 * values with alpha in the top byte, as the alpha check p >> 24 shows. Images that cannot be
 * decoded, missing files and names that leave the bundle all give nullptr.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/TestSupport.h"
#include "foundation/Bundle.h"
#include "ui/Image.h"

using namespace ui;

TEST(Image, EncodesAndDecodesPngKeepingPixels) {
  // The image is 3x2 points at scale 1, so 3x2 pixels. Decoded with scale 2, the same 3 pixels
  // span 1.5 points and the 2 pixels span 1, while pixel() still indexes pixels.
  auto red = Image::filled(Color(1, 0, 0, 1), {3, 2}, 1);
  std::string png = red->pngData();
  ASSERT_FALSE(png.empty());
  auto back = Image::fromData(png, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixelWidth(), 3);
  EXPECT_EQ(back->size(), (Size{1.5, 1}));
  // (2,1) is the last pixel, opaque red.
  EXPECT_EQ(back->pixel(2, 1), 0xFFFF0000u);
  EXPECT_EQ(back->pixel(3, 1), 0u) << "outside the image";
  EXPECT_EQ(Image::fromData("not an image"), nullptr);
  EXPECT_EQ(Image::fromData(""), nullptr);
}

// Pictures without an alpha channel (photos, the game's background) keep their exact colours.
TEST(Image, OpaquePicturesKeepTheirColours) {
  // The pixbuf has 3x2 pixels, 8 bits per channel and no alpha channel.
  GdkPixbuf* rgb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2);
  // gdk_pixbuf_fill takes the colour as 0xRRGGBBAA, and its alpha byte has nothing to fill here.
  gdk_pixbuf_fill(rgb, 0x12A4FE00u);
  gchar* buffer = nullptr;
  gsize size = 0;
  ASSERT_TRUE(gdk_pixbuf_save_to_buffer(rgb, &buffer, &size, "png", nullptr, nullptr));
  auto image = Image::fromData(std::string_view(buffer, size));
  g_free(buffer);
  g_object_unref(rgb);
  ASSERT_NE(image, nullptr);
  // The pixel reads back fully opaque with the fill's three colour bytes.
  EXPECT_EQ(image->pixel(0, 0), 0xFF12A4FEu);
  EXPECT_EQ(image->pixel(2, 1), 0xFF12A4FEu);
}

TEST(Image, FileNamesGiveTheScale) {
  testsupport::TempDir dir;
  auto image = Image::filled(Color(0, 0, 1, 0.5), {60, 60}, 1);
  // Both files hold the same 60x60 pixels; only the names differ.
  ASSERT_TRUE(image->writePng(dir.path() / "btn_close@2x.png"));
  ASSERT_TRUE(image->writePng(dir.path() / "close.png"));
  auto retina = Image::fromFile(dir.path() / "btn_close@2x.png");
  ASSERT_NE(retina, nullptr);
  EXPECT_EQ(retina->scale(), 2);
  // 60 pixels at scale 2 make 30 points.
  EXPECT_EQ(retina->size(), (Size{30, 30}));
  const std::uint32_t p = retina->pixel(10, 10);
  // An alpha of 0.5 is 127.5 of 255, so 128 within 1. The low byte is the full blue channel.
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1) << "alpha survives the round trip";
  EXPECT_EQ(p & 0xFF, 0xFFu);
  auto plain = Image::fromFile(dir.path() / "close.png");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->scale(), 1);
  EXPECT_EQ(Image::fromFile(dir.path() / "missing.png"), nullptr);
  std::ofstream(dir.path() / "broken.png") << "garbage";
  // A file that exists but does not decode gives nullptr, as a missing file does.
  EXPECT_EQ(Image::fromFile(dir.path() / "broken.png"), nullptr);
}

TEST(Image, DrawnAtASizeResamples) {
  // 10x10 points at scale 2 is 20x20 pixels. Drawn at 4x3 points the scale stays 2, so the result
  // is 8x6 pixels.
  auto image = Image::filled(Color(0, 1, 0), {10, 10}, 2);
  auto small = image->drawnAtSize({4, 3});
  EXPECT_EQ(small->size(), (Size{4, 3}));
  EXPECT_EQ(small->pixelWidth(), 8);
  // (4,3) lies inside the 8x6 result and is still opaque green.
  EXPECT_EQ(small->pixel(4, 3), 0xFF00FF00u);
}

namespace {

// One lookup case: the name to look up and the scale the found image must have.
struct NamedCase {
  const char* label;  // the case's name in the test list
  const char* name;
  double scale;       // 0: refused or not found
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.label; }

class ImageNamed : public testing::TestWithParam<NamedCase> {
 protected:
  // The bundle holds logo only at @2x, icon both plain and at @3x, a subfolder, and an undecodable
  // file. outside.png sits in the bundle's parent directory.
  void SetUp() override {
    std::filesystem::create_directories(bundleDir() / "inner");
    auto image = Image::filled(Color::white(), {4, 4});
    ASSERT_TRUE(image->writePng(bundleDir() / "logo@2x.png"));
    ASSERT_TRUE(image->writePng(bundleDir() / "icon.png"));
    ASSERT_TRUE(image->writePng(bundleDir() / "icon@3x.png"));
    ASSERT_TRUE(image->writePng(bundleDir() / "inner" / "deep.png"));
    ASSERT_TRUE(image->writePng(dir_.path() / "outside.png"));
    std::ofstream(bundleDir() / "broken.png") << "garbage";
  }
  std::filesystem::path bundleDir() const { return dir_.path() / "Res.bundle"; }
  testsupport::TempDir dir_;
};

TEST_P(ImageNamed, FindsPlainNamesInTheBundleOnly) {
  const NamedCase& c = GetParam();
  auto image = Image::named(c.name, foundation::Bundle(bundleDir()));
  // A case with scale 0 expects no image at all.
  if (c.scale == 0) {
    EXPECT_EQ(image, nullptr);
  } else {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->scale(), c.scale);
  }
}

// These cases show the lookup rules. A bare name finds the @2x file when it is the only one, and
// prefers the plain file over @3x. Names may carry ".png" or a suffix. Paths into subfolders,
// "..", absolute paths and other bundles' folders are refused. A single leading folder of the
// bundle's own name is accepted, but not twice, not made absolute, and not followed by a subfolder
// or "..".
INSTANTIATE_TEST_SUITE_P(
    Names, ImageNamed,
    testing::Values(NamedCase{"bare_name_finds_the_2x_file", "logo", 2},
                    NamedCase{"the_plain_png_comes_before_the_3x", "icon", 1},
                    NamedCase{"a_name_may_carry_its_extension", "icon@3x.png", 3},
                    NamedCase{"an_extension_finds_the_2x_file_too", "logo.png", 2},
                    NamedCase{"missing", "nothing", 0}, NamedCase{"empty", "", 0},
                    NamedCase{"not_an_image", "broken", 0},
                    NamedCase{"a_path_into_a_folder", "inner/deep", 0},
                    NamedCase{"a_path_out_of_the_bundle", "../outside", 0},
                    NamedCase{"dots_alone", "..", 0},
                    NamedCase{"an_absolute_path", "/etc/passwd", 0},
                    NamedCase{"behind_the_bundles_own_folder", "Res.bundle/logo", 2},
                    NamedCase{"behind_another_bundles_folder", "Other.bundle/logo", 0},
                    NamedCase{"out_of_the_bundles_own_folder", "Res.bundle/../outside", 0},
                    NamedCase{"into_a_folder_of_the_bundles_own", "Res.bundle/inner/deep", 0},
                    NamedCase{"the_own_folder_twice", "Res.bundle/Res.bundle/logo", 0},
                    NamedCase{"the_own_folder_made_absolute", "/Res.bundle/logo", 0}),
    testsupport::CaseName());

}  // namespace
