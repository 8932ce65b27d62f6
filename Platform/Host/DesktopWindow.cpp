#include "Host/DesktopWindow.h"

#include <dlfcn.h>

#include <filesystem>

#include "Foundation/Log.h"

namespace host {

namespace {

constexpr const char* kModuleName = "liblanjing-desktop.so";

// The module lies beside the program (the build folder, or where it is installed).
std::string modulePath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(kModuleName) : program.parent_path() / kModuleName).string();
}

} // namespace

std::unique_ptr<DesktopWindow> openDesktopWindow(int frameWidth, int frameHeight, const char* title)
{
    const std::string path = modulePath();
    // Never unloaded: the window's code lives there as long as the process.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fnd::logf("window: cannot load %s (%s)", path.c_str(), dlerror());
        return nullptr;
    }
    auto open = reinterpret_cast<OpenDesktopWindow>(dlsym(module, kDesktopEntryPoint));
    if (!open) {
        fnd::logf("window: %s has no %s", path.c_str(), kDesktopEntryPoint);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<DesktopWindow> window(open(frameWidth, frameHeight, title, &error));
    if (!window)
        fnd::logf("window: %s", error.c_str());
    return window;
}

} // namespace host
