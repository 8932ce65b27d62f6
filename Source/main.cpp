#include "App/HomeScreens.h"
#include "Core/AppDelegate.h"
#include "Host/RunApplication.h"

int main(int argc, char** argv)
{
    installHomeScreens();
    return host::runApplication(argc, argv, [] { return AppDelegate::create(); });
}
