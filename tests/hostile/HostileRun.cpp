#include "hostile/HostileRun.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/ScreenRequest.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Canvas.h"
#include "UI/ActivityIndicatorView.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/RefreshView.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "hostile/HostileWorld.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"
#include "support/ViewQueries.h"

namespace hostile {

namespace {

// More alerts in a row than any reply should bring: the run stops closing them.
constexpr int kMostAlerts = 8;

double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One frame of the key window as the renderer draws it, timed in CPU time
// (the machine's load does not count).
void drawFrame(World& world, const char* when)
{
    ui::Window* window = world.driver().window();
    if (!window)
        return;
    gfx::Canvas canvas(ui::Screen::main().bounds().size, ui::Screen::main().scale());
    double start = threadMilliseconds();
    ui::renderWindow(*window, canvas);
    double spent = threadMilliseconds() - start;
    EXPECT_LE(spent, kFrameBudgetMs) << "the frame " << when << " took " << spent << " ms";
}


// Every button of the alert lies wholly on the screen and a finger on its
// middle reaches it; the last one closes it.
void checkAndCloseAlerts(World& world)
{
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
        gfx::Rect screen = window->bounds();
        for (ui::Button* button : buttons) {
            gfx::Rect placed = button->convertToWindow(button->bounds());
            EXPECT_TRUE(placed.minX() >= screen.minX() && placed.minY() >= screen.minY() &&
                        placed.maxX() <= screen.maxX() && placed.maxY() <= screen.maxY())
                << "the alert button \"" << button->currentTitle() << "\" is off the screen";
            EXPECT_EQ(window->hitTest(placed.center()), button)
                << "the alert button \"" << button->currentTitle() << "\" cannot be tapped";
        }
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
    EXPECT_EQ(ScreenRequest::unsettledCount(), unsettledBefore)
        << "a request has not settled after the time-out (its gate is still closed)";
    ui::Window* window = world.driver().window();
    if (!window)
        return;
    ui::View* running = window->findView([](const ui::View& view) {
        if (const auto* indicator = dynamic_cast<const ui::ActivityIndicatorView*>(&view))
            return indicator->isAnimating();
        if (const auto* refresh = dynamic_cast<const ui::RefreshView*>(&view))
            return refresh->isRefreshing();
        return false;
    });
    EXPECT_EQ(running, nullptr) << "an indicator still runs after the time-out";
}

std::string storedUser()
{
    return fnd::UserDefaults::standard().objectForKey("USER").dump(-1, ' ', false,
                                                                  fnd::Value::error_handler_t::replace);
}

// What the scripted server saw of the action under test.
struct Sending {
    int count = 0;
    std::optional<std::string> userWhenSent;
};

ScriptedTransport::Handler answer(const Entry& entry, std::shared_ptr<Sending> sending)
{
    return [entry, sending](const ScriptedTransport::Request&) {
        if (sending->count++ == 0)
            sending->userWhenSent = storedUser();
        if (entry.delivery == Delivery::TransportFailure)
            return net::HttpResult::failure("connection closed by the server");
        return net::HttpResult::fromStatus(entry.status, entry.body);
    };
}

bool mayChangeUser(const Action& action, const Entry& entry)
{
    if (!action.mayStoreUser || entry.delivery != Delivery::Reply || entry.status < 200 || entry.status > 299)
        return false;
    std::optional<fnd::Value> reply = fnd::parseJSON(entry.body);
    return reply && action.mayStoreUser(*reply);
}

} // namespace

void warmUp()
{
    gfx::Canvas canvas({200, 100}, 2);
    for (gfx::Font font : {gfx::Font::system(13), gfx::Font::boldSystem(17)})
        canvas.drawText("提示 Xy 投资 😀", {0, 0, 200, 100}, {font}, gfx::Color::black());
}

void run(const Screen& screen, const Action& action, const Entry& entry)
{
    World world;
    world.setTestedAction(action.path);
    auto sending = std::make_shared<Sending>();
    bool held = entry.delivery == Delivery::NoAnswer || entry.delivery == Delivery::LateReply;
    if (held)
        world.host().transport().onHeld(actionIs(action.path), answer(entry, sending));
    else
        world.host().transport().on(actionIs(action.path), answer(entry, sending));
    const long unsettledBefore = ScreenRequest::unsettledCount();

    screen.reach(world, action.path);
    world.settle();
    drawFrame(world, "after the reply");
    checkAndCloseAlerts(world);

    world.driver().advance(NetworkRequest::requestTimeout() + 1);
    if (entry.delivery == Delivery::LateReply) {
        world.host().transport().releaseAllHeld();
        world.settle();
    }
    drawFrame(world, "after the time-out");
    checkAndCloseAlerts(world);
    checkNothingStillRuns(world, unsettledBefore);

    ASSERT_GE(sending->count, 1) << "reaching the screen never sent " << action.path;
    if (!mayChangeUser(action, entry)) {
        EXPECT_TRUE(storedUser() == sending->userWhenSent) << "the stored user changed";
    }
}

void run(const Screen& screen)
{
    World world;
    const long unsettledBefore = ScreenRequest::unsettledCount();
    screen.reach(world, "");
    world.settle();
    const std::string reachedWith = storedUser();
    drawFrame(world, "of the screen");
    checkAndCloseAlerts(world);
    world.driver().advance(NetworkRequest::requestTimeout() + 1);
    drawFrame(world, "after the time-out");
    checkNothingStillRuns(world, unsettledBefore);
    EXPECT_TRUE(storedUser() == reachedWith) << "the stored user changed";
}

} // namespace hostile
