/*
 * Builds every channel address from the setting "ChannelHost", read anew on each call: the host
 * without trailing slashes, its bare name, and fixed paths appended to the host.
 */
#include "channel-sdk/core/QZApiConstants.h"

#include "foundation/Settings.h"
#include "foundation/Text.h"

std::string QZApiConstants::channelHost() {
  std::string host = foundation::Settings::text("ChannelHost");
  while (foundation::endsWith(host, "/")) host.pop_back();
  return host;
}

std::string QZApiConstants::channelHostName() {
  std::string host = channelHost();
  if (auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  if (auto end = host.find_first_of(":/?#"); end != std::string::npos) host.erase(end);
  return host;
}

std::string QZApiConstants::baseURL() { return channelHost() + "/sdkapicoupon/"; }

std::string QZApiConstants::wxReferer() { return channelHostName() + "://"; }

std::string QZApiConstants::boxDownloadURL() { return channelHost() + "/cdcloud/welcome/box"; }

std::string QZApiConstants::userCenterURL() { return channelHost() + "/appview/User/sdkuser"; }

std::string QZApiConstants::forgetPasswordURL() { return channelHost() + "/appview/User/forgetpwd"; }
