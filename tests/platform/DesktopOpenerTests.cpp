#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Foundation/Files.h"
#include "Foundation/RunLoop.h"
#include "Host/DesktopOpener.h"
#include "TestFolder.h"

namespace {

// Puts a stand-in opener first on PATH that appends each address it is given
// to a file, and restores PATH afterwards.
class FakeOpener {
public:
    explicit FakeOpener(const std::string& folder)
        : m_record(folder + "/opened.txt")
    {
        const std::string script = folder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_record << "'\n";
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        ::setenv("PATH", (folder + ":" + m_savedPath).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", m_savedPath.c_str(), 1); }

    // What the opener received so far, one address a line.
    std::string opened() const { return fnd::readWholeFile(m_record).contents.value_or(""); }

private:
    std::string m_record;
    std::string m_savedPath;
};

} // namespace

// An address from a server reply reaches the desktop opener; only a web
// address may, so a reply cannot have the desktop open a local file or
// another program's handler, or pass the opener an option.
TEST(HostDesktopOpener, HandsOnlyWebAddressesToTheOpener)
{
    TestFolder folder;
    FakeOpener opener(folder.path());
    const char* refused[] = {
        "file:///etc/passwd",
        "--help",
        "/home/someone/launcher.desktop",
        "javascript:alert(1)",
        "smb://server/share",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(host::openWithDesktop(address));
    }

    const std::string page = "https://example.com/update?app=1";
    ASSERT_TRUE(host::openWithDesktop(page));
    // The opener runs as a separate process: look for its record now and then.
    for (int look = 0; look < 100 && opener.opened().empty(); ++look)
        fnd::RunLoop::main().runUntil([] { return false; }, 0.05);
    EXPECT_EQ(opener.opened(), page + "\n");
}
