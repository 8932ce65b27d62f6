#pragma once
#include <memory>
#include <optional>
#include <string>
#include "Net/Transport.h"
#include "hostile/HostileCorpus.h"

// Replies too large to script: a local HTTP server streams them, made as they
// are sent, and the action under test reaches it through the application's
// own HTTP transport (libcurl on the main loop, the API's reply cap), so the
// run sees what a phone would of such a reply.
namespace hostile {

// What the action under test sent: how many times, whether the first was sent
// while a person's input was handled (known of a streamed action only), and
// "USER" as stored when the first was sent.
struct Sending {
    int count = 0;
    bool byPerson = false;
    std::optional<std::string> userWhenSent;
};

// The application's transport for one run, over the scripted one (`scripted`):
// a request the scripted server answers with streamHere() is sent again over
// HTTP to the streaming server for `entry`, and that answer is the one the
// application hears. So the scripted rules keep deciding which request is the
// tested one (a later rule still wins).
class StreamingTransport final : public net::Transport, public std::enable_shared_from_this<StreamingTransport> {
public:
    StreamingTransport(const Entry& entry, std::shared_ptr<net::Transport> scripted);

    // The scripted answer that sends a request on to the streaming server.
    static net::HttpResult streamHere();

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion) override;

    const Sending& sending() const { return m_sending; }

private:
    std::string m_address;
    std::shared_ptr<net::Transport> m_scripted;
    std::shared_ptr<net::Transport> m_http;
    Sending m_sending;
};

} // namespace hostile
