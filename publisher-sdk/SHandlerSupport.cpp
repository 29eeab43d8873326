/*
 * Wraps a publisher API POST in the loading HUD, and builds system alerts. postWithHUD shows the
 * HUD, then sends the request through SHttpUtils::requestWithPath with the common parameters
 * added. It dismisses the HUD in both the success and the failure callback before passing the
 * result on.
 */
#include "publisher-sdk/SHandlerSupport.h"

#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SHttpUtils.h"
#include "publisher-sdk/SLocalizedString.h"

namespace SHandlerSupport {

void postWithHUD(const std::string& path, const foundation::Value& params,
                 std::function<void(const foundation::Value& reply)> onReply,
                 std::function<void(const std::shared_ptr<SError>& error)> onFailure) {
  SHUD::showWithStatus(SLocalizedString("loading"));
  SHttpUtils::requestWithPath(
      path, params,
      [onReply = std::move(onReply)](const std::shared_ptr<SRequest>&, const foundation::Value& reply) {
        SHUD::dismiss();
        onReply(reply);
      },
      [onFailure = std::move(onFailure)](const std::shared_ptr<SRequest>&, const std::shared_ptr<SError>& error) {
        SHUD::dismiss();
        onFailure(error);
      });
}

void showAlert(const std::string& title, const std::string& message, const std::optional<std::string>& cancel,
               const std::optional<std::string>& other, std::weak_ptr<ui::AlertViewDelegate> delegate, int tag) {
  // The list of extra buttons holds one entry when other is given and none otherwise. The delegate
  // is held weakly, so the alert does not keep it alive.
  auto alert = std::make_shared<ui::AlertView>(title, message, std::move(delegate), cancel,
                                               other ? std::vector{*other} : std::vector<std::string>{});
  // The tag lets a delegate shared by several alerts tell which one was answered.
  alert->setTag(tag);
  alert->show();
}

}  // namespace SHandlerSupport
