#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Foundation/Value.h"

namespace gfx {
class Image;
}

// The completion of every request: the decoded reply, called once on the main
// queue and only when the server answered with a status from 200 to 299. A body
// that is not JSON arrives as null, which reads as an object without keys.
using replyBlock = std::function<void(const fnd::Value& reply)>;
// Accepted by the common send form and never called.
using progressBlock = std::function<void(double fractionCompleted)>;

// The only road to the API server. Every request is a multipart POST to
// "<base>/mainDispatcher/dispatcher.htm" with one field "v": the action path and
// the parameter set, percent-escaped and enciphered with LWDES. The base address
// is net::apiBaseAddress(); requests go out through the current net::Transport.
// Stateless; main thread only.
//
// Parameter sets, in the order of insertion (a caller's entry replaces an added
// value of the same key):
//   PostLoginWithUlrString     device parameters, entries
//   PostRequestWithUrlString   user and device parameters when a user is stored, entries
//   postResiterWithUrk         device parameters, entries; image part
//   PostDataWithUrlString      user and device parameters, entries; image part
//                              (not sent while nobody is stored: it has no user to name)
// A transport failure or a status outside 200-299 is logged and never reaches
// the completion. An empty completion is allowed and simply not called.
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

    // The device's link-level address as "%02x:%02x:%02x:%02x:%02x:%02x", or
    // the failure text "if_nametoindex failure".
    static std::string getMacAddress();
};
