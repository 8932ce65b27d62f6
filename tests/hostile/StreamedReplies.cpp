/*
 * Sends chosen requests on to one process-wide local server that streams oversized JSON replies.
 * StreamingTransport wraps the scripted transport: each postForm goes to the scripted one first.
 * Only when the answer is the streamHere() marker is the same form posted again, over a real HTTP
 * transport, to an address fixed at construction from the entry's size and whether its length is
 * stated. The first redirected request also records whether a person's input was being handled and
 * which user was stored when the call was made.
 */
#include "hostile/StreamedReplies.h"

#include "Net/HttpTransport.h"
#include "UI/UserInput.h"
#include "hostile/HostileWorld.h"
#include "platform/HttpTestServer.h"

namespace hostile {

namespace {

// Travels as the error text of a no-reply result; postForm compares against it to tell a redirect
// from any real answer.
constexpr const char* kStreamHere = "(stream this reply)";

// Serves POST /streamed/<bytes> (no length stated) and /stated/<bytes>: a
// reply of that many bytes of a JSON text, for the whole program.
const HttpTestServer& streamingServer()
{
    static HttpTestServer server;
    // Runs once, on the first call, so the route is registered before the start and every later
    // caller shares one running server.
    [[maybe_unused]] static const bool started = [] {
        server.server().Post(R"(/(streamed|stated)/(\d+))", [](const httplib::Request& request,
                                                              httplib::Response& response) {
            // matches[2] is the byte count and matches[1] decides whether the length is stated.
            // The reply opens a msg string, the filler fills it and the ending closes it.
            streamReply(response, std::stoull(request.matches[2]), R"({"retCode":1,"msg":")", R"("})",
                        request.matches[1] == "stated");
        });
        return server.start();
    }();
    return server;
}

} // namespace

StreamingTransport::StreamingTransport(const Entry& entry, std::shared_ptr<net::Transport> scripted)
    : m_address(streamingServer().url((entry.statesLength ? "/stated/" : "/streamed/") +
                                      std::to_string(entry.streamedBytes)))
    , m_scripted(std::move(scripted))
    , m_http(std::make_shared<net::HttpTransport>())
{
}

net::HttpResult StreamingTransport::streamHere()
{
    return net::HttpResult::noReply(kStreamHere);
}

void StreamingTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                                  Completion completion)
{
    // Known only when the scripted answer comes, in a later turn.
    const bool byPerson = ui::UserInput::isBeingHandled();
    // Read at call time, like byPerson, so the recorded user is the one stored when the request
    // was made rather than when the scripted answer arrives.
    std::string user = storedUser();
    // The callback holds shared_from_this, which keeps the transport alive until the scripted
    // answer comes; the object must therefore be owned by a shared_ptr.
    m_scripted->postForm(
        url, parts,
        [self = shared_from_this(), parts, byPerson, user = std::move(user),
         completion = std::move(completion)](const net::HttpResult& result) {
            if (result.error != kStreamHere) {
                if (completion)
                    completion(result);
                return;
            }
            // The post-increment counts every redirected send, but only the first one sets
            // byPerson and userWhenSent.
            if (self->m_sending.count++ == 0) {
                self->m_sending.byPerson = byPerson;
                self->m_sending.userWhenSent = user;
            }
            self->m_http->postForm(self->m_address, parts, completion);
        });
}

} // namespace hostile
