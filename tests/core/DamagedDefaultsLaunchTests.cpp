#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "Core/AppDelegate.h"
#include "Core/loginVC.h"
#include "Foundation/Log.h"
#include "Foundation/UserDefaults.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/FifoRelease.h"
#include "support/LaunchHost.h"

namespace {

namespace fs = std::filesystem;

// What stands where the defaults file should be.
enum class Damage { LinkToDevZero, Fifo, Folder, DanglingLink, Oversized, TruncatedJson };

// An oversized file that is otherwise a good one: only its size refuses it.
std::string oversizedDefaults()
{
    return R"({"LOADIMAGE":"YES","USER":{"_uid":"u1","_roleId":1},"padding":")" + std::string(2 << 20, 'x') + "\"}";
}

void damage(const std::string& path, Damage form)
{
    switch (form) {
    case Damage::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
    case Damage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Damage::Folder: fs::create_directories(path + "/inside"); break;
    case Damage::DanglingLink: fs::create_symlink(path + ".gone", path); break;
    case Damage::Oversized: std::ofstream(path, std::ios::binary) << oversizedDefaults(); break;
    case Damage::TruncatedJson: std::ofstream(path, std::ios::binary) << R"({"LOADIMAGE":"YES","USER":{"_uid)"; break;
    }
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Whatever stands in place of the defaults file, the launch neither waits nor
// fills memory: the thing is set aside under the ".corrupt-" name with one log
// line naming its cause, and the application starts signed out.
TEST(DamagedDefaultsLaunch, AnythingButASmallRegularFileIsSetAsideAndTheStartIsSignedOut)
{
    struct Case { const char* name; Damage form; const char* cause; };
    const Case cases[] = {
        {"link to /dev/zero", Damage::LinkToDevZero, "a symbolic link"},
        {"FIFO", Damage::Fifo, "not a regular file"},
        {"folder", Damage::Folder, "a folder"},
        {"dangling link", Damage::DanglingLink, "a symbolic link"},
        {"oversized file", Damage::Oversized, "larger than"},
        {"truncated JSON", Damage::TruncatedJson, "not JSON"},
    };
    {
        // The process's first launch loads fonts and libraries once, which
        // would count against the first case's memory.
        LaunchHost warmUp;
        warmUp.launch();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost world;
        const std::string path = fnd::UserDefaults::filePath();
        damage(path, c.form);
        std::vector<std::string> lines;
        fnd::LogCapture capture([&lines, &path](const std::string& line) {
            if (line.find(path) != std::string::npos)
                lines.push_back(line);
        });
        const long peakBefore = peakKilobytes();
        {
            FifoRelease release(path);
            world.launch();
            EXPECT_FALSE(release.released()) << "the launch waited on the FIFO";
        }
        const long grownKilobytes = peakKilobytes() - peakBefore;
        EXPECT_LT(grownKilobytes, 64 * 1024) << "the launch read far more than a defaults file: " << grownKilobytes << " KiB";

        auto* navigation = dynamic_cast<ui::NavigationController*>(AppDelegate::current()->window->rootViewController());
        ASSERT_NE(navigation, nullptr) << "not signed out";
        EXPECT_NE(dynamic_cast<loginVC*>(navigation->topViewController()), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("set aside as " + path + ".corrupt-"), std::string::npos) << lines[0];
        size_t setAside = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path()))
            setAside += entry.path().filename().string().rfind("defaults.json.corrupt-", 0) == 0;
        EXPECT_EQ(setAside, 1u);
    }
}
