/*
 * Passes SDL events through the input context and sends the resulting messages synchronously, so
 * the window procedure reads the matching state before this hook returns.
 */
#include "platform/ime/window_bridge.h"

#include "platform/ime/sdl_text_input.h"
#include "platform/win32/win_window.h"

namespace platform::ime {

bool WindowTextHook(HWND window, const SDL_Event& event) {
    ImeEventResult result = OnSdlEvent(event);
    for (const ImeMessage& message : result.messages) {
        SendMessageA(window, message.message, message.wParam, message.lParam);
    }
    return result.handled;
}

int WindowKeyDownFilter(int virtualKey) { return TranslateKeyDown(virtualKey); }

} // namespace platform::ime
