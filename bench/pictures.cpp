// Remote pictures against the main thread and memory, over real HTTP from a
// server in the process (the picture loader, its fetcher and the image view
// as the chat's picture cell uses them):
//
//   build/bench_pictures
//
// Figures per case: mainThreadMs, the main thread's CPU time from asking for
// the pictures until they are drawn once; heldMB, the memory the process
// holds more than before while the views show them; for the 1 GB body also
// bodyMBRead (what the server could send before the client stopped reading),
// fetches (after two showings of the same address) and peakMB (the process's
// peak growth; the case runs first, so nothing earlier set the peak).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "Net/ImageLoader.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "platform/HttpTestServer.h"
#include "platform/TestFolder.h"
#include "support/LargePicture.h"
#include "support/ProcessFigures.h"
#include "harness/SmokeRun.h"

namespace {

constexpr int kWideSide = 16384;
constexpr int kShortSide = 2441;
constexpr long long kGigabyte = 1LL << 30;
// The chat's picture cell: a picture filled into a box of this many points.
constexpr gfx::Rect kPictureBox{10, 10, 120, 160};

// Resident memory now, after giving freed heap back.
double residentMegabytes()
{
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

const std::string& widePicture()
{
    static const std::string bytes = photographLikeJPEG(kWideSide, kShortSide);
    return bytes;
}

// Serves the wide picture at /wide/N.jpg and a 1 GB body at /gigabyte.jpg
// (a JPEG's first bytes, then zeros), counting what it is asked and sends.
struct PictureServer {
    PictureServer()
    {
        server.server().Get(R"(/wide/\d+\.jpg)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(widePicture(), "image/jpeg");
        });
        server.server().Get("/gigabyte.jpg", [this](const httplib::Request&, httplib::Response& response) {
            ++gigabyteFetches;
            response.set_content_provider(
                static_cast<size_t>(kGigabyte), "image/jpeg",
                [this](size_t offset, size_t length, httplib::DataSink& sink) {
                    std::string chunk(std::min<size_t>(length, 1 << 16), '\0');
                    if (offset == 0)
                        chunk.replace(0, 4, "\xff\xd8\xff\xe0");
                    if (!sink.write(chunk.data(), chunk.size()))
                        return false;
                    gigabyteBytesSent += static_cast<long long>(chunk.size());
                    return true;
                });
        });
        server.start();
    }

    HttpTestServer server;
    std::atomic<int> gigabyteFetches{0};
    std::atomic<long long> gigabyteBytesSent{0};
};

PictureServer& pictureServer()
{
    static PictureServer served;
    return served;
}

// A window showing one picture box per address; true once every load ended.
struct PictureWindow {
    explicit PictureWindow(const std::vector<std::string>& urls)
    {
        window->makeKeyAndVisible();
        for (size_t index = 0; index < urls.size(); ++index) {
            gfx::Rect box = kPictureBox;
            box.origin.y += static_cast<double>(index) * (kPictureBox.height() + 4);
            auto view = ui::ImageView::create(box);
            view->setContentMode(gfx::ContentMode::ScaleAspectFill);
            window->addSubview(view);
            views.push_back(view);
        }
        for (size_t index = 0; index < urls.size(); ++index)
            views[index]->setImageWithURL(urls[index], nullptr, [this](gfx::ImagePtr) { ++ended; });
    }
    bool waitForPictures() { return fnd::RunLoop::main().runUntil([this] { return ended == views.size(); }, 120); }
    void draw()
    {
        gfx::Canvas canvas(ui::Screen::main().bounds().size, ui::Screen::main().scale());
        ui::renderWindow(*window, canvas);
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::vector<std::shared_ptr<ui::ImageView>> views;
    size_t ended = 0;
};

void GigabyteBody(benchmark::State& state)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    PictureServer& served = pictureServer();
    const double peakBefore = peakMegabytes();
    double mainMilliseconds = 0;
    for (auto _ : state) {
        TestFolder folder;
        net::ImageLoader::shared().clearMemory();
        served.gigabyteFetches = 0;
        served.gigabyteBytesSent = 0;
        const double start = processFigures::threadMilliseconds();
        for (int showing = 0; showing < 2; ++showing) {
            PictureWindow shown({served.server.url("/gigabyte.jpg")});
            shown.waitForPictures();
            shown.draw();
        }
        mainMilliseconds += processFigures::threadMilliseconds() - start;
    }
    state.counters["mainThreadMs"] = mainMilliseconds / static_cast<double>(state.iterations());
    state.counters["bodyMBRead"] = static_cast<double>(served.gigabyteBytesSent.load()) / (1 << 20);
    state.counters["fetches"] = served.gigabyteFetches.load();
    state.counters["peakMB"] = peakMegabytes() - peakBefore;
}
BENCHMARK(GigabyteBody)->Apply(fixedCounts<1>)->Unit(benchmark::kMillisecond);

void WideChatPictures(benchmark::State& state)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    PictureServer& served = pictureServer();
    widePicture();
    double mainMilliseconds = 0;
    double heldMegabytes = 0;
    for (auto _ : state) {
        TestFolder folder;
        net::ImageLoader::shared().clearMemory();
        std::vector<std::string> urls;
        for (long index = 0; index < state.range(0); ++index)
            urls.push_back(served.server.url("/wide/" + std::to_string(index) + ".jpg"));
        const double residentBefore = residentMegabytes();
        const double start = processFigures::threadMilliseconds();
        PictureWindow shown(urls);
        shown.waitForPictures();
        shown.draw();
        mainMilliseconds += processFigures::threadMilliseconds() - start;
        heldMegabytes += residentMegabytes() - residentBefore;
        net::ImageLoader::shared().clearMemory();
    }
    state.counters["mainThreadMs"] = mainMilliseconds / static_cast<double>(state.iterations());
    state.counters["heldMB"] = heldMegabytes / static_cast<double>(state.iterations());
}
BENCHMARK(WideChatPictures)->Arg(1)->Arg(5)->Apply(fixedCounts<2>)->Unit(benchmark::kMillisecond);

} // namespace
