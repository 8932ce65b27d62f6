#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Net/HttpClient.h"

// The shared downloader: a file from an address, fetched by GET, into the
// documents folder under a given name. The file appears there only when the
// whole transfer succeeded (a failed one leaves no partial file and keeps an
// older file of that name); the completion says which it was.
class DownLoadTool {
public:
    // The largest file fetched: a business plan is read back up to this
    // (projectFileVC), so a larger one could never be opened and is refused
    // as it arrives, leaving nothing behind.
    static constexpr uint64_t kMaximumFileBytes = 16u << 20;

    // The share done, 0 to 1, reported only while the whole length is known.
    using Progress = std::function<void(double fraction)>;
    using Completion = std::function<void(bool downloaded)>;
    // Fetches `url` into `destinationPath` as net::HttpClient::download does.
    using Transfer = std::function<void(const std::string& url, const std::string& destinationPath,
                                        net::HttpClient::Progress progress, net::HttpClient::Completion completion)>;

    // The one instance of the process, made on first use.
    static DownLoadTool& sharedownloadtask();

    // Starts the download at once; both callbacks come on the main queue,
    // never inside the call. A name that is empty, starts with a dot or holds
    // "/" or "\" would leave the documents folder: nothing is fetched and the
    // completion hears of a failure.
    void downloadBeginWithUrl(const std::string& url, const std::string& movieName, Progress pblock,
                              Completion block);

    // Where a file of that name lies in the documents folder.
    static std::string destinationPath(const std::string& movieName);

    // The seam under the transfers; by default the HTTP client's download.
    void setTransfer(Transfer transfer) { m_transfer = std::move(transfer); }

private:
    DownLoadTool();

    Transfer m_transfer;
};
