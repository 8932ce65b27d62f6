#include "ServicePartner.h"

#include <memory>
#include <mutex>
#include <set>

ChatExchange::Partner makeServicePartner()
{
    struct Memory {
        std::mutex mutex;
        std::set<std::string> welcomed;
    };
    auto memory = std::make_shared<Memory>();
    return [memory](const fnd::Value& message) {
        std::vector<ChatExchange::Reply> replies;
        {
            std::lock_guard lock(memory->mutex);
            if (memory->welcomed.insert(fnd::displayText(fnd::at(message, "from"))).second)
                replies.push_back({fnd::Value{{"type", 1}, {"text", kServiceWelcome}}});
        }
        const fnd::Value& body = fnd::at(message, "body");
        const fnd::Value& ext = fnd::at(message, "ext");
        if (fnd::intValue(fnd::at(body, "type")) != 1)
            replies.push_back({fnd::Value{{"type", 1}, {"text", kServiceReceived}}});
        else if (!fnd::at(ext, kBigEmoticonKey).is_null())
            replies.push_back({body, ext});
        else
            replies.push_back(
                {fnd::Value{{"type", 1}, {"text", kServiceEchoPrefix + fnd::displayText(fnd::at(body, "text"))}}});
        return replies;
    };
}
