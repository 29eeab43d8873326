/*
 * Parses a login verification reply into its envelope, title and the parts of "data". It only
 * parses "data" when the reply succeeded or demanded an update. A copy is made by parsing the same
 * stored response again.
 */
#include "publisher-sdk/SLoginVerify.h"

#include "foundation/ValueText.h"

SLoginVerify::SLoginVerify(const foundation::Value& response) { SLoginVerify::initWithResponse(response); }

void SLoginVerify::initWithResponse(const foundation::Value& response) {
  SHttpEntityBase::initWithResponse(response);
  title_ = foundation::optionalMemberText(response, "title");
  // Every field is cleared first, so a reused object keeps nothing from an earlier reply.
  antiAddictionStatus_ = 0;
  user_.reset();
  jsonSDK_ = nullptr;
  loginActivate_.reset();
  appUpdateInfo_.reset();

  // A failure other than 30002, or a reply with no "data", leaves only the envelope and title set.
  if (!(success() || code() == UpdateRequired) || !hasJsonData()) return;
  const foundation::Value& data = jsonData();
  antiAddictionStatus_ =
      static_cast<std::uint64_t>(foundation::integerValue(foundation::member(data, "anti_addiction")));
  // The user is built from the whole "data" dictionary.
  user_ = std::make_shared<SUser>(data);
  if (foundation::hasMember(data, "sdk")) jsonSDK_ = foundation::member(data, "sdk");
  if (foundation::hasMember(data, "activate")) {
    loginActivate_ = std::make_shared<SLoginActivate>(foundation::member(data, "activate"));
  }
  // The update info is read from the whole response, not from "data".
  if (code() == UpdateRequired) appUpdateInfo_ = std::make_shared<SAppUpdateInfo>(response);
}

// Parses response() again rather than copying fields, so the copy holds its own SUser and other
// objects.
std::shared_ptr<SHttpEntityBase> SLoginVerify::copyWithZone() const {
  return std::make_shared<SLoginVerify>(response());
}
