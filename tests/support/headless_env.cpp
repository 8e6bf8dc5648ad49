// Every test program runs headless unless its caller says otherwise: no window on screen
// and no sound device, also when a test is started by hand or by ctest alone.
#include <cstdlib>

namespace {

struct HeadlessDefaults {
    HeadlessDefaults() {
        // The last argument 0 keeps what the environment already sets.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
};

const HeadlessDefaults g_headlessDefaults;

} // namespace
