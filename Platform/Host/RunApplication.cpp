#include "Host/RunApplication.h"

#include <optional>
#include <string>

#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Host/DesktopOpener.h"
#include "Host/Driver.h"
#include "Host/Tour.h"
#include "Host/WindowHost.h"
#include "UI/Application.h"
#include "UI/PictureLibrary.h"
#include "UI/TextCaret.h"

namespace host {

namespace {

struct Arguments {
    bool headless = false;
    std::string tour;
    std::string out;
    std::string pictures;
};

constexpr const char* kUsage =
    "usage: lanjing [--out DIR] [--pictures DIR] | lanjing --headless --tour FILE [--out DIR] [--pictures DIR]";

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--headless")
            arguments.headless = true;
        else if (argument == "--tour" && hasValue)
            arguments.tour = argv[++index];
        else if (argument == "--out" && hasValue)
            arguments.out = argv[++index];
        else if (argument == "--pictures" && hasValue)
            arguments.pictures = argv[++index];
        else
            return std::nullopt;
    }
    // A tour plays headless only, and headless there is nothing but a tour to do.
    if (arguments.headless != !arguments.tour.empty())
        return std::nullopt;
    return arguments;
}

// Launches the application with the settings it stores meanwhile (the push
// client's device id, the network kind) held in memory: they are written
// right after the first frame, so their disk waits never delay it.
void launchHoldingSettings(ui::Application& application)
{
    fnd::UserDefaults::standard().holdWrites();
    application.launch();
    fnd::RunLoop::main().drain();
}

int playHeadless(const Arguments& arguments)
{
    ui::Application& application = ui::Application::shared();
    std::optional<int> exitStatus;
    application.setExitHandler([&exitStatus](int status) { exitStatus = status; });
    launchHoldingSettings(application);

    Driver driver;
    // Headless, the first frame is the first the tour draws; its step is over
    // (and its output out) when the loop runs the main queue next.
    driver.setFrameObserver([&driver] {
        driver.setFrameObserver({});
        fnd::RunLoop::main().async([] { fnd::UserDefaults::standard().writeHeldChanges(); });
    });
    const TourResult result = Tour::load(arguments.tour).play(driver, arguments.out, [&exitStatus] {
        return exitStatus.has_value();
    });
    application.setExitHandler({});
    if (exitStatus)
        return *exitStatus;
    if (!result.passed) {
        fnd::logf("tour %s:%d: %s", arguments.tour.c_str(), result.line, result.message.c_str());
        return 1;
    }
    return 0;
}

int showWindow(const Arguments& arguments, const std::string& launchPicture)
{
    std::unique_ptr<WindowHost> window = WindowHost::open(arguments.out);
    if (!window)
        return 1;
    // Shown before launch, so launch's pause is not an empty window.
    window->showLaunchPicture(launchPicture);
    ui::Application& application = ui::Application::shared();
    application.setURLOpener(openWithDesktop);
    // A blinking caret in the window; tours keep it steady for their screenshots.
    ui::TextCaret::setBlinks(true);
    launchHoldingSettings(application);
    return window->run([] { fnd::UserDefaults::standard().writeHeldChanges(); });
}

} // namespace

int runApplication(int argc, char** argv, const DelegateFactory& makeDelegate, const std::string& launchPicture)
{
    std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        fnd::log(kUsage);
        return 2;
    }
    if (!arguments->pictures.empty() && ui::PictureLibrary::shared().loadFolder(arguments->pictures) == 0)
        fnd::logf("no pictures for the image picker in %s", arguments->pictures.c_str());
    ui::Application::shared().setDelegate(makeDelegate());
    const int status = arguments->headless ? playHeadless(*arguments) : showWindow(*arguments, launchPicture);
    // Also when no frame was ever drawn.
    fnd::UserDefaults::standard().writeHeldChanges();
    // No background task may still run while the process's statics are torn down.
    fnd::DispatchQueue::global().waitUntilIdle();
    return status;
}

} // namespace host
