#pragma once
// The speed tool's icons, PNG files kept as Base64 texts and decoded on every read.
#include <string_view>

namespace AccIcons {

extern const std::string_view floatIcon;   // the speed ball, 69 x 69, 8-bit RGBA
extern const std::string_view sliderIcon;  // the slider knob, 20 x 20, 8-bit RGBA
extern const std::string_view closeIcon;   // the panel's close button, 60 x 60, 16-bit RGBA

}  // namespace AccIcons
