#pragma once
// The SDK's built-in Chinese texts, the fallback of every lookup.
#include <string>

// The built-in text of key; "" when the key is not in the table.
std::string SDefaultLocalizedString(const std::string& key);
