#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include "Chat/Client.h"
#include "Chat/Store.h"
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Messages/ChatViewController.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/ChatHub.h"
#include "support/ProcessFigures.h"
#include "support/TextMessage.h"
#include "harness/ChatWorld.h"
#include "harness/SmokeRun.h"

// The chat against the frame budget (16.7 ms at 60 Hz): opening a
// conversation that holds many unread messages must show its first frame (the
// latest ten) about as fast as one that holds a few (within 1.3x: compare the
// _median rows of /100000 and /10), and storing what arrives must not stall
// the main thread.
namespace {

constexpr const char* kAccount = ChatWorld::kAccount;
constexpr const char* kPartner = ChatWorld::kPartner;

// The phone's window, shown, and the canvas it is drawn into.
struct PhoneWindow {
    PhoneWindow() { window->makeKeyAndVisible(); }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    gfx::Canvas canvas {{375, 667}, 2};
};

chat::Message partnerMessage(long index)
{
    return textMessage("m" + std::to_string(index), "第 " + std::to_string(index) + " 条消息", kPartner, kAccount,
                       1797040800000 + index);
}

} // namespace

// From tapping a conversation whose messages are all unread to the frame that
// shows its latest ten: the screen is made (its messages marked read), lays
// out and draws, reads the conversation and the ten in the background, and
// draws them. Every opening is a first
// one: each iteration opens a partner of its own, whose messages arrived
// unread beforehand. The marks reach the rows before the next iteration.
void OpenUnreadConversationFirstFrame(benchmark::State& state)
{
    const long count = state.range(0);
    ChatWorld world(0);
    PhoneWindow phone;
    // The rows themselves, as a store opened afresh (after a crash, say) reads them.
    const std::shared_ptr<chat::Store> rows = chat::Store::open(fnd::Paths::chat() + "/" + kAccount + "/messages.db");
    long opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string partner = std::string(kPartner) + std::to_string(++opened);
        // Counted as the messages tab counts what arrives, before the opening.
        if (!rows || !world.deliver(partner, count) || ChatWorld::unreadFrom(partner) != count) {
            state.SkipWithError("the conversation did not arrive unread");
            break;
        }
        state.ResumeTiming();
        auto chat = ChatViewController::create(partner, chat::ConversationType::Chat);
        phone.window->setRootViewController(ui::NavigationController::create(chat));
        phone.window->layoutIfNeeded();
        ui::renderWindow(*phone.window, phone.canvas);
        // The history is read in the background and drawn in the frame after it arrives.
        const size_t latest = std::min<size_t>(10, static_cast<size_t>(count));
        fnd::RunLoop::main().runUntil([&] { return chat->messsagesSource.size() >= latest; }, 30);
        ui::renderChanges(*phone.window, phone.canvas);
        state.PauseTiming();
        if (chat->messsagesSource.size() != latest) {
            state.SkipWithError("the first frame did not hold the latest ten");
            break;
        }
        // The loop's turn ends: the rows are written.
        world.clock->advance(0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (rows->unreadCount(partner) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (rows->unreadCount(partner) != 0) {
            state.SkipWithError("the read marks did not reach the store");
            break;
        }
        phone.window->setRootViewController(nullptr);
        fnd::RunLoop::main().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenUnreadConversationFirstFrame)->Arg(10)->Arg(10000)->Arg(100000)
    ->Apply(fixedCounts<10, 3>)->Unit(benchmark::kMillisecond);

// Messages arriving as one delivery: one transaction for the batch.
void InsertDelivery(benchmark::State& state)
{
    const long count = state.range(0);
    std::vector<chat::Message> messages;
    for (long index = 0; index < count; ++index)
        messages.push_back(partnerMessage(index));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = std::filesystem::temp_directory_path().string() + "/lanjing-bench-insert.db";
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        auto store = chat::Store::open(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->insertMessages(messages));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(InsertDelivery)->Arg(10000)->Unit(benchmark::kMillisecond);

// Messages stored one at a time (each sent message, each acknowledgement).
void InsertOneByOne(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = std::filesystem::temp_directory_path().string() + "/lanjing-bench-single.db";
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        auto store = chat::Store::open(path);
        state.ResumeTiming();
        for (long index = 0; index < count; ++index)
            benchmark::DoNotOptimize(store->insertMessage(partnerMessage(index)));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(InsertOneByOne)->Arg(10000)->Unit(benchmark::kMillisecond);

// The messages tab's fetch of every conversation with its latest message and
// unread count (on its own queue).
void FetchConversations(benchmark::State& state)
{
    ChatWorld world(state.range(0));
    if (!world.stored)
        state.SkipWithError("the messages did not arrive");
    for (auto _ : state)
        benchmark::DoNotOptimize(chat::Client::shared().getAllConversations());
}
BENCHMARK(FetchConversations)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The service's conversation opened in `window` and drawn, once the latest
// ten of the `sent` messages before it show.
std::shared_ptr<ChatViewController> openConversation(ui::Window& window, gfx::Canvas& canvas, long sent)
{
    auto chat = ChatViewController::create(kPartner, chat::ConversationType::Chat);
    window.setRootViewController(ui::NavigationController::create(chat));
    window.layoutIfNeeded();
    ui::renderWindow(window, canvas);
    const size_t shown = std::min<size_t>(MessageScreen::kPageSize, static_cast<size_t>(sent));
    fnd::RunLoop::main().runUntil([&] { return chat->messsagesSource.size() >= shown; }, 5);
    return chat;
}

// Messages arriving as one delivery while their conversation is open: the
// main thread's CPU time from the delivery to the frame that shows them (the
// store writes them on the client's own thread meanwhile). 10,000 should cost
// the main thread little more than 10: the screen is handed the client's batch
// and holds its messages without copying them, and rows off screen get no
// model and are not measured. Of what 10,000 cost, the part that is not the
// screen's (the hub posting each message to the main loop, the client's
// handover) is DeliveryWithNoConversationOpen/10000.
// Medians of five on the loaded 8-core machine, one run each: before the
// batch was shared 1.9 ms for 10 and 22.7 ms for 10,000 (12x); after it
// 2.0 ms and 8.0 ms (4.0x), of which 4.8 ms with no conversation open. In
// deliveries of 200 (DeliveriesToOpenConversationWorstFrame/10000) the worst
// frame went from 9.4 ms to 2.6 ms.
void DeliveryToOpenConversation(benchmark::State& state)
{
    ChatWorld world(0);
    PhoneWindow phone;
    const auto count = static_cast<size_t>(state.range(0));
    long sent = 0;
    for (auto _ : state) {
        auto chat = openConversation(*phone.window, phone.canvas, sent);
        for (size_t index = 0; index < count; ++index)
            world.hub->sendAs(kPartner, kAccount, {{"type", 1}, {"text", "第 " + std::to_string(++sent) + " 条消息"}});
        const size_t before = chat->messsagesSource.size();
        const double start = processFigures::threadMilliseconds();
        const bool arrived = fnd::RunLoop::main().runUntil(
            [&] { return chat->messsagesSource.size() >= before + count; }, 30);
        ui::renderWindow(*phone.window, phone.canvas);
        state.SetIterationTime((processFigures::threadMilliseconds() - start) / 1000);
        phone.window->setRootViewController(nullptr);
        fnd::RunLoop::main().drain();
        if (!arrived) {
            state.SkipWithError("the delivery did not reach the open conversation");
            break;
        }
    }
}
BENCHMARK(DeliveryToOpenConversation)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Messages arriving while their conversation is open, as the messaging
// service hands them over: deliveries of up to 200 (what it queues for one
// poll), one after another, while the window draws. Each frame is one turn of
// the main loop (the deliveries that reached it, the screen's update) and the
// drawing of what changed; its time is the main thread's CPU time. The
// iteration time is the slowest frame, against the 60 Hz budget of 16.7 ms;
// the counters give it, the frames over the budget and the frames in all. The
// 10,000 should cost no frame more than the 10 do (compare /10000 with /10).
void DeliveriesToOpenConversationWorstFrame(benchmark::State& state)
{
    constexpr long kDeliverySize = 200;
    constexpr double kFrameBudgetMs = 1000.0 / 60;
    ChatWorld world(0);
    PhoneWindow phone;
    const auto count = static_cast<size_t>(state.range(0));
    long sent = 0;
    for (auto _ : state) {
        auto chat = openConversation(*phone.window, phone.canvas, sent);
        const size_t target = chat->messsagesSource.size() + count;
        double slowest = 0;
        long frames = 0;
        long overBudget = 0;
        size_t queued = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (chat->messsagesSource.size() < target && std::chrono::steady_clock::now() < deadline) {
            // The service's side: the next delivery is queued for the client.
            for (long index = 0; index < kDeliverySize && queued < count; ++index, ++queued)
                world.hub->sendAs(kPartner, kAccount, {{"type", 1}, {"text", "第 " + std::to_string(++sent) + " 条消息"}});
            const double start = processFigures::threadMilliseconds();
            fnd::RunLoop::main().runOnce(0.002);
            ui::renderChanges(*phone.window, phone.canvas);
            const double frame = processFigures::threadMilliseconds() - start;
            slowest = std::max(slowest, frame);
            overBudget += frame > kFrameBudgetMs ? 1 : 0;
            ++frames;
        }
        state.SetIterationTime(slowest / 1000);
        state.counters["worstFrameMs"] = slowest;
        state.counters["framesOverBudget"] = static_cast<double>(overBudget);
        state.counters["frames"] = static_cast<double>(frames);
        const bool arrived = chat->messsagesSource.size() >= target;
        phone.window->setRootViewController(nullptr);
        fnd::RunLoop::main().drain();
        if (!arrived) {
            state.SkipWithError("the deliveries did not reach the open conversation");
            break;
        }
    }
}
BENCHMARK(DeliveriesToOpenConversationWorstFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Apply(fixedCounts<1, 3>);

// The floor under DeliveryToOpenConversation: the same delivery with no
// conversation open, from the hub's posting of each message to the client's
// handing over of the stored batch (main thread's CPU time, as there).
void DeliveryWithNoConversationOpen(benchmark::State& state)
{
    ChatWorld world(0);
    const auto count = static_cast<long>(state.range(0));
    long sent = 0;
    for (auto _ : state) {
        const long before = ChatWorld::unreadFrom(kPartner);
        for (long index = 0; index < count; ++index)
            world.hub->sendAs(kPartner, kAccount, {{"type", 1}, {"text", "第 " + std::to_string(++sent) + " 条消息"}});
        const double start = processFigures::threadMilliseconds();
        const bool arrived = fnd::RunLoop::main().runUntil(
            [&] { return ChatWorld::unreadFrom(kPartner) >= before + count; }, 30);
        state.SetIterationTime((processFigures::threadMilliseconds() - start) / 1000);
        if (!arrived) {
            state.SkipWithError("the delivery was not stored");
            break;
        }
    }
}
BENCHMARK(DeliveryWithNoConversationOpen)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
