#include "speed-tool/AccTool.h"

#include <foundation/Coding.h>

#include "speed-tool/AccIcons.h"

namespace {

const std::shared_ptr<AccTool>& sharedInstance() {
  static const auto* instance = new std::shared_ptr<AccTool>(new AccTool);
  return *instance;
}

}  // namespace

std::shared_ptr<AccTool> AccTool::share() { return sharedInstance(); }

AccTool& AccTool::instance() {
  static AccTool& tool = *sharedInstance();
  return tool;
}

std::shared_ptr<ui::Image> AccTool::stringToImage(std::string_view text) {
  auto bytes = foundation::base64DecodeLenient(text);
  if (!bytes || bytes->empty()) return nullptr;
  return ui::Image::fromData(*bytes);
}

std::shared_ptr<ui::Image> AccTool::float_icon() const { return stringToImage(AccIcons::floatIcon); }

std::shared_ptr<ui::Image> AccTool::slider_icon() const { return stringToImage(AccIcons::sliderIcon); }
