#pragma once
// The channel SDK's entry: class operations only, no state of its own. It opens the login
// window and the pay centre, logs out, uploads the role, routes the wallet's return URL to the
// wallet plug and derives the supported orientations from the app's declared ones. Results
// reach the caller in the four callback shapes below; every value passes unchanged except the
// code, which becomes a number.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace ui {
class Application;
class Window;
}  // namespace ui

class QeltSDK {
 public:
  // Login time, user name, sign, real-name status of the chosen sub-account's login; the first
  // three are nullopt where the channel server gave none.
  using QeltLoginSuccess =
      std::function<void(const std::optional<std::string>& loginTime, const std::optional<std::string>& userName,
                         const std::optional<std::string>& sign, const std::string& rzStatus)>;
  using QeltLoginFailure = std::function<void(std::int64_t code, const std::string& message)>;
  using QeltPaySuccess = std::function<void(const std::string& message, const std::string& amount)>;
  // The message is nullopt where the channel server gave none.
  using QeltPayFailure =
      std::function<void(const std::optional<std::string>& message, std::int64_t code, const std::string& amount)>;
  // 1 sent, 2 incomplete role, 0 the server could not be reached.
  using RoleResultBlock = std::function<void(int result)>;

  // Orientation masks in the platform's bits: portrait 2, landscape right 8, landscape left 16.
  static constexpr unsigned kPortraitOnly = 2;
  static constexpr unsigned kLandscapeOnly = 24;
  static constexpr unsigned kPortraitAndLandscape = 26;

  // Installs the shared response cache: 4 MiB in memory, 32 MiB on disk under "nsurlcache".
  static void didFinishLaunching();
  // Opens the pay centre for one order of the game.
  static void loadToPayVCWithroleid(const std::string& roleId, const std::string& money, const std::string& serverId,
                                    const std::string& productName, const std::string& productDesc,
                                    const std::string& attach, QeltPaySuccess success, QeltPayFailure faild);
  // Opens the login window.
  static void loadLoginViewResultSuccess(QeltLoginSuccess success, QeltLoginFailure failed);
  // Hides the floating ball, stops its countdown, tells the server and makes the next login
  // window show the stored name without logging in by itself.
  static void LoginOut();
  // Stores the role under "roleInfo" and uploads it; an incomplete role answers 2 at once.
  static void SetUserInfoDataWithRoleId(const std::string& roleId, const std::string& roleName,
                                        const std::string& roleLevel, const std::string& zoneId,
                                        const std::string& zoneName, const std::string& attach,
                                        RoleResultBlock block);
  static void applicationHandleOpenURL(ui::Application& application, const std::string& url);
  static void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                            const std::string& sourceApplication,
                                                            const foundation::Value& annotation);
  static void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                        const foundation::Value& options);
  static unsigned applicationSupportedInterfaceOrientationsForWindow(ui::Application& application, ui::Window* window);

  // The code a screen reports as text, as the caller gets it: the text's leading decimal
  // integer, 0 when there is none.
  static std::int64_t codeOf(const std::string& text);

 private:
  // The wallet's return reaches the wallet plug; every other URL is left alone.
  static void routeOpenURL(const std::string& url);
};
