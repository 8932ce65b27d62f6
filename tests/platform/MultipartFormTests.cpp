/*
 * Runs one multipart POST from net::HttpClient to a local cpp-httplib server. It checks that every
 * FormPart arrives with its name, file name, content type and bytes unchanged and in order, and
 * that the reply body returns byte for byte. The server handler runs on the server's thread: it
 * rebuilds the parts through the streaming ContentReader, then stores them under the mutex. The
 * client's reply is delivered through the main RunLoop, so the test spins that loop until a result
 * arrives or kReplyWait seconds pass.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpTestServer.h"

namespace {

// Seconds given to runUntil before the test gives up waiting for a reply.
constexpr double kReplyWait = 10.0;

// One part as httplib reports it; fileName is empty for plain fields.
struct ReceivedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// A POST reaches the server with every part exactly as given, in order, and the
// reply body comes back as raw bytes.
TEST(MultipartForm, PostArrivesWithExactFieldsAndFilePart)
{
    std::mutex mutex;
    std::vector<ReceivedPart> received;
    std::string requestType;
    // The length is given explicitly: the JSON is 13 characters, plus NUL and 0xff makes 15. Built
    // from the literal alone, the string would stop at the NUL.
    const std::string replyBody("{\"retCode\":1}\0\xff", 15);

    HttpTestServer server;
    server.server().Post("/mainDispatcher/dispatcher.htm",
                         [&](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
                             std::vector<ReceivedPart> parts;
                             reader(
                                 [&](const httplib::MultipartFormData& part) {
                                     // The header callback opens a new part with empty content;
                                     // the content callback that follows fills it in.
                                     parts.push_back({part.name, part.filename, part.content_type, {}});
                                     return true;
                                 },
                                 [&](const char* data, size_t length) {
                                     // httplib delivers a part's content only after that part's
                                     // header, so back() is the part being read.
                                     parts.back().content.append(data, length);
                                     return true;
                                 });
                             // The test thread reads received and requestType after the reply, so
                             // both are written only while holding the lock.
                             std::lock_guard lock(mutex);
                             received = std::move(parts);
                             requestType = request.get_header_value("Content-Type");
                             response.set_content(replyBody, "application/json");
                         });
    ASSERT_TRUE(server.start());

    // Bytes that would confuse a careless encoder: NUL, CR LF and a boundary-like run.
    constexpr char kPngLike[] = "\x89PNG\r\n\x1a\n\0\0\r\n--boundary--\r\n\xff";
    // sizeof counts the literal's terminating NUL, so subtracting 1 keeps the embedded NULs but
    // not the terminator.
    const std::string png(kPngLike, sizeof kPngLike - 1);
    const std::vector<net::FormPart> parts = {
        net::FormPart::field("v", "0123456789ABCDEF"),
        net::FormPart::field("备注", "岚鲸 & = % \"quoted\"\r\nsecond line"),
        net::FormPart::file("file", "20261212100000.png", "image/png", png),
        net::FormPart::field("empty", ""),
    };

    net::HttpClient client;
    std::optional<net::HttpResult> result;
    client.post(server.url("/mainDispatcher/dispatcher.htm"), parts,
                [&](const net::HttpResult& reply) { result = reply; }, net::kUnboundedBody);
    // A false result here means no reply arrived within kReplyWait, and the test stops before
    // dereferencing result.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, kReplyWait));

    EXPECT_TRUE(result->succeeded()) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, replyBody);

    std::lock_guard lock(mutex);
    // rfind with position 0 is a starts-with check; the boundary value itself is left to the
    // client.
    EXPECT_EQ(requestType.rfind("multipart/form-data; boundary=", 0), 0u) << requestType;
    ASSERT_EQ(received.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].name);
        EXPECT_EQ(received[i].name, parts[i].name);
        EXPECT_EQ(received[i].content, parts[i].data);
        // Fields carry no file name, and the server reports an empty one for them.
        EXPECT_EQ(received[i].fileName, parts[i].fileName.value_or(""));
        EXPECT_EQ(received[i].contentType, parts[i].contentType);
    }
}

} // namespace
