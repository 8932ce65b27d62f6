#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <curl/curl.h>
#include "Net/FormPart.h"
#include "Net/HttpClient.h"

namespace net {

// One exchange of HttpClient: the curl easy handle with everything it points
// into (form, headers, error text, reply buffer or download file). Owned by the
// client while curl works on it; the handle's private pointer leads back here.
class CurlTransfer {
public:
    // Settings every exchange shares: address, time-outs (0 for none), error text.
    CurlTransfer(const std::string& url, double connectSeconds, double totalSeconds);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return m_easy.get(); }

    void setForm(const std::vector<FormPart>& parts);
    // Sends `body` as it is, with `contentType` as its Content-Type.
    void setBody(const std::string& contentType, std::string body);
    // Sends the reply's bytes to a new temporary file beside `destinationPath`;
    // false (with `error` set) when that file cannot be made.
    bool setDownload(const std::string& destinationPath, double stallSeconds,
                     HttpClient::Progress progress, std::string& error);
    // Refuses a reply whose body is stated to be longer than `bytes` before
    // reading it, and stops reading one that grows past it: the exchange
    // fails with HttpResult::tooLarge. The body's buffer (or a download's
    // file) never grows past `bytes`. 0 sets no cap.
    void setMaximumBodyBytes(uint64_t bytes);
    void setCompletion(HttpClient::Completion completion) { m_completion = std::move(completion); }
    // The request goes out at most once. curl sends a request again on a
    // fresh connection when a reused one closes before any reply; the server
    // may have acted on it already, so that is refused and the exchange fails.
    // A redirect is an answer, and the request it leads to is still sent.
    void sendAtMostOnce();
    // The keep-alive time-out the last reply's headers stated, in seconds.
    std::optional<double> statedKeepAliveSeconds() const { return m_keepAliveSeconds; }

    // Ends the exchange after curl reported `code`: reads the status, puts a
    // finished download in place (or removes its temporary file), and queues the
    // completion on the main queue.
    void finish(CURLcode code);
    // Ends the exchange without a completion, leaving no file behind; progress
    // reports already queued are dropped.
    void abandon();

private:
    HttpResult result(CURLcode code);
    void discardTemporaryFile();

    static size_t onBodyBytes(char* bytes, size_t size, size_t count, void* transfer);
    static size_t onFileBytes(char* bytes, size_t size, size_t count, void* transfer);
    static int onProgress(void* transfer, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t);
    static size_t onHeader(char* bytes, size_t size, size_t count, void* transfer);
    static int beforeSending(void* transfer, char*, char*, int, int);

    struct EasyDeleter {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    struct MimeDeleter {
        void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<CURL, EasyDeleter> m_easy;
    std::unique_ptr<curl_mime, MimeDeleter> m_form;
    std::unique_ptr<curl_slist, ListDeleter> m_headers;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::string m_body;
    std::string m_requestBody;
    std::string m_temporaryPath;
    std::string m_destinationPath;
    HttpClient::Completion m_completion;
    HttpClient::Progress m_progress;
    // Shared with queued progress reports, which check it before calling.
    std::shared_ptr<bool> m_abandoned = std::make_shared<bool>(false);
    uint64_t m_maximumBodyBytes = 0;
    uint64_t m_fileBytes = 0; // written to a download's file so far
    bool m_bodyTooLarge = false;
    // Sendings of the request, and whether a reply began after the last one.
    int m_sendings = 0;
    bool m_replyBegan = false;
    bool m_resendRefused = false;
    std::optional<double> m_keepAliveSeconds;
    curl_off_t m_reportedReceived = -1;
    curl_off_t m_reportedExpected = -1;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace net
