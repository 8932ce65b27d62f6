/*
 * Runs one screen's action against one corpus entry and checks what it leaves behind. attempt()
 * builds a fresh World and scripts the tested reply through the scripted transport, the scripted
 * fetcher or a streaming server. It then plays reach() and checks alerts once after the reply and
 * again after the virtual clock passes the request time-out, looking also for running indicators,
 * unsettled requests and a changed stored user. judgeFrames() plays attempt() beside the same run
 * with an ordinary reply, so the slowest frame is judged against a bound measured on this machine.
 * A Sending shared with the transport handler counts sends; for fetched actions countFetches()
 * fills it afterwards.
 */
#include "hostile/HostileRun.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/NetworkRequest.h"
#include "Core/ScreenRequest.h"
#include "Graphics/Canvas.h"
#include "Net/HttpTransport.h"
#include "UI/ActivityIndicatorView.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/RefreshView.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "hostile/HostilePictures.h"
#include "hostile/HostileWorld.h"
#include "support/Patience.h"
#include "support/ProcessFigures.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/ViewQueries.h"

namespace hostile {

namespace {

// warmUp() points TMPDIR here only when the folder exists and is writable.
constexpr const char* kMemoryFolder = "/dev/shm";

// More alerts in a row than any reply should bring: the run stops closing them.
constexpr int kMostAlerts = 8;
// Far longer than reading a reply up to the API's cap takes.
constexpr double kStreamingSeconds = patience::seconds(60);
// After a failed streamed reply the person sees the first text when nothing arrived, the second
// when the reply to a change was lost after sending.
constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";
constexpr const char* kOutcomeUnknownToast = "网络异常，请稍后刷新查看结果";

// Every button of the alert lies wholly on the screen and a finger on its
// middle reaches it; the last one closes it.
void checkAndCloseAlerts(World& world)
{
    // Each turn checks the visible alert and taps its last button, so a chain of alerts opened one
    // after another is closed in turn. The loop returns as soon as no alert or no window shows;
    // once kMostAlerts alerts have been tapped shut, it ends and the run fails.
    for (int shown = 0; shown < kMostAlerts; ++shown) {
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        ui::Window* window = world.driver().window();
        if (!alert || !window)
            return;
        std::vector<ui::Button*> buttons = buttonsIn(*alert->view());
        if (buttons.empty()) {
            ADD_FAILURE() << "an alert without buttons cannot be closed";
            return;
        }
        // Both rectangles are in window coordinates; hitTest at the middle must return the button
        // itself, so any view lying over that point fails the check.
        gfx::Rect screen = window->bounds();
        for (ui::Button* button : buttons) {
            gfx::Rect placed = button->convertToWindow(button->bounds());
            EXPECT_TRUE(placed.minX() >= screen.minX() && placed.minY() >= screen.minY() &&
                        placed.maxX() <= screen.maxX() && placed.maxY() <= screen.maxY())
                << "the alert button \"" << button->currentTitle() << "\" is off the screen";
            EXPECT_EQ(window->hitTest(placed.center()), button)
                << "the alert button \"" << button->currentTitle() << "\" cannot be tapped";
        }
        // step() settles after the tap, so the dismissal has finished before visibleAlert() is
        // asked again; the same alert still showing means the tap did nothing.
        gfx::Rect last = buttons.back()->convertToWindow(buttons.back()->bounds());
        world.step(world.driver().tapAt(last.center()));
        if (ui::AlertController::visibleAlert() == alert) {
            ADD_FAILURE() << "the alert did not close when its button was tapped";
            return;
        }
    }
    ADD_FAILURE() << "more than " << kMostAlerts << " alerts in a row";
}

void checkNothingStillRuns(World& world, long unsettledBefore)
{
    // unsettledBefore is read after scripting but before reach(), so any request this run opened
    // and that is still open shows up as a difference here.
    EXPECT_EQ(ScreenRequest::unsettledCount(), unsettledBefore)
        << "a request has not settled after the time-out (its gate is still closed)";
    ui::Window* window = world.driver().window();
    if (!window)
        return;
    // The window's views are searched for an activity indicator that animates or a refresh view
    // that refreshes; finding either fails the run.
    ui::View* running = window->findView([](const ui::View& view) {
        if (const auto* indicator = dynamic_cast<const ui::ActivityIndicatorView*>(&view))
            return indicator->isAnimating();
        if (const auto* refresh = dynamic_cast<const ui::RefreshView*>(&view))
            return refresh->isRefreshing();
        return false;
    });
    EXPECT_EQ(running, nullptr) << "an indicator still runs after the time-out";
}

// NoAnswer and LateReply entries also end in fromStatus; they differ from Reply only in being
// held, see heldBack().
net::HttpResult resultOf(const Entry& entry)
{
    if (entry.delivery == Delivery::TransportFailure)
        return net::HttpResult::noReply("connection closed by the server");
    if (entry.delivery == Delivery::LostAfterSending)
        return net::HttpResult::lostAfterSending("the connection closed after the request was sent, without a reply; "
                                                 "the request was not sent again");
    return net::HttpResult::fromStatus(entry.status, entry.body);
}

// Held replies stay with the transport or fetcher until releaseAllHeld(), which only LateReply
// runs call, after the time-out.
bool heldBack(const Entry& entry)
{
    return entry.delivery == Delivery::NoAnswer || entry.delivery == Delivery::LateReply;
}

// Answers the action with `entry`, counting what is sent. A fetched action's
// user is read once reach() is done: no fetch of another service stores one.
void script(World& world, const Action& action, const Entry& entry, const std::shared_ptr<Sending>& sending)
{
    // Picture addresses in the body are scripted before anything else, so whatever the reply makes
    // the screen load is served by the hostile pictures.
    serveHostilePictures(world.host().fetcher(), entry.body);
    if (!action.fetchedFrom.empty()) {
        world.host().fetcher().setHoldsReplies(heldBack(entry));
        world.host().fetcher().on(action.fetchedFrom, resultOf(entry));
        return;
    }
    // Only the first send records the stored user, so a retry never moves the baseline the user
    // check compares against; entry is copied and sending shared, so the handler outlives
    // script().
    auto handler = [entry, sending](const ScriptedTransport::Request&) {
        if (sending->count++ == 0)
            sending->userWhenSent = storedUser();
        return resultOf(entry);
    };
    if (heldBack(entry))
        world.host().transport().onHeld(requestsOf(action.path, action.sentWith), handler);
    else
        world.host().transport().on(requestsOf(action.path, action.sentWith), handler);
}

// A fetched action leaves no handler to count its sends: the fetcher's log of requested addresses
// is counted instead, and the user is read now, after reach() and settle().
void countFetches(World& world, const Action& action, Sending& sending)
{
    if (action.fetchedFrom.empty())
        return;
    const std::vector<std::string>& fetched = world.host().fetcher().requests();
    sending.count = static_cast<int>(std::count(fetched.begin(), fetched.end(), action.fetchedFrom));
    sending.userWhenSent = storedUser();
}

// A streamed reply is read in wall time, each turn of the loop a frame; one
// past the API's cap is a failure like a reply lost after sending: memory
// stays bounded, and a person who sent the request is told that nothing
// happened, or for a change, that its outcome is not known.
void awaitStreamedReply(World& world, const StreamingTransport& streaming, Sending& sending,
                        const processFigures::PeakGrowth& memory)
{
    // Read before the wait, so growth shows whether this run's reply was counted as lost: 3 before
    // and 4 after means a change, which expects the outcome-unknown toast.
    const long lostBefore = ScreenRequest::lostReplyCount();
    EXPECT_TRUE(world.awaitNetwork(kStreamingSeconds)) << "the streamed reply did not end";
    expectMemoryWithin(memory, net::HttpTransport::kMaximumReplyBytes);
    sending = streaming.sending();
    // Only a request a person sent must show a failure toast.
    if (sending.count > 0 && sending.byPerson) {
        const bool change = ScreenRequest::lostReplyCount() > lostBefore;
        EXPECT_NE(world.driver().viewWithText(change ? kOutcomeUnknownToast : kNoAnswerToast), nullptr)
            << "the failure was not shown";
    }
}

// Released only after the time-out, so the late reply reaches a screen that has already given up;
// settle() lets its handlers run.
void releaseLateReplies(World& world)
{
    world.host().transport().releaseAllHeld();
    world.host().fetcher().releaseAllHeld();
    world.settle();
}

// Only a Reply with status 200 to 299 whose body parses as JSON and passes mayStoreUser may change
// the user; a 200 with a body that is not JSON must still leave it as it was.
bool mayChangeUser(const Action& action, const Entry& entry)
{
    if (!action.mayStoreUser || entry.delivery != Delivery::Reply || entry.status < 200 || entry.status > 299)
        return false;
    std::optional<fnd::Value> reply = fnd::parseJSON(entry.body);
    return reply && action.mayStoreUser(*reply);
}

} // namespace

// setenv with overwrite 0 keeps a TMPDIR already set. Drawing mixed scripts and an emoji in both
// fonts loads their glyphs before any measured frame.
void warmUp()
{
    std::error_code error;
    if (std::filesystem::is_directory(kMemoryFolder, error) && access(kMemoryFolder, W_OK) == 0)
        setenv("TMPDIR", kMemoryFolder, 0);
    gfx::Canvas canvas({200, 100}, 2);
    for (gfx::Font font : {gfx::Font::system(13), gfx::Font::boldSystem(17)})
        canvas.drawText("提示 Xy 投资 😀", {0, 0, 200, 100}, {font}, gfx::Color::black());
}

namespace {

// One run in a fresh world; its frames are timed, not judged.
FrameMeter::Frame attempt(const Screen& screen, const Action& action, const Entry& entry)
{
    // setTestedAction only for API actions, so world.answer() leaves the tested requests to the
    // corpus entry.
    World world;
    if (action.fetchedFrom.empty())
        world.setTestedAction(requestsOf(action.path, action.sentWith));
    auto sending = std::make_shared<Sending>();
    std::shared_ptr<const StreamingTransport> streaming;
    if (entry.delivery == Delivery::Streamed)
        streaming = world.streamTestedAction(entry);
    else
        script(world, action, entry, sending);
    const long unsettledBefore = ScreenRequest::unsettledCount();

    // Made just before reach(), so the peak growth covers reaching the screen and reading the
    // reply.
    const processFigures::PeakGrowth memory;
    screen.reach(world, action.name());
    if (streaming)
        awaitStreamedReply(world, *streaming, *sending, memory);
    world.settle();
    countFetches(world, action, *sending);
    world.draw("after the reply");
    checkAndCloseAlerts(world);

    // One second past the time-out, so every time-out timer has come due; each instant's timers
    // form frames.
    world.advance(NetworkRequest::requestTimeout() + 1);
    if (entry.delivery == Delivery::LateReply)
        releaseLateReplies(world);
    world.draw("after the time-out");
    checkAndCloseAlerts(world);
    checkNothingStillRuns(world, unsettledBefore);

    EXPECT_GE(sending->count, 1) << "reaching the screen never sent " << action.name();
    if (entry.delivery == Delivery::LostAfterSending) {
        EXPECT_EQ(sending->count, 1) << "sent again after the server got it";
    }
    const std::vector<std::string>& fetched = world.host().fetcher().requests();
    EXPECT_LE(std::count(fetched.begin(), fetched.end(), kGigabyteAddress), 1) << "a gigabyte fetched again";
    if (sending->count > 0 && !mayChangeUser(action, entry)) {
        // A value set by keepStoredUserAsNow() replaces the user recorded at the first send.
        const std::optional<std::string>& kept = world.userToKeep() ? world.userToKeep() : sending->userWhenSent;
        EXPECT_TRUE(storedUser() == kept) << "the stored user changed";
    }
    return world.frames().slowest();
}

int failuresSoFar()
{
    // Counts the test part results recorded for the running test; judgeFrames stops repeating runs
    // once this grows.
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

} // namespace

FrameMeter::Frame judgeFrames(const std::function<FrameMeter::Frame()>& attemptRun,
                              const std::function<FrameMeter::Frame()>& ordinaryRun)
{
    constexpr int kRuns = 3;
    const int failuresBefore = failuresSoFar();
    FrameMeter::Frame slowest = attemptRun();
    // Without frame judging, or with the slowest frame at or under the floor, the ordinary run is
    // never played.
    if (!kJudgesFrames || slowest.milliseconds <= kFrameFloorMs)
        return slowest;
    FrameMeter::Frame ordinary;
    double bound = kFrameFloorMs;
    // The first pair reuses the attempt already played; later pairs run only while no new failure
    // was recorded. Example: ordinary slowest 4 ms gives bound max(50, 80) = 80; an attempt at 120
    // ms in all three pairs fails, while one at 60 ms breaks out.
    for (int run = 0; run < kRuns && (run == 0 || failuresSoFar() == failuresBefore); ++run) {
        if (run > 0)
            slowest = attemptRun();
        ordinary = ordinaryRun();
        bound = std::max(kFrameFloorMs, kFrameRatio * ordinary.milliseconds);
        if (slowest.milliseconds <= bound)
            break;
    }
    EXPECT_LE(slowest.milliseconds, bound)
        << "the frame " << slowest.when << " took " << slowest.milliseconds << " ms; with an ordinary reply the"
        << " slowest frame (" << ordinary.when << ") took " << ordinary.milliseconds << " ms";
    return slowest;
}

double expectMemoryWithin(const processFigures::PeakGrowth& memory, uint64_t replyCap)
{
    // The body, held once, and room for the allocator's own growth and for
    // what the frames drawn meanwhile take, whatever the cap.
    constexpr double kFramesMegabytes = 16;
    const double grown = memory.megabytes();
    // Example: a cap of 8 MiB allows 4 × 8 + 16 = 48 MB of growth.
    const double most = 4.0 * static_cast<double>(replyCap) / (1 << 20) + kFramesMegabytes;
    if (kJudgesMemory) {
        EXPECT_LE(grown, most) << "the reply took that much memory";
    }
    return grown;
}

void run(const Screen& screen, const Action& action, const Entry& entry)
{
    // The reply cap streamed replies meet is the API transport's; a fetched
    // action's service is reached another way.
    if (entry.delivery == Delivery::Streamed && !action.fetchedFrom.empty())
        return;
    // When the action lists no valid reply, a minimal JSON body stands in.
    const Entry ordinary{"an ordinary reply", Delivery::Reply, 200,
                         action.successReplies.empty() ? std::string(R"({"retCode":1})") : action.successReplies.front()};
    judgeFrames([&] { return attempt(screen, action, entry); }, [&] { return attempt(screen, action, ordinary); });
}

// Nothing in it is hostile, so there is nothing to judge its frames against:
// reaching and drawing a screen is bench/'s to time.
void run(const Screen& screen)
{
    // Nothing is scripted; the stored user after reaching is the baseline checked after the
    // time-out.
    World world;
    const long unsettledBefore = ScreenRequest::unsettledCount();
    screen.reach(world, "");
    world.settle();
    const std::string reachedWith = storedUser();
    world.draw("of the screen");
    checkAndCloseAlerts(world);
    world.advance(NetworkRequest::requestTimeout() + 1);
    world.draw("after the time-out");
    checkNothingStillRuns(world, unsettledBefore);
    EXPECT_TRUE(storedUser() == reachedWith) << "the stored user changed";
}

} // namespace hostile
