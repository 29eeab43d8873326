#pragma once
// Links into the channel's box app: "tovuBox://" followed by a link name, opened when the
// system can open it; otherwise the box app's download page with the channel id
// ("<download URL>?ag=<channel id>"), so the player can install it.
#include <string>

namespace BoxApp {

void open(const std::string& linkName);

}  // namespace BoxApp
