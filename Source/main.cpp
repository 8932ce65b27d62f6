#include "Core/AppDelegate.h"
#include "Host/RunApplication.h"

int main(int argc, char** argv)
{
    return host::runApplication(argc, argv, [] { return AppDelegate::create(); });
}
