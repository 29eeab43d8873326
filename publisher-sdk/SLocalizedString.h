#pragma once
// Every text the SDK shows the player is looked up here: the "SLocalizable" table of the
// language the app info names, then the built-in Chinese table.
#include <string>

// The text to show for key; "" when no table has it (nothing to show). Any thread.
std::string SLocalizedString(const std::string& key);
