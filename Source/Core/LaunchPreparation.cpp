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

// The fonts the first screens set their text in: the guide's first page,
// the sign-in screen and both roles' first tabs with their bars.
const std::vector<gfx::Font>& firstScreenFonts()
{
    static const std::vector<gfx::Font> fonts = {
        gfx::Font::system(12), gfx::Font::system(14), gfx::Font::system(15), gfx::Font::system(16),
        gfx::Font::system(17), gfx::Font::system(18), gfx::Font::system(30), gfx::Font::boldSystem(26),
        gfx::Font::boldSystem(52),
    };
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
    // The first screens' fonts, set up in the background since start():
    // waited for here, where the main thread waits anyway.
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
    gfx::prepareFonts(firstScreenFonts());
    fnd::DispatchQueue::global().async([] {
        std::optional<ui::InterfaceFile> signIn = ui::InterfaceFile::named("Core", "loginVC");
        if (!signIn)
            return;
        for (const std::string& name : signIn->pictureNames())
            gfx::imageNamed(name);
    });
}

} // namespace LaunchPreparation
