#include "App/AppScreenOpeners.h"
#include "App/HomeScreens.h"
#include "App/ProcessMemory.h"
#include "App/TourScreens.h"
#include "Core/AppDelegate.h"
#include "Foundation/Files.h"
#include "Host/RunApplication.h"
#include "Host/Tour.h"

int main(int argc, char** argv)
{
    // A file-size limit then fails a write as a full disk does, told to the
    // person, rather than ending the application.
    fnd::treatFileSizeLimitAsFullDisk();
    keepLargeBuffersOutOfArenas();
    installHomeScreens();
    installScreenOpeners();
    for (TourScreen& screen : tourScreens())
        host::Tour::registerScreen(screen.name, std::move(screen.make));
    return host::runApplication(argc, argv, [] { return AppDelegate::create(); }, AppDelegate::launchPicture());
}
