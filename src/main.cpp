#include <cstdio>

#include "platform/win32/message_box.h"

int main(int argc, char** argv) {
    (void)argv;
    if (argc < 2) {
        MessageBoxA(nullptr, "No edition switch was given on the command line.", "ERROR", MB_OK);
        return 1;
    }
    MessageBoxA(nullptr, "The game modes are not part of this build yet.", "ERROR", MB_OK);
    return 1;
}
