// The desktop window on SDL2, built as the module liblanjing-desktop.so (see
// Host/DesktopWindow.h): the only code that includes SDL, loaded only by a
// process that opens a window.
//
// Frames are shown on the window's own surface, so that a frame's changed part
// is all that is scaled and sent to the display. A frame larger than the
// display is shown at a simple fraction n/d of its size, d frame pixels to n
// window pixels, and cut into tiles of whole d-pixel blocks, each scaled on its
// own: a change rescales only the tiles it touches, and every tile always
// lands on the same window pixels, so parts shown at different times fit.
#include "Host/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Room left on the display for the window's title bar.
constexpr int kDecorationAllowance = 60;
// The largest d of the fraction n/d the frame is shown at.
constexpr int kLargestDenominator = 8;
// A tile's side in blocks of d frame pixels.
constexpr int kTileBlocks = 8;

// The frame is shown at `shown`/`of` of its size.
struct Fraction {
    int shown = 1;
    int of = 1;
};

// How much of the frame's size fits the display (1 when all of it does).
double displayFit(int frameWidth, int frameHeight)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= kDecorationAllowance)
        return 1;
    return std::min({1.0, static_cast<double>(usable.w) / frameWidth,
                     static_cast<double>(usable.h - kDecorationAllowance) / frameHeight});
}

// The largest n/d no larger than `fit` with d up to kLargestDenominator.
Fraction fractionFor(double fit)
{
    Fraction best {1, kLargestDenominator};
    for (int of = 1; of <= kLargestDenominator; ++of) {
        const int shown = std::min(of, static_cast<int>(std::floor(fit * of)));
        if (shown >= 1 && shown * best.of > best.shown * of)
            best = {shown, of};
    }
    return best;
}

DesktopEvent::Key keyFor(SDL_Keycode code, Uint16 modifiers)
{
    if (code == SDLK_v && (modifiers & KMOD_CTRL))
        return DesktopEvent::Key::Paste;
    switch (code) {
    case SDLK_BACKSPACE:
        return DesktopEvent::Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return DesktopEvent::Key::Return;
    case SDLK_ESCAPE:
        return DesktopEvent::Key::Escape;
    case SDLK_F1:
        return DesktopEvent::Key::F1;
    case SDLK_F12:
        return DesktopEvent::Key::F12;
    default:
        return DesktopEvent::Key::Other;
    }
}

class SdlDesktopWindow final : public DesktopWindow {
public:
    SdlDesktopWindow(SDL_Window* window, int frameWidth, int frameHeight, Fraction fraction)
        : m_window(window)
        , m_frameWidth(frameWidth)
        , m_frameHeight(frameHeight)
        , m_fraction(fraction)
    {
    }

    ~SdlDesktopWindow() override
    {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::optional<DesktopEvent> nextEvent() override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (std::optional<DesktopEvent> translated = translate(event))
                return translated;
        }
        return std::nullopt;
    }

    int connection() const override
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
            return -1;
        return ConnectionNumber(info.info.x11.display);
    }

    bool readConnection() override
    {
        SDL_PumpEvents();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void present(const FramePixels& frame, const PixelBox& changed) override
    {
        SDL_Surface* shown = SDL_GetWindowSurface(m_window);
        if (!shown || !frame.data || frame.width != m_frameWidth || frame.height != m_frameHeight)
            return;
        const SDL_PixelFormat& format = *shown->format;
        // Cairo's ARGB32 and the usual 32-bit display formats share one layout:
        // the frame is then read in place, as the display's format.
        const bool sameLayout = format.BytesPerPixel == 4 && format.Rmask == 0x00ff0000 && format.Gmask == 0x0000ff00
                                && format.Bmask == 0x000000ff;
        // Read only: SDL's surfaces take a mutable pointer.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(frame.data), frame.width, frame.height, 32, frame.stride,
            sameLayout ? format.format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
        if (!source)
            return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const int tile = m_fraction.of * kTileBlocks;
        const int firstColumn = std::max(0, changed.x / tile);
        const int firstRow = std::max(0, changed.y / tile);
        const int lastColumn = std::min(m_frameWidth - 1, changed.x + changed.width - 1) / tile;
        const int lastRow = std::min(m_frameHeight - 1, changed.y + changed.height - 1) / tile;
        SDL_Rect updated {0, 0, 0, 0};
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                SDL_Rect from = tileInFrame(column, row);
                SDL_Rect to = tileInWindow(column, row, shown);
                if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0)
                    continue;
                if (m_fraction.shown == m_fraction.of)
                    SDL_BlitSurface(source, &from, shown, &to);
                else if (sameLayout)
                    SDL_SoftStretchLinear(source, &from, shown, &to);
                else
                    SDL_BlitScaled(source, &from, shown, &to);
                SDL_UnionRect(&updated, &to, &updated);
            }
        }
        SDL_FreeSurface(source);
        if (updated.w > 0 && updated.h > 0)
            SDL_UpdateWindowSurfaceRects(m_window, &updated, 1);
    }

    std::optional<std::string> clipboardText() override
    {
        if (!SDL_HasClipboardText())
            return std::nullopt;
        char* text = SDL_GetClipboardText();
        std::string copied = text ? text : "";
        SDL_free(text);
        return copied;
    }

    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

private:
    std::optional<DesktopEvent> translate(const SDL_Event& event) const
    {
        DesktopEvent translated;
        translated.seconds = SDL_GetTicks64() / 1000.0;
        switch (event.type) {
        case SDL_QUIT:
            translated.kind = DesktopEvent::Kind::Quit;
            return translated;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            translated.kind =
                event.type == SDL_MOUSEBUTTONDOWN ? DesktopEvent::Kind::Press : DesktopEvent::Kind::Release;
            placeAt(translated, event.button.x, event.button.y);
            return translated;
        case SDL_MOUSEMOTION:
            if (!(event.motion.state & SDL_BUTTON_LMASK))
                return std::nullopt;
            translated.kind = DesktopEvent::Kind::Move;
            placeAt(translated, event.motion.x, event.motion.y);
            return translated;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            translated.kind = DesktopEvent::Kind::Wheel;
            placeAt(translated, x, y);
            translated.wheelX = event.wheel.preciseX;
            translated.wheelY = event.wheel.preciseY;
            return translated;
        }
        case SDL_TEXTINPUT:
            translated.kind = DesktopEvent::Kind::Text;
            translated.text = event.text.text;
            return translated;
        case SDL_KEYDOWN:
            translated.kind = DesktopEvent::Kind::Key;
            translated.key = keyFor(event.key.keysym.sym, event.key.keysym.mod);
            return translated;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_EXPOSED && event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
                return std::nullopt;
            translated.kind = DesktopEvent::Kind::Uncovered;
            return translated;
        default:
            return std::nullopt;
        }
    }

    // A window pixel in frame pixels.
    void placeAt(DesktopEvent& event, int x, int y) const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        event.x = width > 0 ? static_cast<double>(x) * m_frameWidth / width : 0;
        event.y = height > 0 ? static_cast<double>(y) * m_frameHeight / height : 0;
    }

    SDL_Rect tileInFrame(int column, int row) const
    {
        const int tile = m_fraction.of * kTileBlocks;
        const int x = column * tile;
        const int y = row * tile;
        return {x, y, std::min(tile, m_frameWidth - x), std::min(tile, m_frameHeight - y)};
    }

    // The last tiles end where the window does.
    SDL_Rect tileInWindow(int column, int row, const SDL_Surface* shown) const
    {
        const int tile = m_fraction.shown * kTileBlocks;
        const int x = column * tile;
        const int y = row * tile;
        const int lastColumn = (m_frameWidth - 1) / (m_fraction.of * kTileBlocks);
        const int lastRow = (m_frameHeight - 1) / (m_fraction.of * kTileBlocks);
        return {x, y, column == lastColumn ? shown->w - x : std::min(tile, shown->w - x),
                row == lastRow ? shown->h - y : std::min(tile, shown->h - y)};
    }

    SDL_Window* m_window;
    int m_frameWidth;
    int m_frameHeight;
    Fraction m_fraction;
};

} // namespace

} // namespace host

// The module's one export (host::kDesktopEntryPoint, of type host::OpenDesktopWindow).
extern "C" __attribute__((visibility("default"))) host::DesktopWindow*
lanjingOpenDesktopWindow(int frameWidth, int frameHeight, const char* title, std::string* error)
{
    if (frameWidth <= 0 || frameHeight <= 0) {
        *error = "a window needs a frame of some size";
        return nullptr;
    }
    // The display's own window surface (shared memory on X11), never one a
    // graphics driver imitates: that would redraw the whole window from a
    // texture for every change, however small.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL cannot start its video (") + SDL_GetError() + ")";
        return nullptr;
    }
    const host::Fraction fraction = host::fractionFor(host::displayFit(frameWidth, frameHeight));
    const int width = (frameWidth * fraction.shown + fraction.of - 1) / fraction.of;
    const int height = (frameHeight * fraction.shown + fraction.of - 1) / fraction.of;
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!window || !SDL_GetWindowSurface(window)) {
        *error = std::string("SDL cannot open a ") + std::to_string(width) + "x" + std::to_string(height) + " window ("
                 + SDL_GetError() + ")";
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    return new host::SdlDesktopWindow(window, frameWidth, frameHeight, fraction);
}
