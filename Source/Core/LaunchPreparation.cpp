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

// The fonts the first screens (the guide, sign-in with its keyboard, both
// roles' tabs with their bars) and those a person opens from them (the
// details and its plan, the filter, the search, the chat, the meetings, the
// system messages and the personal centre's screens) set their text in, as
// the demo tours show them, each for the scripts their texts hold ("A轮",
// "CEO", the keyboard's letters are Latin). No more: every font set up costs
// the launch a few milliseconds of a processor, and one no screen draws is
// paid for nothing. A font a screen uses that is missing here is set up on the
// main thread the first time it shows, which the first visits' benchmark
// (bench_firstvisit) tells; the screens further in (the chat's emotion and
// extras panels) set theirs up there as they open.
std::vector<gfx::FontToPrepare> fontsToSetUp()
{
    using gfx::Font;
    using gfx::Scripts;
    return {
        {Font::system(14), Scripts::HanAndLatin}, {Font::system(15), Scripts::HanAndLatin},
        {Font::system(17)},                        {Font::system(24)},
        {Font::boldSystem(10), Scripts::Latin},    {Font::system(22), Scripts::Latin},
        {Font::system(12), Scripts::HanAndLatin}, {Font::system(16), Scripts::HanAndLatin},
        {Font::system(13), Scripts::HanAndLatin}, {Font::system(18)},
        {Font::system(10)},                        {Font::system(11)},
        {Font::system(20)},                        {Font::boldSystem(13)},
        {Font::boldSystem(15)},                    {Font::boldSystem(17)},
        {Font::boldSystem(19)},                    {Font::boldSystem(20)},
        {Font::boldSystem(22)},
    };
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
