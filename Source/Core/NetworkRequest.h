#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/replyBlock.h"
#include "Foundation/Value.h"

namespace gfx {
class Image;
}

// Accepted by the common send form and never called.
using progressBlock = std::function<void(double fractionCompleted)>;

// The only road to the API server. Every request is a multipart POST to
// "<base>/mainDispatcher/dispatcher.htm" with one field "v": the action path and
// the parameter set, percent-escaped and enciphered with LWDES. The base address
// is net::apiBaseAddress(); requests go out through the current net::Transport.
// The added device and user parameters are kept between requests by
// RequestParameters; the text is written in one pass (RequestText). Main
// thread only.
//
// Parameter sets, in the order of insertion (a caller's entry replaces an added
// value of the same key):
//   PostLoginWithUlrString     device parameters, entries
//   PostRequestWithUrlString   user and device parameters when a user is stored, entries
//   postResiterWithUrk         device parameters, entries; image part
//   PostDataWithUrlString      user and device parameters, entries; image part
//                              (not sent while nobody is stored: it has no user to name)
// The reply reaches the completion once, on the main queue, only for a status
// from 200 to 299; a body that is not JSON arrives as null, which reads as an
// object without keys. The body is parsed on a background queue first, so a
// large reply costs the main thread nothing, and so is the block's
// preparation (replyBlock::setPreparation); replies keep their order. A
// transport failure or another status is logged and never reaches the reply
// path. Whatever happens, the completion's settled path runs exactly once:
// after the reply, on a failure, or when the request time-out passes without
// an answer (a reply after that is dropped). A block marked as a change that
// went out and got no answer settles as ReplyLost.
class NetworkRequest {
public:
    static void PostLoginWithUlrString(const std::string& path, const fnd::Value& dictionary, replyBlock block);
    static void PostRequestWithUrlString(const std::string& path, const fnd::Value& dictionary, replyBlock block,
                                         progressBlock blockprogress);
    static void postResiterWithUrk(const std::string& path, const fnd::Value& dictionary,
                                   std::shared_ptr<const gfx::Image> image, replyBlock block);
    static void PostDataWithUrlString(const std::string& path, const fnd::Value& dictionary,
                                      std::shared_ptr<const gfx::Image> image, replyBlock block);

    // The form {"v": cipher text} of "API?key=value&key=value..." in the set's
    // order. The text is percent-escaped by the whole-text rule (RFC 2396) and,
    // inside keys and values, "&", "=" and "+" are escaped too, so typed text
    // can neither add nor override a parameter nor turn into a space. A number
    // is written as its digits, a bool as 1 or 0, null as the empty text.
    static fnd::Value desWithDict(const fnd::Value& params, const std::string& API);

    // The API server's base address without a trailing slash
    // (net::apiBaseAddress()). The server's web pages live under it too.
    static std::string baseAddress();

    // How long a request may go unanswered before it settles as TimedOut, in
    // seconds of the application's clock: 30 unless a test sets another.
    static double requestTimeout();
    static void setRequestTimeout(double seconds);

    // Settles `block` as NotSent, queued on the main queue, for an operation
    // that decided not to send its request.
    static void notSent(replyBlock block);

    // The device's link-level address as "%02x:%02x:%02x:%02x:%02x:%02x", or
    // the failure text "if_nametoindex failure".
    static std::string getMacAddress();
};
