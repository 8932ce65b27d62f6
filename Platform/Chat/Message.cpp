/*
 * Converts messages between three forms: the in-memory Message and MessageBody, the object
 * exchanged with the service, and the body form the store keeps. bodyForm and bodyFrom serve both
 * outside forms. The wire form leaves out localPath and the store form includes it, so a path sent
 * by the service is never taken in. receivedMessage checks a delivered object and sets the fields
 * this client decides itself: conversation, direction, status and read flag. makeMessageId builds
 * ids from the time, a process-wide counter and random bits.
 */
#include "Chat/Message.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

#include "Foundation/Log.h"

namespace chat {

namespace {

std::optional<BodyType> bodyTypeOf(long value)
{
    // Relies on the kinds running without a gap from Text = 1 to File = 6; values such as 0 or 7
    // give nullopt.
    if (value < static_cast<long>(BodyType::Text) || value > static_cast<long>(BodyType::File))
        return std::nullopt;
    return static_cast<BodyType>(value);
}

fnd::Value bodyForm(const MessageBody& body, bool withLocalPath)
{
    // The type is written as its number, followed only by the fields of that kind.
    fnd::Value form{{"type", static_cast<int>(body.type)}};
    switch (body.type) {
    case BodyType::Text:
        form["text"] = body.text;
        break;
    case BodyType::Location:
        form["latitude"] = body.latitude;
        form["longitude"] = body.longitude;
        form["address"] = body.address;
        break;
    case BodyType::Image:
        form["width"] = body.width;
        form["height"] = body.height;
        // An image writes its size and then, by falling through, the same file fields as the other
        // media kinds.
        [[fallthrough]];
    case BodyType::Video:
    case BodyType::Voice:
    case BodyType::File:
        form["url"] = body.remoteURL;
        form["name"] = body.displayName;
        form["length"] = body.fileLength;
        form["duration"] = body.duration;
        break;
    }
    if (withLocalPath && !body.localPath.empty())
        form["localPath"] = body.localPath;
    return form;
}

std::optional<MessageBody> bodyFrom(const fnd::Value& form, bool withLocalPath)
{
    // A type outside the known kinds rejects the whole body.
    std::optional<BodyType> type = bodyTypeOf(fnd::intValue(fnd::at(form, "type")));
    if (!type)
        return std::nullopt;
    MessageBody body;
    body.type = *type;
    // Every field is read whatever the kind; a field the sender did not write for that kind gets
    // whatever an absent key reads as.
    body.text = fnd::displayText(fnd::at(form, "text"));
    body.remoteURL = fnd::displayText(fnd::at(form, "url"));
    body.displayName = fnd::displayText(fnd::at(form, "name"));
    body.latitude = fnd::doubleValue(fnd::at(form, "latitude"));
    body.longitude = fnd::doubleValue(fnd::at(form, "longitude"));
    body.address = fnd::displayText(fnd::at(form, "address"));
    body.duration = fnd::intValue(fnd::at(form, "duration"));
    // Read as a double and then cast to an integer.
    body.fileLength = static_cast<int64_t>(fnd::doubleValue(fnd::at(form, "length")));
    body.width = fnd::doubleValue(fnd::at(form, "width"));
    body.height = fnd::doubleValue(fnd::at(form, "height"));
    if (withLocalPath)
        body.localPath = fnd::displayText(fnd::at(form, "localPath"));
    return body;
}

} // namespace

MessageBody MessageBody::makeText(std::string text)
{
    // The default type is Text, so only the text needs setting.
    MessageBody body;
    body.text = std::move(text);
    return body;
}

MessageBody MessageBody::makeImage(std::string localPath, double width, double height)
{
    MessageBody body;
    body.type = BodyType::Image;
    body.localPath = std::move(localPath);
    body.width = width;
    body.height = height;
    return body;
}

MessageBody MessageBody::makeLocation(double latitude, double longitude, std::string address)
{
    MessageBody body;
    body.type = BodyType::Location;
    body.latitude = latitude;
    body.longitude = longitude;
    body.address = std::move(address);
    return body;
}

MessageBody MessageBody::makeFile(BodyType type, std::string remoteURL, std::string displayName, int64_t length,
                                  long duration)
{
    MessageBody body;
    body.type = type;
    body.remoteURL = std::move(remoteURL);
    body.displayName = std::move(displayName);
    body.fileLength = length;
    body.duration = duration;
    return body;
}

std::string makeMessageId()
{
    // std::mt19937_64 is not safe to share between threads, so drawing from it is locked; the
    // counter is atomic on its own.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    static std::atomic<uint64_t> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    uint64_t noise = 0;
    {
        std::lock_guard lock(mutex);
        noise = random();
    }
    // The id is hexadecimal millis-counter-noise; at 255 ms with counter 0 it begins "ff-0-". The
    // counter separates ids made in the same millisecond in one process, and the random part
    // separates clients.
    return fnd::format("%llx-%llx-%llx", millis, static_cast<unsigned long long>(counter.fetch_add(1)),
                       static_cast<unsigned long long>(noise));
}

fnd::Value wireForm(const Message& message)
{
    return fnd::Value{{"id", message.messageId},
                      {"from", message.from},
                      {"to", message.to},
                      {"chatType", static_cast<int>(message.chatType)},
                      {"timestamp", message.timestamp},
                      {"body", bodyForm(message.body, false)},
                      {"ext", fnd::isObject(message.ext) ? message.ext : fnd::Value::object()}};
}

std::optional<Message> receivedMessage(const fnd::Value& wire, const std::string& self)
{
    Message message;
    message.messageId = fnd::displayText(fnd::at(wire, "id"));
    message.from = fnd::displayText(fnd::at(wire, "from"));
    message.to = fnd::displayText(fnd::at(wire, "to"));
    std::optional<MessageBody> body = bodyFrom(fnd::at(wire, "body"), false);
    const long chatType = fnd::intValue(fnd::at(wire, "chatType"));
    // chatType must be 0 to 2, the values of ConversationType. A missing id or sender, or an
    // unreadable body, also drops the message.
    if (message.messageId.empty() || message.from.empty() || !body || chatType < 0 || chatType > 2) {
        fnd::log("chat: a delivered message is not readable; dropped: " + fnd::logForm(wire));
        return std::nullopt;
    }
    message.chatType = static_cast<ConversationType>(chatType);
    // One-to-one: the conversation is the partner; a group's or room's is its id.
    message.conversationId = message.chatType == ConversationType::Chat
                                 ? (message.from == self ? message.to : message.from)
                                 : message.to;
    message.direction = message.from == self ? MessageDirection::Send : MessageDirection::Receive;
    message.status = MessageStatus::Delivered;
    // A message sent by this user counts as read, so it never adds to an unread count.
    message.isRead = message.direction == MessageDirection::Send;
    // Read as a double and then cast to whole milliseconds.
    message.timestamp = static_cast<int64_t>(fnd::doubleValue(fnd::at(wire, "timestamp")));
    message.body = std::move(*body);
    const fnd::Value& ext = fnd::at(wire, "ext");
    message.ext = fnd::isObject(ext) ? ext : fnd::Value::object();
    return message;
}

// Unlike wireForm, the store form keeps the local path.
fnd::Value storedBody(const MessageBody& body) { return bodyForm(body, true); }

std::optional<MessageBody> bodyFromStore(const fnd::Value& stored) { return bodyFrom(stored, true); }

} // namespace chat
