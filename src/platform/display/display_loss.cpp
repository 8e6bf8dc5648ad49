#include "platform/display/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Xlib's handler type, with the display as an opaque pointer.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandlerProc = IOErrorHandler (*)(IOErrorHandler handler);

constexpr char kDisplayLostText[] = "The connection to the display was lost; the client ends.\n";

int OnDisplayLost(void*) {
    std::fflush(nullptr);
    const ssize_t written = write(STDERR_FILENO, kDisplayLostText, sizeof(kDisplayLostText) - 1);
    static_cast<void>(written);
    _exit(1);
}

} // namespace

namespace platform {

bool InstallDisplayLossHandler() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return false;
    }
    // SDL's X11 video has loaded the library; this only looks it up.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    auto setHandler = reinterpret_cast<SetIOErrorHandlerProc>(dlsym(library, "XSetIOErrorHandler"));
    if (setHandler != nullptr) {
        setHandler(OnDisplayLost);
    }
    dlclose(library);
    return setHandler != nullptr;
}

} // namespace platform
