/*
 * Shared fixture for the image-loader tests. SetUp makes dispatch queues run inline, installs the
 * fixture's virtual clock and scripted fetcher, empties the shared loader's memory cache and
 * scripts two addresses with small solid PNGs. TearDown drains the clock and then undoes the same
 * steps in reverse.
 */
#pragma once
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Graphics/Image.h"
#include "Net/Fetcher.h"
#include "Net/ImageLoader.h"
#include "platform/TestFolder.h"
#include "support/ScriptedFetcher.h"

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;

inline std::string pngOf(uint32_t argb, gfx::Size size = {4, 3})
{
    // Encodes a solid picture of one colour, 4 by 3 unless a size is given, so a reply body
    // decodes to a known first pixel.
    return gfx::Image::solid(size, argb)->encodePNG();
}

inline uint32_t colourOf(const gfx::ImagePtr& image)
{
    // Gives 0 for a null or empty image, so a missing picture fails the colour comparison instead
    // of dereferencing null.
    return image && !image->pixels().empty() ? image->pixels().front() : 0;
}

// Scripted addresses on virtual time, in a data folder of the test's own,
// with background queues run on the main loop as under the test host.
class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::DispatchQueue::setRunsInline(true);
        fnd::Clock::install(clock);
        net::Fetcher::install(fetcher);
        net::ImageLoader::shared().clearMemory();
        fetcher->onBody("http://img.test/a.png", pngOf(kRed));
        fetcher->onBody("http://img.test/b.png", pngOf(kBlue));
    }
    void TearDown() override
    {
        // Runs work still queued on virtual time while the fake clock and fetcher are installed,
        // before they are taken away.
        clock->drain();
        net::ImageLoader::shared().clearMemory();
        net::Fetcher::install(nullptr);
        fnd::Clock::install(nullptr);
        fnd::DispatchQueue::setRunsInline(false);
    }

    TestFolder folder;
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<ScriptedFetcher> fetcher = std::make_shared<ScriptedFetcher>();
};

