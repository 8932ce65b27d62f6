#include "Host/WindowHost.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "Host/DesktopWindow.h"
#include "Host/Driver.h"
#include "Host/EscapeKey.h"
#include "Host/FramePump.h"
#include "Host/KeyboardInput.h"
#include "Host/PointerInput.h"
#include "Host/VisibleViews.h"
#include "UI/Application.h"
#include "UI/Pasteboard.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace host {

namespace {

// Where the display gives no descriptor to wait on, how often the run loop
// looks at the desktop's input: a 60 Hz frame.
constexpr double kInputPollSeconds = 1.0 / 60;
// What one wheel notch scrolls, in points.
constexpr double kWheelStep = 40;

std::string screenshotName()
{
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("screenshot-") + stamp + ".png";
}

} // namespace

struct WindowHost::State {
    ~State()
    {
        fnd::RunLoop::main().removeTurnObserver(inputObserver);
        fnd::RunLoop::main().unwatch(displayWatch);
        frames.reset();
        if (heartbeat)
            heartbeat->invalidate();
    }

    std::unique_ptr<DesktopWindow> desktop;
    gfx::Size points;
    double scale = 2;
    std::string screenshotFolder;
    PointerInput pointer;
    bool quit = false;
    int status = 0;
    // Input and frames come from the run loop's turns, nested ones too, so a
    // wait on the loop (a synchronous log-in) neither freezes the picture nor
    // loses the window. Between turns the loop sleeps until the display's
    // connection has input, or the next timer; without a connection to watch,
    // the heartbeat turns the loop at frame rate instead.
    fnd::RunLoop::ObserverId inputObserver = 0;
    fnd::RunLoop::WatchId displayWatch = 0;
    std::unique_ptr<FramePump> frames;
    std::shared_ptr<fnd::Timer> heartbeat;
    // An event whose handler waits on the loop gets no other event handled
    // meanwhile; they wait in the desktop's queue, as touches wait on the phone.
    bool readingInput = false;
    // Lets a queued read of the input see that the host has gone.
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);

    // A frame pixel in window points.
    gfx::Point toPoints(const DesktopEvent& event) const { return {event.x / scale, event.y / scale}; }

    void readInput();
    void handle(const DesktopEvent& event);
    void handleKey(DesktopEvent::Key key);
    void present(const gfx::Canvas& frame, const gfx::Rect& changed);
    void writeScreenshot();
};

std::unique_ptr<WindowHost> WindowHost::open(const std::string& screenshotFolder)
{
    auto state = std::make_unique<State>();
    state->points = ui::Screen::main().bounds().size;
    state->scale = ui::Screen::main().scale();
    state->screenshotFolder = screenshotFolder.empty() ? "." : screenshotFolder;
    const int frameWidth = static_cast<int>(std::lround(state->points.width * state->scale));
    const int frameHeight = static_cast<int>(std::lround(state->points.height * state->scale));
    state->desktop = openDesktopWindow(frameWidth, frameHeight, "岚鲸");
    if (!state->desktop)
        return nullptr;
    // Copying in the application reaches the desktop's other programs.
    DesktopWindow* desktop = state->desktop.get();
    ui::Pasteboard::setSystemClipboard({[desktop] { return desktop->clipboardText(); },
                                        [desktop](const std::string& text) { desktop->setClipboardText(text); }});
    return std::unique_ptr<WindowHost>(new WindowHost(std::move(state)));
}

WindowHost::WindowHost(std::unique_ptr<State> state) : m_state(std::move(state))
{
    State* raw = m_state.get();
    ui::Application::shared().setExitHandler([raw](int status) {
        raw->status = status;
        raw->quit = true;
    });
    // Input first, so a turn's frame shows what its input changed.
    raw->inputObserver = fnd::RunLoop::main().addTurnObserver([raw] { raw->readInput(); });
    raw->frames = std::make_unique<FramePump>([raw](const gfx::Canvas& frame, const gfx::Rect& changed) {
        raw->present(frame, changed);
    });
    // Waking moves the input into the desktop's queue, which the next turn reads.
    if (const int connection = raw->desktop->connection(); connection >= 0)
        raw->displayWatch = fnd::RunLoop::main().watch(connection, fnd::RunLoop::Readable, [raw](int, unsigned) {
            raw->desktop->readConnection();
        });
    else
        raw->heartbeat = fnd::Timer::schedule(kInputPollSeconds, true, [](fnd::Timer&) {}, fnd::RunLoop::Mode::Common);
}

WindowHost::~WindowHost()
{
    ui::Pasteboard::setSystemClipboard({});
    ui::Application::shared().setExitHandler({});
}

int WindowHost::run(const std::function<void()>& firstFrameShown)
{
    showFrame();
    if (firstFrameShown)
        firstFrameShown();
    // Each turn reads input and draws (the turn observers) before it waits.
    while (!m_state->quit)
        fnd::RunLoop::main().runOnce(std::numeric_limits<double>::infinity());
    return m_state->status;
}

void WindowHost::State::readInput()
{
    if (readingInput)
        return;
    readingInput = true;
    while (!quit) {
        std::optional<DesktopEvent> event = desktop->nextEvent();
        if (!event)
            break;
        handle(*event);
    }
    readingInput = false;
}

void WindowHost::State::handle(const DesktopEvent& event)
{
    switch (event.kind) {
    case DesktopEvent::Kind::Quit:
        ui::Application::shared().terminate();
        quit = true;
        break;
    case DesktopEvent::Kind::Press:
        pointer.press(toPoints(event), event.seconds);
        break;
    case DesktopEvent::Kind::Move:
        pointer.move(toPoints(event), event.seconds);
        break;
    case DesktopEvent::Kind::Release:
        pointer.release(toPoints(event), event.seconds);
        break;
    case DesktopEvent::Kind::Wheel:
        // Wheel up shows what is above: the content moves down, as under a finger moving down.
        pointer.wheel(toPoints(event), {-event.wheelX * kWheelStep, event.wheelY * kWheelStep});
        break;
    case DesktopEvent::Kind::Text:
        typeIntoFocusedInput(event.text);
        break;
    case DesktopEvent::Kind::Key:
        handleKey(event.key);
        break;
    case DesktopEvent::Kind::Uncovered:
        if (ui::Window* key = ui::Window::keyWindow())
            key->setNeedsRender();
        break;
    }
    fnd::RunLoop::main().drain();
}

void WindowHost::State::handleKey(DesktopEvent::Key key)
{
    switch (key) {
    case DesktopEvent::Key::Backspace:
        deleteInFocusedInput();
        break;
    case DesktopEvent::Key::Return:
        returnInFocusedInput();
        break;
    case DesktopEvent::Key::Paste:
        pasteIntoFocusedInput();
        break;
    case DesktopEvent::Key::Escape: {
        // Said in the log, so a person at the window learns why Esc did nothing.
        Driver driver;
        if (Outcome escaped = pressEscape(driver); !escaped)
            fnd::log("window: " + escaped.message());
        break;
    }
    case DesktopEvent::Key::F1:
        if (ui::Window* window = ui::Window::keyWindow())
            std::cout << "views on screen (name, class, text, place):\n" << viewListing(*window) << std::flush;
        break;
    case DesktopEvent::Key::F12:
        writeScreenshot();
        break;
    case DesktopEvent::Key::Other:
        break;
    }
}

void WindowHost::State::writeScreenshot()
{
    // Made when missing, as a tour's output folder is.
    std::error_code error;
    std::filesystem::create_directories(screenshotFolder, error);
    const std::string path = (std::filesystem::path(screenshotFolder) / screenshotName()).string();
    if (const gfx::Canvas* frame = frames->frame(); frame && frame->writePNG(path))
        fnd::logf("window: screenshot written to %s", path.c_str());
}

void WindowHost::showLaunchPicture(const std::string& name)
{
    gfx::ImagePtr picture = !name.empty() && gfx::hasImageNamed(name) ? gfx::imageNamed(name) : nullptr;
    if (!name.empty() && !picture)
        fnd::logf("window: no launch picture named %s", name.c_str());
    m_state->frames->showPicture(picture.get(), m_state->points);
}

void WindowHost::showFrame()
{
    if (ui::Window* key = ui::Window::keyWindow()) {
        key->setNeedsRender();
        m_state->frames->drawIfNeeded();
    }
}

void WindowHost::State::present(const gfx::Canvas& frame, const gfx::Rect& changed)
{
    const gfx::Canvas::Pixels pixels = frame.pixels();
    // The changed rectangle lies on whole device pixels (ui::renderChanges).
    const int left = static_cast<int>(std::lround(changed.minX() * scale));
    const int top = static_cast<int>(std::lround(changed.minY() * scale));
    const int right = static_cast<int>(std::lround(changed.maxX() * scale));
    const int bottom = static_cast<int>(std::lround(changed.maxY() * scale));
    desktop->present({pixels.data, pixels.width, pixels.height, pixels.stride},
                     {left, top, right - left, bottom - top});
    // Showing may have read input off the display's connection, where no
    // wake-up tells of it: then it is read at the end of this turn.
    if (desktop->readConnection())
        fnd::RunLoop::main().async([this, alive = std::weak_ptr<const int>(lifetime)] {
            if (alive.lock())
                readInput();
        });
}

Outcome WindowHost::writeScreenshot(const std::string& path) const
{
    const gfx::Canvas* frame = m_state->frames->frame();
    if (!frame)
        return Outcome::failure("screenshot: the window has shown no frame yet");
    if (!frame->writePNG(path))
        return Outcome::failure("screenshot: could not write " + path);
    return Outcome::success();
}

std::string WindowHost::screenshotPNG() const
{
    const gfx::Canvas* frame = m_state->frames->frame();
    return frame ? frame->encodePNG() : std::string();
}

} // namespace host
