/*
 * Checks `RequestFraming`, which is given the bytes received so far and whether input has ended,
 * and decides whether a request is complete, still incomplete, too large or unframeable, together
 * with its length and whether it expects "100 Continue". Each case is judged twice: on all its
 * bytes at once, and on prefixes one byte longer each time, asked of the same object. Both must
 * give the same verdict and length, so the result cannot depend on how the bytes were split when
 * they arrived.
 */
#include <string>
#include <gtest/gtest.h>

#include "Engine/RequestFraming.h"

namespace {

using Verdict = RequestFraming::Verdict;

// The cases need a 256-byte header cap and a 64-byte body cap: a 300-byte header line and 65 body
// bytes both go past them.
constexpr RequestFraming::Limits kLimits {256, 64};

const std::string kGet = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";

// Each entry in `headers` must end in "\r\n"; the blank line that closes the header is added here,
// before `body`.
std::string post(const std::string& headers, const std::string& body = "")
{
    return "POST /a HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n" + body;
}

struct Framed {
    Verdict verdict;
    size_t length;
    bool expectsContinue;
};

// The verdict on `bytes` seen whole at once.
Framed framedAtOnce(const std::string& bytes, bool inputEnded)
{
    // A fresh object for each call, so no earlier `examine` leaves state behind.
    RequestFraming framing(kLimits);
    const Verdict verdict = framing.examine(bytes, inputEnded);
    return {verdict, framing.length(), framing.expectsContinue()};
}

// The verdict on `bytes` arriving a byte at a time, asked again at every byte
// until it is no longer Incomplete, as a connection asks as bytes come in.
Framed framedByteByByte(const std::string& bytes, bool inputEnded)
{
    RequestFraming framing(kLimits);
    // The same object is asked again with a longer prefix, so whatever it keeps between calls must
    // agree with seeing everything at once.
    for (size_t received = 1; received <= bytes.size(); ++received) {
        // Only the full input counts as ended; otherwise "body up to the end of input" would be
        // complete at its first body byte.
        const bool ended = inputEnded && received == bytes.size();
        const Verdict verdict = framing.examine(std::string_view(bytes).substr(0, received), ended);
        if (verdict != Verdict::Incomplete)
            return {verdict, framing.length(), framing.expectsContinue()};
    }
    // Reached only when every prefix was Incomplete, as with half a header.
    return {Verdict::Incomplete, framing.length(), framing.expectsContinue()};
}

} // namespace

// Where a request ends, as the HTTP library reads it, and which ones are
// refused for their size before they are read.
TEST(RequestFraming, FindsTheEndOfARequestAsTheLibraryReadsIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool inputEnded;
        Verdict verdict;
        size_t length; // for Complete and Unframeable
    };
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    // Chunk sizes are hex: "41" is 65 > 64; 0x20 (32) plus 0x21 (33) is 65. For unframeable chunks
    // the length runs through the offending line: "zz\r\n" adds 4 bytes and "1\r\naXY\r\n" adds 8.
    const Case cases[] = {
        {"no body", kGet, false, Verdict::Complete, kGet.size()},
        {"the next request is not part of it", kGet + kGet, false, Verdict::Complete, kGet.size()},
        {"a GET's stated body is not read", "GET /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", false, Verdict::Complete,
         std::string("GET /a HTTP/1.1\r\nContent-Length: 3\r\n\r\n").size()},
        {"half a header", "GET /a HTTP/1.1\r\nHost:", false, Verdict::Incomplete, 0},
        {"stated length", post("Content-Length: 3\r\n", "abcGET"), false, Verdict::Complete,
         post("Content-Length: 3\r\n", "abc").size()},
        {"stated length, body not all there", post("Content-Length: 3\r\n", "ab"), false, Verdict::Incomplete, 0},
        {"header names in any case", post("content-LENGTH: 2\r\n", "ab"), false, Verdict::Complete,
         post("content-LENGTH: 2\r\n").size() + 2},
        {"unreadable length is none", post("Content-Length: abc\r\n", "x"), false, Verdict::Complete,
         post("Content-Length: abc\r\n").size()},
        {"stated length past the cap", post("Content-Length: 65\r\n"), false, Verdict::BodyTooLarge, 0},
        {"negative length wraps past the cap", post("Content-Length: -1\r\n"), false, Verdict::BodyTooLarge, 0},
        {"chunks", post(chunked, "3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\nGET"), false, Verdict::Complete,
         post(chunked, "3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n").size()},
        {"chunked in any case", post("Transfer-Encoding: CHUNKED\r\n", "0\r\n\r\n"), false, Verdict::Complete,
         post("Transfer-Encoding: CHUNKED\r\n").size() + 5},
        {"chunks still coming", post(chunked, "3\r\nabc\r\n"), false, Verdict::Incomplete, 0},
        {"a chunk past the cap", post(chunked, "41\r\n"), false, Verdict::BodyTooLarge, 0},
        {"chunks adding up past the cap", post(chunked, "20\r\n" + std::string(32, 'x') + "\r\n21\r\n"), false,
         Verdict::BodyTooLarge, 0},
        {"a chunk size that is no number", post(chunked, "zz\r\n"), false, Verdict::Unframeable,
         post(chunked).size() + 4},
        {"a chunk not closed by a line end", post(chunked, "1\r\naXY\r\n"), false, Verdict::Unframeable,
         post(chunked).size() + 8},
        {"a trailer the library does not take", post(chunked, "0\r\nX: y\r\n"), false, Verdict::Unframeable,
         post(chunked, "0\r\nX: y\r\n").size()},
        {"body up to the end of input", post("", "abc"), true, Verdict::Complete, post("").size() + 3},
        {"body up to an end not come yet", post("", "abc"), false, Verdict::Incomplete, 0},
        {"body up to the end, past the cap", post("", std::string(65, 'x')), false, Verdict::BodyTooLarge, 0},
        {"header past its cap", "GET /a HTTP/1.1\r\nX: " + std::string(300, 'x'), false, Verdict::HeaderTooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Framed& framed : {framedAtOnce(c.bytes, c.inputEnded), framedByteByByte(c.bytes, c.inputEnded)}) {
            EXPECT_EQ(framed.verdict, c.verdict);
            // Other verdicts carry no meaningful length, so their 0 in the table goes unchecked.
            if (c.verdict == Verdict::Complete || c.verdict == Verdict::Unframeable) {
                EXPECT_EQ(framed.length, c.length);
            }
        }
    }
}

TEST(RequestFraming, TellsAClientWaitingToSendItsBody)
{
    // "100-Continue" gives false, so the Expect value is matched exactly as written, unlike header
    // names.
    struct Case { const char* name; std::string bytes; bool expectsContinue; };
    const Case cases[] = {
        {"asks", post("Expect: 100-continue\r\nContent-Length: 3\r\n"), true},
        {"does not ask", post("Content-Length: 3\r\n"), false},
        {"asks for something else", post("Expect: 100-Continue\r\nContent-Length: 3\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framedAtOnce(c.bytes, false).expectsContinue, c.expectsContinue);
    }
}
