/*
 * Builds the box app link from the scheme constant and the link name, and opens it when the system
 * says it can. Otherwise it opens the download page tagged with the channel id.
 */
#include "channel-sdk/ui-kit/BoxApp.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Format.h"
#include "ui/Application.h"

namespace BoxApp {

void open(const std::string& linkName) {
  auto& app = ui::Application::shared();
  const std::string link = foundation::format("%s%s", QZApiConstants::kBoxScheme, linkName.c_str());
  if (app.canOpenURL(link)) {
    app.openURL(link);
    return;
  }
  app.openURL(foundation::format("%s?ag=%s", QZApiConstants::boxDownloadURL().c_str(),
                                 ShareVale::sharedInstance()->chanelid().c_str()));
}

}  // namespace BoxApp
