#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The replies a hostile or broken API server gives: bodies of every wrong
// shape, statuses outside 2xx, dropped connections, silence and late answers,
// replies far past any the API sends, and an action's own success replies
// with their values poisoned.
namespace hostile {

enum class Delivery {
    Reply,            // `status` and `body` at once
    TransportFailure, // the connection closes without an answer
    NoAnswer,         // nothing, until the request times out
    LateReply,        // `body`, but only after the request has timed out
    LostAfterSending, // the server got the request; the connection closed before the reply
    Streamed,         // `streamedBytes` of a reply over real HTTP, through the application's own transport
};

struct Entry {
    std::string name;
    Delivery delivery = Delivery::Reply;
    long status = 200;
    std::string body;
    // A streamed reply's size, made as it is sent, so the run holds none of it;
    // its length is stated up front or not at all.
    uint64_t streamedBytes = 0;
    bool statesLength = false;
};

// The entries every action is answered with, whatever it reads.
const std::vector<Entry>& genericEntries();

// `success`, a valid reply of an action, and its poisoned forms: every text
// value, then every number, replaced by one hostile value at a time; each
// text a person reads in turn a megabyte long; each list in turn grown to
// 10,000 rows; each value left out in turn; each object replaced by a list, a
// text, a number and null; "retCode" itself poisoned; and its pictures made
// hostile (HostilePictures.h). Names start with `label`.
std::vector<Entry> poisonedEntries(const std::string& label, const std::string& success);

// The generic entries followed by the poisoned forms of each success reply.
std::vector<Entry> corpusFor(const std::vector<std::string>& successReplies);

} // namespace hostile
