#pragma once
// Colours from hexadecimal values, components computed in single precision.
#include <cstdint>

#include "ui/Color.h"

struct HVExtention {
  // 0xRRGGBB with the given alpha.
  static ui::Color fromHexValue(std::uint32_t hex, double alpha);
  // 0xAARRGGBB; a top byte of 0 means opaque.
  static ui::Color fromHexValue(std::uint32_t hex);
  // 0xRGB with the given alpha.
  static ui::Color fromShortHexValue(std::uint32_t hex, double alpha);
  static ui::Color fromShortHexValue(std::uint32_t hex);
};
