/*
 * Forwards the SDK's HUD calls unchanged to ui::HUD. defaultSettings changes the HUD's default
 * style and mask, so it affects HUDs shown after it is called.
 */
#include "publisher-sdk/SHUD.h"

#include "ui/HUD.h"

void SHUD::defaultSettings() {
  ui::HUD::setDefaultStyle(ui::HUDStyle::Dark);
  ui::HUD::setDefaultMaskType(ui::HUDMaskType::Clear);
}

void SHUD::showWithStatus(const std::string& status) { ui::HUD::showWithStatus(status); }

void SHUD::showSuccessWithStatus(const std::string& status) { ui::HUD::showSuccessWithStatus(status); }

void SHUD::showErrorWithStatus(const std::string& status) { ui::HUD::showErrorWithStatus(status); }

void SHUD::showInfoWithStatus(const std::string& status) { ui::HUD::showInfoWithStatus(status); }

void SHUD::dismiss() { ui::HUD::dismiss(); }
