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

// Binds `device` to `alias` on the push service.
std::string pushBind(uint16_t port, const std::string& device, const std::string& alias);

// Requests that each carry a body of `bytes` filler bytes with a stated length:
// a test-route chat message to the demo investor, a push message to `alias`,
// the demo investor's portrait upload (a PNG signature and filler), and a new
// investor's registration under `phone` with such a picture as business card.
std::string chatMessage(uint16_t port, size_t bytes);
std::string pushMessage(uint16_t port, const std::string& alias, size_t bytes);
std::string portraitUpload(uint16_t port, size_t bytes);
std::string registration(uint16_t port, const std::string& phone, size_t bytes);

// The header of a messaging picture upload whose raw body follows in chunks.
std::string chunkedPictureHeader(uint16_t port);

} // namespace loadRequests
