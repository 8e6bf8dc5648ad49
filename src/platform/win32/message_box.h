// The one function every blocking message box goes through.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/win_types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Writes the caption and text to standard error, then shows a box when a display
// exists; returns the button chosen (the first button when no box can be shown). While a
// quit request stands (platform/win32/quit_request.h) no box is shown and the result is
// the last button's, as when the box is closed.
// Text and caption are in the service code page.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace platform {

using MessageBoxHandler =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// Replaces what MessageBoxA does after writing to standard error; returns the old handler.
// With no handler no box is shown and the answer is the first button's. Start-up installs
// ShowPlatformMessageBox.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The platform's own blocking box when a desktop display exists; the first button's answer
// without one.
int ShowPlatformMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// True when a desktop display is available for real windows and boxes.
bool HasDisplay();

} // namespace platform
