// Writes the demo game folder: tdemo_make <folder>
#include <cstdio>
#include <string>

#include "demo/demo_world.h"

// Returns 2 for a wrong argument count, 1 when writing fails, with the reason on stderr, and 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <demo folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!demo::WriteDemoFolder(argv[1], &error)) {
        std::fprintf(stderr, "demo maker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
