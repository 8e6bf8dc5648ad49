/*
 * Answers message box calls in stages. MessageBoxA logs the text, then gives the last button's
 * answer if a quit is requested, or else passes the call to the installed handler.
 * ShowPlatformMessageBox, which fits that handler slot, draws the box with SDL. One button table
 * serves every path, so answers given without a box match the buttons a box would offer.
 */
#include "platform/win32/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32/code_page.h"
#include "platform/win32/quit_request.h"

namespace {

std::mutex g_handlerMutex;
platform::MessageBoxHandler g_handler;

struct Button {
    int id;
    const char* label;
};

// Order matters: callers take the first entry as the default answer and the last as the escape
// answer. The low four bits choose the set, so 0x34 (MB_YESNO with MB_ICONWARNING) gives Yes and
// No. The list is never empty, which front() and back() rely on.
std::vector<Button> ButtonsFor(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int ShowSdlBox(const std::string& text, const std::string& caption, UINT type) {
    std::vector<Button> buttons = ButtonsFor(type);
    if (!platform::HasDisplay()) {
        return buttons.front().id;
    }
    // These strings and the button vector must outlive the SDL call, because the box holds only
    // pointers into them.
    std::string utf8Text = platform::ToUtf8(text);
    std::string utf8Caption = platform::ToUtf8(caption);
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A lone OK button gets both flags, so Return and Escape both choose it.
        if (i + 1 == buttons.size())
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, buttons[i].id, buttons[i].label});
    }
    Uint32 icon = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR)
        icon = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0) == MB_ICONWARNING)
        icon = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData box{};
    box.flags = icon;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) {
        // Closed without a button: the escape choice.
        return buttons.back().id;
    }
    return chosen;
}

} // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    std::string body = text != nullptr ? text : "";
    std::string title = caption != nullptr ? caption : "Error";
    std::fprintf(stderr, "[%s] %s\n", platform::ToUtf8(title).c_str(), platform::ToUtf8(body).c_str());
    std::fflush(stderr);
    // The program is ending: nobody is left to answer, so the box takes its escape choice.
    if (platform::IsQuitRequested()) {
        return ButtonsFor(type).back().id;
    }
    // The handler is copied under the lock but called outside it: a box can block for long, and a
    // handler that itself calls MessageBoxA or SetMessageBoxHandler would otherwise deadlock.
    platform::MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler) {
        return handler(owner, body, title, type);
    }
    return ButtonsFor(type).front().id;
}

namespace platform {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    MessageBoxHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

int ShowPlatformMessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
    return ShowSdlBox(text, caption, type);
}

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The driver is checked first, so an offscreen run counts as having no display even where
    // DISPLAY is set.
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

} // namespace platform
