#include "app/error_msg.h"

#include <cstdio>

#include "app/main_window.h"
#include "app/shell_hooks.h"

int ErrorMsg(const char* text, UINT type) {
    // The desktop surface first, so that the box shows in full-screen mode.
    if (GetShellHooks().showGdiSurface != nullptr) {
        GetShellHooks().showGdiSurface();
    }
    return MessageBoxA(g_hMainWnd, text, "Error", type);
}

int ErrorMsgNumber(int number) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d\n", number);
    return ErrorMsg(text, MB_OK);
}
