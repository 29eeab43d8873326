// The channel screens' own pictures, as the program's bundle ships them.
#include "channel-sdk/ui-kit/BundleImage.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/Bundle.h"
#include "support/TestSupport.h"

namespace {

// Each parameter is an image name as the screens ask for it. Two carry a .png suffix, so the
// lookup must work with and without it.
class ShippedImage : public testing::TestWithParam<std::string> {
 protected:
  // Resetting the main bundle on both sides of every case keeps bundle state from leaking between
  // cases.
  void SetUp() override { foundation::Bundle::resetMain(); }
  void TearDown() override { foundation::Bundle::resetMain(); }
};

TEST_P(ShippedImage, IsInTheChannelBundleAndShowsSomething) {
  auto image = BundleImage::named(GetParam());
  ASSERT_NE(image, nullptr) << GetParam() << " is missing from QZSDK.bundle";
  EXPECT_EQ(image->scale(), 2);
  bool drawn = false;
  // Scans row by row and stops at the first pixel whose top byte (>> 24) is non-zero. An image
  // with no such pixel counts as blank.
  for (int y = 0; y < image->pixelHeight() && !drawn; ++y) {
    for (int x = 0; x < image->pixelWidth() && !drawn; ++x) drawn = (image->pixel(x, y) >> 24) != 0;
  }
  EXPECT_TRUE(drawn) << GetParam() << " is blank";
}

INSTANTIATE_TEST_SUITE_P(Names, ShippedImage,
                         testing::Values("QZ_nav_back", "qelt_new_user", "qelt_new_phone.png", "qelt_pay_titleIcon",
                                         "qelt_pay_wx", "qelt_pay_alipay", "qelt_pay_ptb", "qelt_pay_djq",
                                         "qelt_pay_selected", "qelt_pay_unselected", "QZ_User_Protocol",
                                         "QZ_ForgetPwd_Icon", "QZ_Helper_UserIcon.png"),
                         testsupport::CaseName());

// A .. step, whether at the start or after a name prefix, must give nullptr rather than a file
// outside QZSDK.bundle.
TEST(BundleImage, ANameCannotLeaveTheChannelBundle) {
  foundation::Bundle::resetMain();
  EXPECT_EQ(BundleImage::named("../SResources.bundle/close"), nullptr);
  EXPECT_EQ(BundleImage::named("QZ_suCouponState_../../Info"), nullptr);
}

}  // namespace
