#include "Host/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Graphics/Canvas.h"
#include "Host/FramePump.h"
#include "Host/KeyboardInput.h"
#include "Host/PointerInput.h"
#include "Host/VisibleViews.h"
#include "UI/Application.h"
#include "UI/Pasteboard.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace host {

namespace {

// The longest the run loop waits between looks at the desktop's input: a
// 60 Hz frame, so input feels immediate without the loop spinning.
constexpr double kInputPollSeconds = 1.0 / 60;
// What one wheel notch scrolls, in points.
constexpr double kWheelStep = 40;
// Room left on the display for the window's title bar.
constexpr int kDecorationAllowance = 60;

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// The size of the window in desktop pixels: the frame's, scaled down to fit the display.
SDL_Point windowSize(int frameWidth, int frameHeight)
{
    double fit = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kDecorationAllowance) {
        fit = std::min({1.0, static_cast<double>(usable.w) / frameWidth,
                        static_cast<double>(usable.h - kDecorationAllowance) / frameHeight});
    }
    return {std::max(1, static_cast<int>(std::lround(frameWidth * fit))),
            std::max(1, static_cast<int>(std::lround(frameHeight * fit)))};
}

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
        frames.reset();
        if (heartbeat)
            heartbeat->invalidate();
        texture.reset();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<SDL_Window, SdlDeleter> window;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer;
    std::unique_ptr<SDL_Texture, SdlDeleter> texture;
    gfx::Size points;
    double scale = 2;
    std::unique_ptr<gfx::Canvas> frame;
    std::string screenshotFolder;
    PointerInput pointer;
    bool quit = false;
    int status = 0;
    // Input and frames come from the run loop's turns, nested ones too, so a
    // wait on the loop (a synchronous log-in) neither freezes the picture nor
    // loses the window; the heartbeat keeps such a wait turning at frame rate.
    fnd::RunLoop::ObserverId inputObserver = 0;
    std::unique_ptr<FramePump> frames;
    std::shared_ptr<fnd::Timer> heartbeat;
    // An event whose handler waits on the loop gets no other event handled
    // meanwhile; they wait in SDL's queue, as touches wait on the phone.
    bool readingInput = false;

    // A desktop pixel of the window in window points.
    gfx::Point toPoints(int x, int y) const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window.get(), &width, &height);
        return {width > 0 ? x * points.width / width : 0, height > 0 ? y * points.height / height : 0};
    }

    void readInput();
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void present(std::unique_ptr<gfx::Canvas> frame);
};

std::unique_ptr<WindowHost> WindowHost::open(const std::string& screenshotFolder)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fnd::logf("window: SDL cannot start its video (%s)", SDL_GetError());
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->points = ui::Screen::main().bounds().size;
    state->scale = ui::Screen::main().scale();
    state->screenshotFolder = screenshotFolder.empty() ? "." : screenshotFolder;
    const int frameWidth = static_cast<int>(std::lround(state->points.width * state->scale));
    const int frameHeight = static_cast<int>(std::lround(state->points.height * state->scale));
    const SDL_Point size = windowSize(frameWidth, frameHeight);

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    state->window.reset(SDL_CreateWindow("岚鲸", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, 0));
    if (state->window)
        state->renderer.reset(SDL_CreateRenderer(state->window.get(), -1, 0));
    if (state->renderer)
        state->texture.reset(SDL_CreateTexture(state->renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight));
    if (!state->texture) {
        fnd::logf("window: SDL cannot open a %dx%d window (%s)", size.x, size.y, SDL_GetError());
        return nullptr;
    }
    SDL_StartTextInput();
    // Copying in the application reaches the desktop's other programs.
    ui::Pasteboard::setSystemClipboard({[]() -> std::optional<std::string> {
                                            if (!SDL_HasClipboardText())
                                                return std::nullopt;
                                            char* text = SDL_GetClipboardText();
                                            std::string copied = text ? text : "";
                                            SDL_free(text);
                                            return copied;
                                        },
                                        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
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
    raw->frames = std::make_unique<FramePump>([raw](std::unique_ptr<gfx::Canvas> frame) {
        raw->present(std::move(frame));
    });
    raw->heartbeat = fnd::Timer::schedule(kInputPollSeconds, true, [](fnd::Timer&) {}, fnd::RunLoop::Mode::Common);
}

WindowHost::~WindowHost()
{
    ui::Pasteboard::setSystemClipboard({});
    ui::Application::shared().setExitHandler({});
}

int WindowHost::run()
{
    showFrame();
    // Each turn reads input and draws (the turn observers) before it waits.
    while (!m_state->quit)
        fnd::RunLoop::main().runOnce(kInputPollSeconds);
    return m_state->status;
}

void WindowHost::State::readInput()
{
    if (readingInput)
        return;
    readingInput = true;
    bool handled = false;
    SDL_Event event;
    while (!quit && SDL_PollEvent(&event)) {
        handle(event);
        handled = true;
    }
    readingInput = false;
    // Input may change what shows without a view asking (the keyboard, say).
    if (ui::Window* key = ui::Window::keyWindow(); handled && key)
        key->setNeedsRender();
}

void WindowHost::State::handle(const SDL_Event& event)
{
    const double seconds = SDL_GetTicks64() / 1000.0;
    switch (event.type) {
    case SDL_QUIT:
        ui::Application::shared().terminate();
        quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            pointer.press(toPoints(event.button.x, event.button.y), seconds);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK)
            pointer.move(toPoints(event.motion.x, event.motion.y), seconds);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            pointer.release(toPoints(event.button.x, event.button.y), seconds);
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        // Wheel up shows what is above: the content moves down, as under a finger moving down.
        pointer.wheel(toPoints(x, y), {-event.wheel.preciseX * kWheelStep, event.wheel.preciseY * kWheelStep});
        break;
    }
    case SDL_TEXTINPUT:
        typeIntoFocusedInput(event.text.text);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    default:
        break;
    }
    fnd::RunLoop::main().drain();
}

void WindowHost::State::handleKey(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE:
        deleteInFocusedInput();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        returnInFocusedInput();
        break;
    case SDLK_ESCAPE:
        backSwipeOnTop();
        break;
    case SDLK_F1:
        if (ui::Window* key = ui::Window::keyWindow())
            std::cout << "views on screen (name, class, text, place):\n" << viewListing(*key) << std::flush;
        break;
    case SDLK_F12: {
        // Made when missing, as a tour's output folder is.
        std::error_code error;
        std::filesystem::create_directories(screenshotFolder, error);
        const std::string path = (std::filesystem::path(screenshotFolder) / screenshotName()).string();
        if (frame && frame->writePNG(path))
            fnd::logf("window: screenshot written to %s", path.c_str());
        break;
    }
    default:
        break;
    }
}

void WindowHost::showFrame()
{
    State& state = *m_state;
    auto frame = std::make_unique<gfx::Canvas>(state.points, state.scale);
    if (ui::Window* key = ui::Window::keyWindow()) {
        std::shared_ptr<ui::View> keep = key->shared_from_this();
        ui::renderWindow(*key, *frame);
    } else {
        frame->fillRect({{0, 0}, state.points}, gfx::Color::black());
    }
    state.present(std::move(frame));
}

void WindowHost::State::present(std::unique_ptr<gfx::Canvas> shown)
{
    frame = std::move(shown);
    gfx::ImagePtr image = frame->snapshot();
    if (!image || image->pixels().empty())
        return;
    // The frame is opaque, so cairo's premultiplied ARGB is plain ARGB8888 here.
    SDL_UpdateTexture(texture.get(), nullptr, image->pixels().data(), image->pixelWidth() * 4);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
}

Outcome WindowHost::writeScreenshot(const std::string& path) const
{
    if (!m_state->frame)
        return Outcome::failure("screenshot: the window has shown no frame yet");
    if (!m_state->frame->writePNG(path))
        return Outcome::failure("screenshot: could not write " + path);
    return Outcome::success();
}

std::string WindowHost::screenshotPNG() const
{
    return m_state->frame ? m_state->frame->encodePNG() : std::string();
}

} // namespace host
