#include "Core/LaunchPreparation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "Core/LoadNavigation.h"
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/FontPreparation.h"
#include "Graphics/Image.h"
#include "Net/HttpClient.h"
#include "UI/InterfaceFile.h"

namespace LaunchPreparation {

namespace {

// The sizes, in whole points, that the screens' text comes in.
constexpr int kSmallestFontSize = 10;
constexpr int kLargestFontSize = 24;

// The fonts to set up, in order: those the first screens set their text in
// (the guide's first page, the sign-in screen and both roles' first tabs
// with their bars), then every other size and weight the screens use, so
// that no screen's first showing sets one up on the main thread.
std::vector<gfx::Font> fontsToSetUp()
{
    std::vector<gfx::Font> fonts = {
        gfx::Font::system(12), gfx::Font::system(14), gfx::Font::system(15), gfx::Font::system(16),
        gfx::Font::system(17), gfx::Font::system(18), gfx::Font::system(30), gfx::Font::boldSystem(26),
        gfx::Font::boldSystem(52),
    };
    for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) {
        for (bool bold : {false, true}) {
            const gfx::Font font = bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size);
            if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
                fonts.push_back(font);
        }
    }
    return fonts;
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
    // The screens' fonts, set up in the background since start(): waited for
    // here, where the main thread waits anyway.
    gfx::adoptPreparedFonts();
    // The guide's first page is a drawing with text: drawn on this thread it
    // lays its text out with the fonts just taken over rather than a second
    // set on another thread. The other pages wait until the guide is swiped.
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
    gfx::prepareFonts(fontsToSetUp());
    fnd::DispatchQueue::global().async([] {
        std::optional<ui::InterfaceFile> signIn = ui::InterfaceFile::named("Core", "loginVC");
        if (!signIn)
            return;
        for (const std::string& name : signIn->pictureNames())
            gfx::imageNamed(name);
    });
}

} // namespace LaunchPreparation
