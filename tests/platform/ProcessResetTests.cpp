/*
 * Tests the process-wide reset registry and how the test host uses it. Resets are keyed by name,
 * and resetAll runs them in the order in which each name was first added; adding a name again
 * swaps its action in place. The second test changes many shared services inside a TestHost's
 * scope. It then checks, after the host is gone, that each service is back at its default, and
 * that a fresh host sees none of the first host's data.
 */
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Net/Fetcher.h"
#include "Net/ImageLoader.h"
#include "Net/Reachability.h"
#include "Net/Transport.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"
#include "UI/Keyboard.h"
#include "UI/NavigationBar.h"
#include "UI/PictureLibrary.h"
#include "UI/Screen.h"
#include "support/FakeReachability.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

TEST(ProcessReset, RunsEveryResetInTheOrderOfFirstRegistration)
{
    std::vector<std::string> ran;
    fnd::ProcessReset::add("test: first", [&ran] { ran.push_back("first"); });
    fnd::ProcessReset::add("test: second", [&ran] { ran.push_back("second"); });
    // A later registration under a name replaces the reset but keeps its place.
    fnd::ProcessReset::add("test: first", [&ran] { ran.push_back("first again"); });
    fnd::ProcessReset::resetAll();
    // "first again" runs first because test: first keeps the place of its first registration.
    EXPECT_EQ(ran, (std::vector<std::string>{"first again", "second"}));

    std::vector<std::string> names = fnd::ProcessReset::names();
    auto first = std::find(names.begin(), names.end(), "test: first");
    auto second = std::find(names.begin(), names.end(), "test: second");
    // Comparing the iterators checks the order that names() reports; both names are present
    // because they were just registered.
    EXPECT_LT(first, second);
    // Left registered as harmless no-ops: the registry lives as long as the process.
    fnd::ProcessReset::add("test: first", [] {});
    fnd::ProcessReset::add("test: second", [] {});
}

// Whatever a test changes in the process-wide services, the test host's end puts back.
TEST(ProcessReset, TheTestHostsEndRestoresEveryProcessWideService)
{
    const std::string observed = "ProcessResetTests.Observed";
    int heard = 0;
    // The token is declared outside the host's scope, so it still exists when the post below runs.
    // Silence at that point therefore shows that the host's end removed the observer, not that the
    // token went away.
    fnd::ObserverToken observation;
    {
        // The host narrows the screen to 320 points; after the host ends, the width must be back
        // at 375.
        TestHost host({320, 480});
        EXPECT_EQ(ui::Screen::main().bounds().width(), 320);
        fnd::UserDefaults::standard().setObject("kept in the host's folder", "ProcessResetTests");
        observation = fnd::NotificationCenter::defaultCenter().addObserver(observed, nullptr,
                                                                            [&heard](const fnd::Notification&) { ++heard; });
        svc::Analytics::shared().start("key", 0, std::nullopt);
        svc::Analytics::shared().event("opened");
        svc::PushClient::shared().setAlias("someone");
        ui::PictureLibrary::shared().setPictures({gfx::Image::solid({4, 4}, 0xff00ff00)});
        ui::PictureLibrary::shared().setCameraAvailable(true);
        ui::Keyboard::shared().show();
        ui::NavigationBar::appearance().barTintColor = gfx::Color::brown();
        host.fetcher().onBody("http://img.test/a.png", gfx::Image::solid({4, 4}, 0xffff0000)->encodePNG());
        auto request = net::ImageLoader::shared().load("http://img.test/a.png", [](gfx::ImagePtr) {});
        // Draining runs the pending load on the host's clock, so the image reaches the loader's
        // cache inside the host's scope, as the next assertion confirms.
        host.clock().drain();
        ASSERT_NE(net::ImageLoader::shared().cachedImage("http://img.test/a.png"), nullptr);
    }
    fnd::NotificationCenter::defaultCenter().post(observed);
    EXPECT_EQ(heard, 0) << "observers of the test must be gone";
    EXPECT_FALSE(fnd::Clock::current().isVirtual());
    EXPECT_FALSE(fnd::DispatchQueue::runsInline());
    // The scripted transport, fetcher and reachability must have been swapped out: casting the
    // current ones to those types must give null.
    EXPECT_EQ(dynamic_cast<ScriptedTransport*>(&net::Transport::current()), nullptr);
    EXPECT_EQ(dynamic_cast<ScriptedFetcher*>(&net::Fetcher::current()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<FakeReachability>(net::Reachability::current()), nullptr);
    EXPECT_EQ(ui::Screen::main().bounds().width(), 375);
    EXPECT_TRUE(svc::Analytics::shared().events().empty());
    EXPECT_FALSE(svc::PushClient::shared().alias());
    EXPECT_TRUE(ui::PictureLibrary::shared().pictures().empty());
    EXPECT_FALSE(ui::PictureLibrary::shared().isCameraAvailable());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(ui::NavigationBar::appearance().barTintColor);

    // A second host starts from a clean slate too: nothing of the first one's data or pictures.
    TestHost next;
    // The defaults were written while the first host was alive, so a key still set here would mean
    // they outlived it.
    EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey("ProcessResetTests").is_null());
    EXPECT_EQ(net::ImageLoader::shared().cachedImage("http://img.test/a.png"), nullptr);
}
