#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The HTTP/1.1 requests the load generator sends, as whole texts ready for a
// socket. Dispatcher requests are enciphered by the application's own client
// code, so the stand-in reads them as it reads the application's.
namespace loadRequests {

inline constexpr const char* kDispatcher = "/mainDispatcher/dispatcher.htm";

// The signed-in investor's project query: the demo investor u1001, page 1 of
// the newest projects.
std::string projectQuery(uint16_t port, bool keepAlive);
// A push poll for `device`, which no alias binds: the server holds it until
// its hold runs out.
std::string pushPoll(uint16_t port, const std::string& device);

// Requests that each carry a body of `bytes` filler bytes with a stated length:
// a test-route chat message to the demo investor, a push message to an alias
// no device binds, and the demo investor's portrait upload (a PNG signature
// and filler).
std::string chatMessage(uint16_t port, size_t bytes);
std::string pushToUnboundAlias(uint16_t port, size_t bytes);
std::string portraitUpload(uint16_t port, size_t bytes);

// The header of a messaging picture upload whose raw body follows in chunks.
std::string chunkedPictureHeader(uint16_t port);

} // namespace loadRequests
