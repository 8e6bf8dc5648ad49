/*
 * Fills the function pointer table by expanding the shared function list into one SDL lookup per
 * entry, and reports whether all of them succeeded.
 */
#include "platform/d3d/gl_api.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace platform::d3d {

bool GlApi::Load() {
    bool complete = true;
// A miss is printed and the lookups go on, so one run names every missing function. The literals
// join, so Clear is looked up as "glClear".
#define TESSARAN_GL_LOAD(name, type)                                                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (name == nullptr) {                                                                                             \
        std::fprintf(stderr, "OpenGL function gl%s is missing\n", #name);                                              \
        complete = false;                                                                                              \
    }
    TESSARAN_GL_FUNCTIONS(TESSARAN_GL_LOAD)
#undef TESSARAN_GL_LOAD
    return complete;
}

} // namespace platform::d3d
