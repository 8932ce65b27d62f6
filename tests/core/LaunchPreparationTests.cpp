#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/LaunchPreparation.h"
#include "Graphics/FontPreparation.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "platform/TestFolder.h"

// Launch's own steps must find everything as they would without it: the
// preparation stores nothing and says nothing, first launch or later.
TEST(LaunchPreparation, StoresNothingAndLogsNothing)
{
    for (bool guideLeft : {false, true}) {
        SCOPED_TRACE(guideLeft ? "guide left" : "first launch");
        TestFolder folder;
        if (guideLeft)
            fnd::UserDefaults::standard().setObject("YES", "LOADIMAGE");
        const bool fileBefore = std::filesystem::exists(fnd::UserDefaults::filePath());
        const fnd::Value storedBefore = fnd::UserDefaults::standard().objectForKey("LOADIMAGE");
        std::vector<std::string> lines;
        fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
        fnd::DispatchQueue::setRunsInline(true);

        LaunchPreparation::start();
        fnd::RunLoop::main().drain();

        fnd::DispatchQueue::setRunsInline(false);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(std::filesystem::exists(fnd::UserDefaults::filePath()), fileBefore);
        EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("LOADIMAGE"), storedBefore);
    }
    // Taken over as the launch pause takes them, which waits for the set-up:
    // the process must not end while it runs (the libraries it uses tear
    // their state down at exit).
    gfx::adoptPreparedFonts();
}

// The first screens' fonts are set up off the main thread, and the main
// thread lays its text out in them once the pause has begun.
TEST(LaunchPreparation, TheMainThreadTakesOverFontsSetUpInTheBackground)
{
    TestFolder folder;
    fnd::UserDefaults::standard().setObject("YES", "LOADIMAGE");
    LaunchPreparation::start();
    LaunchPreparation::pause(0);
    EXPECT_TRUE(gfx::usesPreparedFonts());
    fnd::DispatchQueue::global().waitUntilIdle();
}
