#pragma once
#include <string>

// What was typed in a chat's input bar and not sent, per messaging account
// and conversation, kept while the application runs: a chat left by any way
// (its back button, the desktop's Esc, a swipe back) and opened again shows
// it. Another account signed in on the device never sees it. Main thread.
class ChatDrafts {
public:
    // The empty text when nothing is kept.
    static std::string draft(const std::string& account, const std::string& conversationId);
    // Keeps `text`; the empty text forgets what was kept.
    static void keep(const std::string& account, const std::string& conversationId, std::string text);
};
