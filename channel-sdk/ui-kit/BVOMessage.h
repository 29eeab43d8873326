#pragma once
// The toast: a short white text on a black rounded box that fades out by itself, 2.3 seconds
// after it shows. Several may be on screen at once. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

struct BVOMessage {
  // Shows the toast inside the view; no text (nullopt) or no view shows nothing.
  static void showMessage(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& superView);
  // Shows the toast over BVOWindowManager::topWindow().
  static void showMessage(const std::optional<std::string>& text);
  // The width the text needs on one line in the regular system font of fontSize (<= 0: 13);
  // no text or an empty one is measured as "无".
  static double getWidthWithText(const std::optional<std::string>& text, double height, double fontSize);
};
