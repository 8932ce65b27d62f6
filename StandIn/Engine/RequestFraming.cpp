#include "Engine/RequestFraming.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

using Verdict = RequestFraming::Verdict;

constexpr std::string_view kCrlf = "\r\n";
// A chunk-size line longer than this is not one.
constexpr size_t kChunkLineCap = 1024;

// The methods whose requests the library reads a body for.
bool methodHasBody(std::string_view method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "PRI" || method == "DELETE";
}

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The headers framing looks at, each the first of its name, as the library
// reads them: a line that does not end in CRLF is skipped, the name is what
// comes before the first colon, the value is trimmed and an empty value is no
// header at all.
struct FramingHeaders {
    std::string_view method;
    std::string_view contentLength;
    std::string_view transferEncoding;
    std::string_view expect;
    bool hasContentLength = false;
};

FramingHeaders framingHeaders(std::string_view block)
{
    FramingHeaders headers;
    size_t lineEnd = block.find('\n');
    headers.method = block.substr(0, std::min(block.find(' '), lineEnd));
    for (size_t start = lineEnd + 1; start < block.size(); start = lineEnd + 1) {
        lineEnd = block.find('\n', start);
        std::string_view line = block.substr(start, lineEnd + 1 - start);
        if (line.size() < 2 || line.substr(line.size() - 2) != kCrlf)
            continue;
        line.remove_suffix(2);
        while (!line.empty() && isSpaceOrTab(line.back()))
            line.remove_suffix(1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && isSpaceOrTab(value.front()))
            value.remove_prefix(1);
        if (value.empty())
            continue;
        const std::string_view name = line.substr(0, colon);
        if (sameName(name, "Content-Length") && !headers.hasContentLength) {
            headers.contentLength = value;
            headers.hasContentLength = true;
        } else if (sameName(name, "Transfer-Encoding") && headers.transferEncoding.empty()) {
            headers.transferEncoding = value;
        } else if (sameName(name, "Expect") && headers.expect.empty()) {
            headers.expect = value;
        }
    }
    return headers;
}

// A number read as the C library reads it (the HTTP library does): leading
// digits, a sign wrapping around, nothing readable giving 0.
unsigned long long statedLength(std::string_view text)
{
    return std::strtoull(std::string(text).c_str(), nullptr, 10);
}

} // namespace

Verdict RequestFraming::examine(std::string_view received, bool inputEnded)
{
    if (m_body == Body::Unknown) {
        Verdict verdict = examineHeader(received);
        if (m_body == Body::Unknown)
            return verdict;
    }
    switch (m_body) {
    case Body::None:
        return complete(m_headerEnd);
    case Body::Stated:
        return received.size() >= m_headerEnd + m_statedLength ? complete(m_headerEnd + m_statedLength)
                                                               : Verdict::Incomplete;
    case Body::Chunked:
        return examineChunks(received);
    case Body::UntilEnd:
        if (received.size() - m_headerEnd > m_limits.bodyBytes)
            return Verdict::BodyTooLarge;
        return inputEnded ? complete(received.size()) : Verdict::Incomplete;
    case Body::Unknown:
        break;
    }
    return Verdict::Incomplete;
}

Verdict RequestFraming::examineHeader(std::string_view received)
{
    // The empty line may have begun in the bytes already searched.
    const size_t blankLine = received.find("\r\n\r\n", m_searchFrom);
    if (blankLine == std::string_view::npos) {
        m_searchFrom = received.size() < 3 ? 0 : received.size() - 3;
        return received.size() > m_limits.headerBytes ? Verdict::HeaderTooLarge : Verdict::Incomplete;
    }
    m_headerEnd = blankLine + 4;
    if (m_headerEnd > m_limits.headerBytes)
        return Verdict::HeaderTooLarge;

    const FramingHeaders headers = framingHeaders(received.substr(0, blankLine + 2));
    m_expectsContinue = headers.expect == "100-continue";
    if (!methodHasBody(headers.method)) {
        m_body = Body::None;
    } else if (sameName(headers.transferEncoding, "chunked")) {
        m_body = Body::Chunked;
        m_chunkAt = m_headerEnd;
    } else if (headers.hasContentLength) {
        const unsigned long long length = statedLength(headers.contentLength);
        if (length > m_limits.bodyBytes)
            return Verdict::BodyTooLarge;
        m_body = Body::Stated;
        m_statedLength = static_cast<size_t>(length);
    } else {
        m_body = Body::UntilEnd;
    }
    return Verdict::Incomplete;
}

// Chunks as the library reads them: a size line in hexadecimal, that many
// bytes and an empty line, until a size of 0 and the one line after it (the
// library takes no trailers).
Verdict RequestFraming::examineChunks(std::string_view received)
{
    for (;;) {
        if (m_chunkStep == ChunkStep::Data) {
            if (received.size() - m_chunkAt < m_chunkLeft)
                return Verdict::Incomplete;
            m_chunkAt += m_chunkLeft;
            m_chunkStep = ChunkStep::DataEnd;
            continue;
        }
        const size_t lineEnd = received.find('\n', m_chunkAt);
        if (lineEnd == std::string_view::npos)
            return received.size() - m_chunkAt > kChunkLineCap ? complete(received.size(), Verdict::Unframeable)
                                                                : Verdict::Incomplete;
        const std::string line(received.substr(m_chunkAt, lineEnd + 1 - m_chunkAt));
        m_chunkAt = lineEnd + 1;
        switch (m_chunkStep) {
        case ChunkStep::SizeLine: {
            char* end = nullptr;
            errno = 0;
            const unsigned long size = std::strtoul(line.c_str(), &end, 16);
            if (end == line.c_str() || size == ULONG_MAX || errno == ERANGE)
                return complete(m_chunkAt, Verdict::Unframeable);
            if (size > m_limits.bodyBytes - m_chunkedBody)
                return Verdict::BodyTooLarge;
            m_chunkedBody += size;
            m_chunkLeft = size;
            m_chunkStep = size == 0 ? ChunkStep::LastLine : ChunkStep::Data;
            break;
        }
        case ChunkStep::DataEnd:
            if (line != kCrlf)
                return complete(m_chunkAt, Verdict::Unframeable);
            m_chunkStep = ChunkStep::SizeLine;
            break;
        case ChunkStep::LastLine:
            return complete(m_chunkAt, line == kCrlf ? Verdict::Complete : Verdict::Unframeable);
        case ChunkStep::Data:
            break;
        }
    }
}

Verdict RequestFraming::complete(size_t length, Verdict verdict)
{
    m_length = length;
    return verdict;
}
