#include "Host/DesktopOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Foundation/Log.h"
#include "Net/Url.h"

namespace host {

namespace {

constexpr const char* kOpener = "xdg-open";

bool openerOnPath()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (std::filesystem::path(folder.empty() ? "." : folder) / kOpener).string();
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

bool openWithDesktop(const std::string& url)
{
    // The address may come from a server reply: anything but a web address
    // could have the desktop open a local file, another program's handler, or
    // take it as one of the opener's options.
    if (!net::parseUrl(url)) {
        fnd::logf("openURL: not a web address, not opened: %s", url.c_str());
        return false;
    }
    if (!openerOnPath()) {
        fnd::logf("openURL: no %s on this desktop to open %s", kOpener, url.c_str());
        return false;
    }
    // Twice forked, so the opener is nobody's child here and leaves no zombie.
    const pid_t child = ::fork();
    if (child < 0) {
        fnd::logf("openURL: cannot start %s for %s", kOpener, url.c_str());
        return false;
    }
    if (child == 0) {
        if (::fork() == 0) {
            ::execlp(kOpener, kOpener, url.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

} // namespace host
