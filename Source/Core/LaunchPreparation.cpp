#include "Core/LaunchPreparation.h"

#include <algorithm>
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

// Lays a line out in each weight the first screens use: on the first thread
// to do so this loads the font configuration and the font's faces for the
// process, on every thread it makes that thread's layout context.
void setUpFonts()
{
    for (bool bold : {false, true}) {
        gfx::TextStyle style;
        style.font = bold ? gfx::Font::boldSystem(17) : gfx::Font::system(15);
        gfx::measure("登录 获取验证码 立即体验 13800000001", style, 375);
    }
}

std::vector<std::string> firstPictures()
{
    std::vector<std::string> names;
    if (std::optional<ui::InterfaceFile> signIn = ui::InterfaceFile::named("Core", "loginVC"))
        names = signIn->pictureNames();
    if (fnd::UserDefaults::standard().objectForKey("LOADIMAGE").is_null()) {
        const std::vector<std::string>& guide = LoadNavigation::pictureNames();
        names.insert(names.end(), guide.begin(), guide.end());
    }
    return names;
}

} // namespace

void pause(double seconds)
{
    fnd::Clock& clock = fnd::Clock::current();
    const double start = clock.now();
    setUpFonts();
    // The version check's request goes out before the first frame. Set up
    // here rather than in the background: the cipher library under it keeps
    // state for the thread that sets it up, which must live as long as the process.
    net::HttpClient::prepareLibrary();
    clock.sleep(std::max(0.0, seconds - (clock.now() - start)));
}

void start()
{
    fnd::DispatchQueue::global().async([] {
        setUpFonts();
        for (const std::string& name : firstPictures())
            gfx::imageNamed(name);
    });
}

} // namespace LaunchPreparation
