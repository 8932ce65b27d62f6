/*
 * Makes the chat partner that plays the customer-service desk. Each incoming message produces a
 * list of replies. A sender seen for the first time first gets the welcome. A text gets the answer
 * for the first matching topic, and a big emoticon is echoed back. The set of welcomed senders
 * lives in a shared Memory behind a mutex, so every copy of the returned function shares it.
 */
#include "ServicePartner.h"

#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace {

struct Topic {
    std::vector<std::string_view> words;
    const char* answer;
};

// The order of these entries is the order in which topics are tried, and the first topic with any
// matching word wins.
const Topic kTopics[] = {
    {{"路演"}, kServiceOnRoadshows},
    {{"会议", "约见", "面聊", "电话会", "见面"}, kServiceOnMeetings},
    {{"投资偏好", "偏好"}, kServiceOnPreferences},
    {{"账号", "帐号", "登录", "登陆", "验证码", "注册", "手机号", "认证", "审核"}, kServiceOnAccounts},
    {{"项目", "计划书", "融资"}, kServiceOnProjects},
};

const char* answerTo(std::string_view question)
{
    for (const Topic& topic : kTopics) {
        for (std::string_view word : topic.words) {
            // Plain byte search on the UTF-8 text. A word matches anywhere in the question.
            if (question.find(word) != std::string_view::npos)
                return topic.answer;
        }
    }
    return kServiceLater;
}

ChatExchange::Reply text(const char* words)
{
    return {fnd::Value {{"type", 1}, {"text", words}}};
}

} // namespace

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
            // insert(...).second is true only the first time this sender's display text is seen.
            if (memory->welcomed.insert(fnd::displayText(fnd::at(message, "from"))).second)
                replies.push_back(text(kServiceWelcome));
        }
        const fnd::Value& body = fnd::at(message, "body");
        const fnd::Value& ext = fnd::at(message, "ext");
        // Type 1 is text. Any other body type gets the acknowledgement only.
        if (fnd::intValue(fnd::at(body, "type")) != 1)
            replies.push_back(text(kServiceReceived));
        else if (!fnd::at(ext, kBigEmoticonKey).is_null())
            replies.push_back({body, ext});
        else
            replies.push_back(text(answerTo(fnd::displayText(fnd::at(body, "text")))));
        return replies;
    };
}
