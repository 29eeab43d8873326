#pragma once
// The steps the login verification and the order handler share: a publisher API request
// behind the "loading" HUD, and the system alert they answer with.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SRequest.h"
#include "ui/AlertView.h"

namespace SHandlerSupport {

// Shows the "loading" HUD and POSTs path with params; the HUD is dismissed before either
// callback runs (on this thread's run loop).
void postWithHUD(const std::string& path, const foundation::Value& params,
                 std::function<void(const foundation::Value& reply)> onReply,
                 std::function<void(const std::shared_ptr<SError>& error)> onFailure);

// A system alert with at most one button besides cancel, shown at once.
void showAlert(const std::string& title, const std::string& message, const std::optional<std::string>& cancel,
               const std::optional<std::string>& other, std::weak_ptr<ui::AlertViewDelegate> delegate, int tag);

}  // namespace SHandlerSupport
