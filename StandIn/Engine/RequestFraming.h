#pragma once
#include <cstddef>
#include <string_view>

// Finds where one HTTP/1.1 request ends in the bytes a connection received,
// the way the HTTP library reads a request: the header block up to its empty
// line; then, for POST, PUT, PATCH, PRI and DELETE only, a body sent in chunks
// ("Transfer-Encoding: chunked"), of the stated "Content-Length", or, with
// neither, everything up to the end of the input. It reads no more than framing
// needs; the library parses the request itself once it is whole.
//
// A body past its cap is refused as soon as that shows (a stated length at
// once, chunks when they pass the cap), and so is a header block past its own,
// so nothing over a cap is ever kept. Called again as bytes arrive, it goes on
// from where it stopped, so a big body costs its bytes once.
//
//   RequestFraming framing(limits);
//   switch (framing.examine(received, inputEnded)) {
//   case Verdict::Complete: serve(received.substr(0, framing.length())); ...
//   }
class RequestFraming {
public:
    struct Limits {
        size_t headerBytes; // the request line and headers with their empty line
        size_t bodyBytes;   // the body as the library receives it (chunks joined)
    };
    enum class Verdict {
        Incomplete,      // more bytes are needed
        Complete,        // the first length() bytes are one request
        Unframeable,     // framing cannot tell where it ends: the library is given
                         // the first length() bytes to answer, then the connection ends
        BodyTooLarge,    // 413, answered without reading the body
        HeaderTooLarge,  // 431
    };

    explicit RequestFraming(Limits limits) : m_limits(limits) { }

    // `received` starts where the request begins and holds the same bytes as at
    // the last call and maybe more; `inputEnded` when the client sends no more.
    Verdict examine(std::string_view received, bool inputEnded);
    size_t length() const { return m_length; }
    // The header block is in and its client waits for "100 Continue" before
    // it sends the body.
    bool expectsContinue() const { return m_expectsContinue; }

private:
    enum class Body { Unknown, None, Stated, Chunked, UntilEnd };
    enum class ChunkStep { SizeLine, Data, DataEnd, LastLine };

    Verdict examineHeader(std::string_view received);
    Verdict examineChunks(std::string_view received);
    Verdict complete(size_t length, Verdict verdict = Verdict::Complete);

    Limits m_limits;
    Body m_body = Body::Unknown;
    size_t m_headerEnd = 0;    // the offset just past the empty line, once found
    size_t m_searchFrom = 0;   // where the search for the empty line goes on
    size_t m_statedLength = 0;
    ChunkStep m_chunkStep = ChunkStep::SizeLine;
    size_t m_chunkAt = 0;      // where the current chunk step begins
    size_t m_chunkLeft = 0;    // data bytes of the current chunk
    size_t m_chunkedBody = 0;  // data bytes of all chunks so far
    bool m_expectsContinue = false;
    size_t m_length = 0;
};
