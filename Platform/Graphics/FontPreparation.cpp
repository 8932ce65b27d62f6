#include "Graphics/FontPreparation.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include "Graphics/PangoLines.h"

namespace gfx {

namespace {

// Lines with the characters the screens set: Han with digits and spaces,
// and Latin letters.
constexpr const char* kHanLine = "登录 获取验证码 立即体验 13800000001";
constexpr const char* kLatinLine = "ABC 13800000001 Ag";

std::string sampleLine(Scripts scripts)
{
    switch (scripts) {
    case Scripts::Han: return kHanLine;
    case Scripts::Latin: return kLatinLine;
    case Scripts::HanAndLatin: break;
    }
    return std::string(kHanLine) + " " + kLatinLine;
}

// Lays each font's line out on a context of a new font map, as the thread
// that takes the map will lay its text out; the map keeps what the layouts
// set up.
PangoFontMap* setUp(const std::vector<FontToPrepare>& fonts)
{
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    GObjectPtr<PangoContext> context(pango_font_map_create_context(fontMap));
    configureLayoutContext(context.get());
    for (const FontToPrepare& prepared : fonts) {
        TextStyle style;
        style.font = prepared.font;
        GObjectPtr<PangoLayout> layout = newLayout(sampleLine(prepared.scripts), style, -1, true, context.get());
        (void)lineExtents(layout.get());
    }
    return fontMap;
}

thread_local bool t_usesPreparedFonts = false;

} // namespace

// The font map being set up, for which thread, and the thread setting it up.
struct FontPreparation::State {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<std::thread::id> forThread;
    bool done = false;
    bool taken = false;
    PangoFontMap* fontMap = nullptr; // owned until taken
    std::thread settingUp;
};

FontPreparation& FontPreparation::shared()
{
    static FontPreparation& made = *new FontPreparation;
    return made;
}

FontPreparation::FontPreparation()
    : m_state(std::make_unique<State>())
{
}

FontPreparation::~FontPreparation()
{
    if (m_state->settingUp.joinable())
        m_state->settingUp.join();
    if (m_state->fontMap)
        g_object_unref(m_state->fontMap);
}

void FontPreparation::start(std::vector<FontToPrepare> fonts)
{
    State& state = *m_state;
    std::lock_guard lock(state.mutex);
    if (state.forThread)
        return;
    state.forThread = std::this_thread::get_id();
    state.settingUp = std::thread([&state, fonts = std::move(fonts)] {
        PangoFontMap* fontMap = setUp(fonts);
        std::lock_guard lock(state.mutex);
        state.fontMap = fontMap;
        state.done = true;
        state.ready.notify_all();
    });
}

void FontPreparation::adopt()
{
    State& state = *m_state;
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

void prepareFonts(std::vector<FontToPrepare> fonts)
{
    FontPreparation::shared().start(std::move(fonts));
}

void adoptPreparedFonts()
{
    FontPreparation::shared().adopt();
}

bool usesPreparedFonts()
{
    return t_usesPreparedFonts;
}

} // namespace gfx
