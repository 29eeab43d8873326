#include <gtest/gtest.h>

#include <fstream>

#include "support/TestSupport.h"
#include "ui/Image.h"

using namespace ui;

TEST(Image, EncodesAndDecodesPngKeepingPixels) {
  auto red = Image::filled(Color(1, 0, 0, 1), {3, 2}, 1);
  std::string png = red->pngData();
  ASSERT_FALSE(png.empty());
  auto back = Image::fromData(png, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixelWidth(), 3);
  EXPECT_EQ(back->size(), (Size{1.5, 1}));
  EXPECT_EQ(back->pixel(2, 1), 0xFFFF0000u);
  EXPECT_EQ(back->pixel(3, 1), 0u) << "outside the image";
  EXPECT_EQ(Image::fromData("not an image"), nullptr);
  EXPECT_EQ(Image::fromData(""), nullptr);
}

TEST(Image, FileNamesGiveTheScale) {
  testsupport::TempDir dir;
  auto image = Image::filled(Color(0, 0, 1, 0.5), {60, 60}, 1);
  ASSERT_TRUE(image->writePng(dir.path() / "btn_close@2x.png"));
  ASSERT_TRUE(image->writePng(dir.path() / "close.png"));
  auto retina = Image::fromFile(dir.path() / "btn_close@2x.png");
  ASSERT_NE(retina, nullptr);
  EXPECT_EQ(retina->scale(), 2);
  EXPECT_EQ(retina->size(), (Size{30, 30}));
  const std::uint32_t p = retina->pixel(10, 10);
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1) << "alpha survives the round trip";
  EXPECT_EQ(p & 0xFF, 0xFFu);
  EXPECT_EQ(Image::fromFile(dir.path() / "close.png")->scale(), 1);
  EXPECT_EQ(Image::fromFile(dir.path() / "missing.png"), nullptr);
  std::ofstream(dir.path() / "broken.png") << "garbage";
  EXPECT_EQ(Image::fromFile(dir.path() / "broken.png"), nullptr);
}

TEST(Image, DrawnAtASizeResamples) {
  auto image = Image::filled(Color(0, 1, 0), {10, 10}, 2);
  auto small = image->drawnAtSize({4, 3});
  EXPECT_EQ(small->size(), (Size{4, 3}));
  EXPECT_EQ(small->pixelWidth(), 8);
  EXPECT_EQ(small->pixel(4, 3), 0xFF00FF00u);
}
