/*
 * Wraps one curl easy handle for HttpClient and owns everything the handle points into while curl
 * works. The constructor sets what every exchange shares. setForm or setBody, setDownload,
 * setMaximumBodyBytes and sendAtMostOnce then adjust the handle before it runs. curl calls the
 * static callbacks with this object as their opaque pointer, and they record body or file bytes,
 * header lines, sendings and progress. When curl reports a code, finish turns that state into an
 * HttpResult through result and queues the completion on the main run loop; abandon instead drops
 * the completion and any file.
 */
#include "Net/CurlTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include "Foundation/RunLoop.h"
#include "Net/IdleConnections.h"

namespace net {

namespace {

// Passed as long because curl_easy_setopt reads numeric options as long through its variadic
// arguments.
constexpr long kMaximumRedirects = 5;

// Zero or a negative time becomes 0, which curl takes as no limit. Any positive time is at least 1
// ms, so 0.0004 s, which truncates to 0, does not silently become no limit.
long milliseconds(double seconds)
{
    return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000));
}

} // namespace

// When curl_easy_init fails, the handle stays null and no options are set; handle() then returns
// null.
CurlTransfer::CurlTransfer(const std::string& url, double connectSeconds, double totalSeconds)
    : m_easy(curl_easy_init())
{
    CURL* easy = m_easy.get();
    if (!easy)
        return;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl writes a readable error into m_errorText, which result prefers over the generic text
    // for the code; the buffer lives exactly as long as the handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
    // Lets code that holds only the handle find this transfer again.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // Addresses can come from replies: none may reach a file or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(connectSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(totalSeconds));
    // Body bytes go into m_body unless setDownload swaps in onFileBytes; headers go to onHeader,
    // both with this object as their opaque pointer.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

CurlTransfer::~CurlTransfer()
{
    discardTemporaryFile();
}

// Each part carries its name and bytes; a file part also gets a file name and a content type,
// application/octet-stream when none is given. m_form owns the mime tree for as long as the handle
// points at it.
void CurlTransfer::setForm(const std::vector<FormPart>& parts)
{
    CURL* easy = m_easy.get();
    m_form.reset(curl_mime_init(easy));
    for (const FormPart& part : parts) {
        curl_mimepart* mimePart = curl_mime_addpart(m_form.get());
        curl_mime_name(mimePart, part.name.c_str());
        curl_mime_data(mimePart, part.data.data(), part.data.size());
        if (part.isFile()) {
            curl_mime_filename(mimePart, part.fileName->c_str());
            curl_mime_type(mimePart, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
        }
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, m_form.get());
    // No "Expect: 100-continue" round trip before larger bodies.
    m_headers.reset(curl_slist_append(nullptr, "Expect:"));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers.get());
}

// The size is stated, so curl sends exactly these bytes, NUL bytes included, instead of measuring
// a C string.
void CurlTransfer::setBody(const std::string& contentType, std::string body)
{
    CURL* easy = m_easy.get();
    // curl reads the bytes in place, so they live as long as the transfer.
    m_requestBody = std::move(body);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_requestBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_requestBody.data());
    // If this append fails, m_headers is null, the Expect line is skipped, and curl gets no header
    // list.
    m_headers.reset(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()));
    // No "Expect: 100-continue" round trip; appending to a list keeps its head.
    if (m_headers)
        curl_slist_append(m_headers.get(), "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers.get());
}

// The cap works in two places: curl refuses a reply whose stated length is over it, and the write
// callbacks stop one that grows past it. curl reads 0 as no limit.
void CurlTransfer::setMaximumBodyBytes(uint64_t bytes)
{
    m_maximumBodyBytes = bytes;
    curl_easy_setopt(m_easy.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bytes));
}

// curl calls beforeSending each time the request is about to go out, so sendings can be counted
// and a resend refused.
void CurlTransfer::sendAtMostOnce()
{
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlTransfer::beforeSending);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
}

// mkstemp replaces the trailing XXXXXX in place with a unique name and creates the file, so the
// string's buffer must be writable. For example, "a.zip" becomes "a.zip.partial-" followed by six
// characters.
bool CurlTransfer::setDownload(const std::string& destinationPath, double stallSeconds,
                               HttpClient::Progress progress, std::string& error)
{
    std::string temporaryPath = destinationPath + ".partial-XXXXXX";
    int descriptor = ::mkstemp(temporaryPath.data());
    if (descriptor < 0) {
        error = "could not create a file beside " + destinationPath + ": " + std::strerror(errno);
        return false;
    }
    // The path is kept before fdopen, so a failure below can still unlink the file already made.
    m_temporaryPath = std::move(temporaryPath);
    m_file.reset(::fdopen(descriptor, "wb"));
    if (!m_file) {
        error = "could not open " + m_temporaryPath + ": " + std::strerror(errno);
        ::close(descriptor);
        discardTemporaryFile();
        return false;
    }
    m_destinationPath = destinationPath;
    m_progress = std::move(progress);
    CURL* easy = m_easy.get();
    // A large file on a slow line must not hit the total time-out; a download
    // fails instead when it stalls that long.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
    // With a limit of 1 byte per second, a download fails once nothing arrives for stallSeconds,
    // rounded down but at least 1: 2.7 gives 2.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(stallSeconds)));
    // From here on the body goes to the file and m_body stays empty.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onFileBytes);
    // curl's progress callbacks are off by default; this turns them on for onProgress.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    return true;
}

// The completion is moved into a task for the main run loop, so it runs later, never inside this
// call, and at most once; m_completion ends empty either way.
void CurlTransfer::finish(CURLcode code)
{
    HttpResult outcome = result(code);
    if (m_completion) {
        fnd::RunLoop::main().async([completion = std::move(m_completion), outcome = std::move(outcome)]() mutable {
            completion(std::move(outcome));
        });
    }
    m_completion = nullptr;
}

// The shared flag is set first, so progress reports already queued on the main loop see it and
// call nothing.
void CurlTransfer::abandon()
{
    *m_abandoned = true;
    m_completion = nullptr;
    discardTemporaryFile();
}

// The checks run in order: a refused resend wins over any curl code, then a too-large reply, then
// any other curl error; only a clean exchange reads the status and body.
HttpResult CurlTransfer::result(CURLcode code)
{
    if (m_resendRefused) {
        return HttpResult::lostAfterSending("the connection closed after the request was sent, without a reply; "
                                            "the request was not sent again");
    }
    // Either curl refused the stated length or a write callback returned short; the status is
    // still read so the result can carry it.
    if (code == CURLE_FILESIZE_EXCEEDED || m_bodyTooLarge) {
        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        discardTemporaryFile();
        return HttpResult::tooLarge(status, m_maximumBodyBytes);
    }
    // m_sendings tells whether the request may have reached the server: an error before any
    // sending means no reply, and one after it means lost after sending.
    if (code != CURLE_OK) {
        discardTemporaryFile();
        std::string error = m_errorText[0] ? m_errorText : curl_easy_strerror(code);
        return m_sendings > 0 ? HttpResult::lostAfterSending(std::move(error)) : HttpResult::noReply(std::move(error));
    }
    long status = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    HttpResult outcome = HttpResult::fromStatus(status, std::move(m_body));
    // Without a destination, the reply stayed in memory and m_body has been moved into the result.
    if (m_destinationPath.empty())
        return outcome;
    // A failed status keeps nothing on disk; the error reply's bytes went to the temporary file
    // and are thrown away.
    if (!outcome.succeeded()) {
        discardTemporaryFile();
        return outcome;
    }
    // The bytes must be on disk before the rename makes them the destination.
    std::FILE* file = m_file.release();
    bool written = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // A failure of fflush or fsync is kept even when fclose then succeeds.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        outcome = HttpResult::localFile("could not write " + m_temporaryPath + ": " + std::strerror(errno));
    } else if (std::rename(m_temporaryPath.c_str(), m_destinationPath.c_str()) != 0) {
        outcome = HttpResult::localFile("could not move the download to " + m_destinationPath + ": "
                                      + std::strerror(errno));
    } else {
        // The file now lives at the destination; clearing the path keeps discardTemporaryFile from
        // unlinking it.
        m_temporaryPath.clear();
    }
    discardTemporaryFile();
    return outcome;
}

// Running it again does nothing more, because the path is already empty and the file already
// closed.
void CurlTransfer::discardTemporaryFile()
{
    m_file.reset();
    if (!m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}

// curl hands the body over in pieces of size times count bytes; returning any other count fails
// the exchange.
size_t CurlTransfer::onBodyBytes(char* bytes, size_t size, size_t count, void* opaque)
{
    auto* transfer = static_cast<CurlTransfer*>(opaque);
    const size_t length = size * count;
    const uint64_t cap = transfer->m_maximumBodyBytes;
    std::string& body = transfer->m_body;
    const uint64_t needed = body.size() + length;
    // With a cap of 1000 and 900 bytes held, a 200-byte piece needs 1100 and ends the reply.
    if (cap > 0 && needed > cap) {
        // A short count makes curl end the exchange with a write error; what
        // was read is let go at once.
        transfer->m_bodyTooLarge = true;
        body = std::string();
        return 0;
    }
    // Grown as append() would, but never past the cap: a body just under it
    // must not take twice its size.
    if (cap > 0 && needed > body.capacity())
        body.reserve(std::min<uint64_t>(cap, std::max<uint64_t>(needed, 2 * body.capacity())));
    body.append(bytes, length);
    return length;
}

size_t CurlTransfer::onFileBytes(char* bytes, size_t size, size_t count, void* opaque)
{
    auto* transfer = static_cast<CurlTransfer*>(opaque);
    const size_t length = size * count;
    const uint64_t cap = transfer->m_maximumBodyBytes;
    // A short count makes curl end the exchange with a write error; the
    // temporary file goes with the failure.
    if (cap > 0 && transfer->m_fileBytes + length > cap) {
        transfer->m_bodyTooLarge = true;
        return 0;
    }
    // The count fwrite managed goes back to curl, so a short disk write fails the exchange, and
    // m_fileBytes counts only bytes that reached the file.
    const size_t written = std::fwrite(bytes, 1, length, transfer->m_file.get());
    transfer->m_fileBytes += written;
    return written;
}

// curl calls this for every header line, status lines included, of every reply along a redirect
// chain; returning the full length accepts the line.
size_t CurlTransfer::onHeader(char* bytes, size_t size, size_t count, void* opaque)
{
    auto* transfer = static_cast<CurlTransfer*>(opaque);
    const std::string_view line(bytes, size * count);
    // Any header line shows that a reply began after the last sending; beforeSending checks this
    // before a resend.
    transfer->m_replyBegan = true;
    // Each reply (a redirect's, the last one) states its own keep-alive.
    if (line.starts_with("HTTP/"))
        transfer->m_keepAliveSeconds.reset();
    else if (std::optional<double> seconds = net::statedKeepAliveSeconds(line))
        transfer->m_keepAliveSeconds = seconds;
    return size * count;
}

// A second sending with no header seen since the first is a resend after a lost connection, so it
// is aborted. After a redirect, headers have already arrived, so the next request goes out.
int CurlTransfer::beforeSending(void* opaque, char*, char*, int, int)
{
    auto* transfer = static_cast<CurlTransfer*>(opaque);
    if (transfer->m_sendings > 0 && !transfer->m_replyBegan) {
        transfer->m_resendRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    ++transfer->m_sendings;
    // Cleared so the next sending is judged only on the reply to this one.
    transfer->m_replyBegan = false;
    return CURL_PREREQFUNC_OK;
}

// The report is posted to the main run loop with its own copies of the callback and the shared
// flag, so it does not touch this transfer when it runs.
int CurlTransfer::onProgress(void* opaque, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<CurlTransfer*>(opaque);
    // curl calls this often; report only news, and nothing before anything is known.
    bool news = received != transfer->m_reportedReceived || expected != transfer->m_reportedExpected;
    // The last reported values start at -1, so the first call with anything known always counts as
    // news.
    if (!transfer->m_progress || !news || (received == 0 && expected == 0))
        return 0;
    transfer->m_reportedReceived = received;
    transfer->m_reportedExpected = expected;
    auto report = [progress = transfer->m_progress, abandoned = transfer->m_abandoned, received, expected] {
        if (!*abandoned)
            progress(static_cast<int64_t>(received), static_cast<int64_t>(expected));
    };
    fnd::RunLoop::main().async(std::move(report));
    // Returning 0 lets the transfer go on.
    return 0;
}

} // namespace net
