#include "speed-tool/AccTool.h"

#include <foundation/Coding.h>

#include "speed-tool/AccIcons.h"

std::shared_ptr<AccTool> AccTool::share() {
  static const auto* instance = new std::shared_ptr<AccTool>(new AccTool);
  return *instance;
}

std::shared_ptr<ui::Image> AccTool::stringToImage(std::string_view text) {
  auto bytes = foundation::base64DecodeLenient(text);
  if (!bytes || bytes->empty()) return nullptr;
  return ui::Image::fromData(*bytes);
}

std::shared_ptr<ui::Image> AccTool::float_icon() const { return stringToImage(AccIcons::floatIcon); }

std::shared_ptr<ui::Image> AccTool::slider_icon() const { return stringToImage(AccIcons::sliderIcon); }
