/*
 * Downloads files for the whole process through one instance. A file name that would leave the
 * documents folder is refused and reported as a failure on the main queue. Otherwise the byte
 * counts become a 0-to-1 fraction and failures are logged. The transfer itself goes through a
 * replaceable function, which by default is the HTTP client's capped download.
 */
#include "Projects/DownLoadTool.h"

#include <algorithm>
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"

namespace {

void downloadOverHttp(const std::string& url, const std::string& destinationPath, net::HttpClient::Progress progress,
                      net::HttpClient::Completion completion)
{
    net::HttpClient::shared().download(url, destinationPath, std::move(progress), std::move(completion),
                                       DownLoadTool::kMaximumFileBytes);
}

bool isPlainName(const std::string& name)
{
    // "a.pdf" passes; "", ".a", "a/b" and "a\b" are refused.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

DownLoadTool& DownLoadTool::sharedownloadtask()
{
    static DownLoadTool tool;
    // The reset hook is registered once, on first use, and puts back the HTTP transfer, so a
    // transfer set through setTransfer does not outlive a process reset.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("download tool", [] { tool.setTransfer(downloadOverHttp); });
    return tool;
}

DownLoadTool::DownLoadTool()
    : m_transfer(downloadOverHttp)
{
}

std::string DownLoadTool::destinationPath(const std::string& movieName)
{
    return fnd::Paths::documents() + "/" + movieName;
}

void DownLoadTool::downloadBeginWithUrl(const std::string& url, const std::string& movieName, Progress pblock,
                                        Completion block)
{
    if (!isPlainName(movieName)) {
        fnd::log("download: \"" + movieName + "\" is no plain file name; nothing fetched");
        // The refusal is posted rather than called directly, so the completion never runs inside
        // downloadBeginWithUrl.
        fnd::RunLoop::main().async([block] {
            if (block)
                block(false);
        });
        return;
    }
    auto progress = [pblock](int64_t received, int64_t expected) {
        // An expected length of zero or less means the total is unknown, so no progress is
        // reported.
        if (!pblock || expected <= 0)
            return;
        // Example: 512 of 2048 bytes gives 0.25. The clamp keeps the value at 1 if more arrives
        // than was announced.
        const double fraction = static_cast<double>(received) / static_cast<double>(expected);
        pblock(std::clamp(fraction, 0.0, 1.0));
    };
    auto completion = [url, block](const net::HttpResult& result) {
        if (!result.succeeded())
            fnd::log("download: " + url + ": " + result.error);
        if (block)
            block(result.succeeded());
    };
    m_transfer(url, destinationPath(movieName), std::move(progress), std::move(completion));
}
