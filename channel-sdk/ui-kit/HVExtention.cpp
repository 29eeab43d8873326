/*
 * Builds colours from packed hex integers. Each channel is shifted down, masked and divided by its
 * maximum value. The long form uses 8-bit channels over 255, and the short form uses 4-bit
 * channels over 15.
 */
#include "channel-sdk/ui-kit/HVExtention.h"

namespace {
// Example: hex 0x336699 with shift 8 and mask 0xFF gives 0x66 = 102, and 102 / 255 = 0.4.
float component(std::uint32_t hex, int shift, std::uint32_t mask, float max) {
  return static_cast<float>((hex >> shift) & mask) / max;
}
}  // namespace

ui::Color HVExtention::fromHexValue(std::uint32_t hex, double alpha) {
  return ui::Color(component(hex, 16, 0xFF, 255.0f), component(hex, 8, 0xFF, 255.0f), component(hex, 0, 0xFF, 255.0f),
                   static_cast<float>(alpha));
}

ui::Color HVExtention::fromHexValue(std::uint32_t hex) {
  // Example: 0x80FF0000 gives alpha 128 / 255 ≈ 0.502, while 0x00FF0000 reads as opaque red.
  const float alpha = (hex >> 24) == 0 ? 1.0f : component(hex, 24, 0xFF, 255.0f);
  return fromHexValue(hex, alpha);
}

ui::Color HVExtention::fromShortHexValue(std::uint32_t hex, double alpha) {
  return ui::Color(component(hex, 8, 0xF, 15.0f), component(hex, 4, 0xF, 15.0f), component(hex, 0, 0xF, 15.0f),
                   static_cast<float>(alpha));
}

ui::Color HVExtention::fromShortHexValue(std::uint32_t hex) { return fromShortHexValue(hex, 1.0); }
