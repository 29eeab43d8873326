#pragma once
// The channel screens' own pictures ("QZ_nav_back", "qelt_pay_titleIcon", ...), found where
// URLEncode::getImagePath points: in "QZSDK.bundle" when the main bundle holds it, else at the
// top of the main bundle. One lookup (ui::Image::named), so every screen finds a name the same
// way and a name built from a server text (a coupon's state stamp) cannot leave the bundle.
#include <memory>
#include <string>

#include "ui/Image.h"

namespace BundleImage {

// nullptr when the bundle has no such image or the name is no plain file name.
std::shared_ptr<ui::Image> named(const std::string& name);

}  // namespace BundleImage
