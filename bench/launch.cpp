// Launch to the first drawn frame of the investor's tab bar: the application
// delegate's whole launch with a stored investor (analytics, push, reachability,
// the messaging log-in against the in-process hub, the root chosen, the version
// check answered by the scripted transport), then one frame of the window drawn
// at the screen's scale. The 2-second launch pause passes on the virtual clock,
// so it costs nothing here.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Core/AppDelegate.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/LaunchHost.h"

namespace {

void BM_LaunchToTabBarFrame(benchmark::State& state)
{
    fnd::LogCapture quiet([](const std::string&) {});
    LaunchHost world;
    world.leaveGuide();
    world.storeUser(3);
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        // The host shuts the previous run down before it calls the factory,
        // so only this launch is timed.
        world.host().launch([&start] {
            start = std::chrono::steady_clock::now();
            return AppDelegate::create();
        });
        ui::Window& window = *AppDelegate::current()->window;
        gfx::Canvas canvas(window.bounds().size, ui::Screen::main().scale());
        ui::renderWindow(window, canvas);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(BM_LaunchToTabBarFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
