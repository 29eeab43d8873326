#pragma once
// The SDK's progress and message HUD. Every operation may be called from any thread.
#include <string>

class SHUD {
 public:
  // Dark style and a clear mask that keeps touches from the screens beneath; applied once
  // when the SDK facade is created.
  static void defaultSettings();
  // A spinner with the text; stays until dismissed or replaced.
  static void showWithStatus(const std::string& status);
  // Marks with a text that go away by themselves.
  static void showSuccessWithStatus(const std::string& status);
  static void showErrorWithStatus(const std::string& status);
  static void showInfoWithStatus(const std::string& status);
  static void dismiss();
};
