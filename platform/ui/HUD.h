#pragma once
// The progress HUD: one at a time, above every window. A spinner with a text stays until it
// is dismissed or replaced; a success, error or info mark with a text goes away by itself
// after a time that grows with the text. Every operation may be called from any thread; the
// work happens on the main thread (at once when called there).
#include <optional>
#include <string>

namespace ui {

enum class HUDStyle { Light, Dark };
// Clear and Black masks cover the screen and take its touches; None lets them through.
enum class HUDMaskType { None, Clear, Black };
enum class HUDKind { None, Spinner, Success, Error, Info };

class HUD {
 public:
  static void setDefaultStyle(HUDStyle style);
  static void setDefaultMaskType(HUDMaskType mask);
  // Display time of the marks: clamp(0.5 + 0.06 per character, minimum, maximum) seconds.
  static void setMinimumDismissTimeInterval(double seconds);
  static void setMaximumDismissTimeInterval(double seconds);

  static void show();
  static void showWithStatus(const std::string& status);
  static void showSuccessWithStatus(const std::string& status);
  static void showErrorWithStatus(const std::string& status);
  static void showInfoWithStatus(const std::string& status);
  static void dismiss();

  // --- what shows now (read from any thread)
  static bool isVisible();
  static HUDKind kind();
  static std::string status();
  static HUDStyle style();
  static HUDMaskType maskType();
  static double displayDurationForString(const std::string& status);

  // Tests: take the HUD away and restore the default settings.
  static void reset();
};

}  // namespace ui
