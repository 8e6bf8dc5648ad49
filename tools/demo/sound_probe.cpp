// Whether a sound output can be opened here: opens the default output the way the client
// does and closes it again. Exit 0: it opened; 1: it did not (the reason on stderr).
//   tsound_probe
#include <cstdio>

#include "platform/sound/mss.h"

int main() {
    AIL_startup();
    HDIGDRIVER driver = AIL_open_digital_driver(22050, 16, 2, 1);
    if (driver == nullptr) {
        std::fprintf(stderr, "sound probe: %s\n", AIL_last_error());
        AIL_shutdown();
        return 1;
    }
    AIL_close_digital_driver(driver);
    AIL_shutdown();
    return 0;
}
