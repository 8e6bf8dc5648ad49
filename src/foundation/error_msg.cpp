#include "foundation/error_msg.h"

namespace {

HWND g_owner = nullptr;
void (*g_prepare)() = nullptr;

} // namespace

void SetErrorBoxOwner(HWND owner) { g_owner = owner; }

void SetErrorBoxPrepare(void (*prepare)()) { g_prepare = prepare; }

int ErrorMsg(const char* text, UINT type) {
    // The desktop surface first, so that the box shows in full-screen mode.
    if (g_prepare != nullptr) {
        g_prepare();
    }
    return MessageBoxA(g_owner, text, "Error", type);
}
