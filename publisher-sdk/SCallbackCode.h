#pragma once
// The result codes of the SDK's platform module. Each comes with a result dictionary (or none)
// and, except init success, turns into one action message to the page.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum SCallbackCode : std::int64_t {
  SCallbackCodeInitSuccess = 0,            // none; the host starts a login instead
  SCallbackCodeInitFailure = 1,            // the error, or none
  SCallbackCodeLoginSuccess = 2,           // the user
  SCallbackCodeLoginFailure = 3,           // the error (also a cancelled login)
  SCallbackCodeLogoutByAccountSwitch = 4,  // none
  SCallbackCodeAccountSwitchFailure = 5,   // the error
  SCallbackCodePaySuccess = 6,             // none
  SCallbackCodePayFailure = 7,             // the error
  SCallbackCodeAntiAddictionResult = 8,    // {"result": decimal text of the answer}
  SCallbackCodeAntiAddictionFailure = 9,   // the error
};

// The page action of each code, code by code ("1" for init success is never sent).
inline constexpr std::array<const char*, 10> kSCallbackCodePageActions = {"1", "2", "3", "4", "5",
                                                                          "6", "7", "8", "13", "14"};
