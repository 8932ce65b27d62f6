#include "Core/LaunchPreparation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "Core/LoadNavigation.h"
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Graphics/TextLayout.h"
#include "Net/HttpClient.h"
#include "UI/InterfaceFile.h"

namespace LaunchPreparation {

namespace {

// The sizes, in whole points, that the screens' text comes in.
constexpr int kSmallestFontSize = 10;
constexpr int kLargestFontSize = 24;

// Lays a line out in each size and weight the screens use: this loads the
// font configuration and the font's faces for the process, makes the thread's
// layout context and sets up each size's font on it, about a millisecond
// apiece that the first screen showing a size would otherwise spend.
void setUpFonts()
{
    for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) {
        for (bool bold : {false, true}) {
            gfx::TextStyle style;
            style.font = bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size);
            gfx::measure("登录 获取验证码 立即体验 13800000001", style, 375);
        }
    }
}

bool guideShows()
{
    return fnd::UserDefaults::standard().objectForKey("LOADIMAGE").is_null();
}

} // namespace

void pause(double seconds)
{
    fnd::Clock& clock = fnd::Clock::current();
    const double start = clock.now();
    setUpFonts();
    // The guide's first page is a drawing with text: drawn on this thread it
    // lays its text out with the fonts just set up rather than a second set
    // on another thread. The other pages wait until the guide is swiped.
    if (guideShows())
        gfx::imageNamed(LoadNavigation::pictureNames().front());
    // The version check's request goes out before the first frame. Set up
    // here rather than in the background: the cipher library under it keeps
    // state for the thread that sets it up, which must live as long as the process.
    net::HttpClient::prepareLibrary();
    clock.sleep(std::max(0.0, seconds - (clock.now() - start)));
}

void start()
{
    fnd::DispatchQueue::global().async([] {
        std::optional<ui::InterfaceFile> signIn = ui::InterfaceFile::named("Core", "loginVC");
        if (!signIn)
            return;
        for (const std::string& name : signIn->pictureNames())
            gfx::imageNamed(name);
    });
}

} // namespace LaunchPreparation
