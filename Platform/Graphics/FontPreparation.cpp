#include "Graphics/FontPreparation.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include "Graphics/PangoLines.h"

namespace gfx {

namespace {

// A line with the characters the first screens set: Han, digits and Latin.
constexpr const char* kSampleLine = "登录 获取验证码 立即体验 13800000001 Ag";

// The font map being set up, and for which thread.
struct Preparation {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<std::thread::id> forThread;
    bool done = false;
    bool taken = false;
    PangoFontMap* fontMap = nullptr; // owned until taken
};

// Never destroyed: a map left untaken must not outlive the fonts at exit.
Preparation& preparation()
{
    static Preparation& made = *new Preparation;
    return made;
}

// Lays the sample line out in each font on a context of a new font map, as
// the thread that takes the map will lay its text out; the map keeps what
// the layouts set up.
PangoFontMap* setUp(const std::vector<Font>& fonts)
{
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    {
        GObjectPtr<PangoContext> context(pango_font_map_create_context(fontMap));
        configureLayoutContext(context.get());
        for (const Font& font : fonts) {
            TextStyle style;
            style.font = font;
            GObjectPtr<PangoLayout> layout = newLayout(kSampleLine, style, -1, true, context.get());
            (void)lineExtents(layout.get());
        }
    }
    return fontMap;
}

thread_local bool t_usesPreparedFonts = false;

} // namespace

void prepareFonts(std::vector<Font> fonts)
{
    Preparation& state = preparation();
    {
        std::lock_guard lock(state.mutex);
        if (state.forThread)
            return;
        state.forThread = std::this_thread::get_id();
    }
    std::thread([fonts = std::move(fonts)] {
        PangoFontMap* fontMap = setUp(fonts);
        Preparation& state = preparation();
        std::lock_guard lock(state.mutex);
        state.fontMap = fontMap;
        state.done = true;
        state.ready.notify_all();
    }).detach();
}

void adoptPreparedFonts()
{
    Preparation& state = preparation();
    std::unique_lock lock(state.mutex);
    if (!state.forThread || *state.forThread != std::this_thread::get_id() || state.taken)
        return;
    state.ready.wait(lock, [&state] { return state.done; });
    state.taken = true;
    GObjectPtr<PangoFontMap> fontMap(std::exchange(state.fontMap, nullptr));
    lock.unlock();
    useFontMapOnThisThread(fontMap.get());
    t_usesPreparedFonts = true;
}

bool usesPreparedFonts()
{
    return t_usesPreparedFonts;
}

} // namespace gfx
