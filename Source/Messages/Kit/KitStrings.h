#pragma once
#include <string>

// The application's string table as the chat screens read it: the text
// under `key`, or the key itself when the table has no entry for it.
std::string kitText(const std::string& key);
