/*
 * Every lookup hands the name and the SDK bundle's path from URLEncode to ui::Image::named.
 */
#include "channel-sdk/ui-kit/BundleImage.h"

#include "channel-sdk/core/URLEncode.h"
#include "foundation/Bundle.h"

namespace BundleImage {

std::shared_ptr<ui::Image> named(const std::string& name) {
  return ui::Image::named(name, foundation::Bundle(URLEncode::getBundlePath()));
}

}  // namespace BundleImage
