#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "Foundation/Value.h"

// One chat message as the messaging client keeps it: who sent it to whom, in
// which conversation, its body (one of six kinds), where it stands in
// sending, whether it was read, its time in milliseconds since 1970 and an
// extension object of the application's own keys.
namespace chat {

enum class ConversationType { Chat = 0, GroupChat = 1, ChatRoom = 2 };
enum class MessageDirection { Send = 0, Receive = 1 };
enum class MessageStatus { Pending = 0, Delivering = 1, Delivered = 2, Failed = 3 };
enum class BodyType { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, File = 6 };

struct MessageBody {
    BodyType type = BodyType::Text;
    std::string text;        // text
    std::string remoteURL;   // image, video, voice, file: where the service serves it
    std::string displayName; // file, video, voice: the name shown
    // A file of this client's own (a picture being sent), named after the
    // message's id in the store's folder. Never taken from the service.
    std::string localPath;
    double latitude = 0;     // location
    double longitude = 0;
    std::string address;
    long duration = 0;       // voice, video: seconds
    int64_t fileLength = 0;
    double width = 0;        // image: its size in points
    double height = 0;

    static MessageBody makeText(std::string text);
    static MessageBody makeImage(std::string localPath, double width, double height);
    static MessageBody makeLocation(double latitude, double longitude, std::string address);
    static MessageBody makeFile(BodyType type, std::string remoteURL, std::string displayName, int64_t length,
                                long duration);
};

struct Message {
    std::string messageId;
    std::string conversationId;
    ConversationType chatType = ConversationType::Chat;
    std::string from;
    std::string to;
    MessageDirection direction = MessageDirection::Send;
    MessageStatus status = MessageStatus::Pending;
    bool isRead = false;
    int64_t timestamp = 0; // milliseconds since 1970
    MessageBody body;
    fnd::Value ext = fnd::Value::object();
};

// A new message id: unique across clients and launches.
std::string makeMessageId();

// What travels to and from the service: id, from, to, chat type, time, body
// and extension. The local path, direction, status and read flag stay here.
fnd::Value wireForm(const Message& message);
// A message the service delivered to `self`: nullopt (logged) when it lacks
// an id or a sender, or its body is of no known kind. Keys the service sends
// that only this client may set (a local path) are ignored.
std::optional<Message> receivedMessage(const fnd::Value& wire, const std::string& self);

// The body as the store keeps it (the local path included), and back.
fnd::Value storedBody(const MessageBody& body);
std::optional<MessageBody> bodyFromStore(const fnd::Value& stored);

} // namespace chat
