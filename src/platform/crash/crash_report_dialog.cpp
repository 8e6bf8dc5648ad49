/*
 * Shows a crash report in an error box that comes back until the user picks something other than
 * Copy. The loop works through two callbacks, and SdlCrashReportUi supplies SDL ones. The report
 * is turned into UTF-8 once, for both the box and the clipboard.
 */
#include "platform/crash/crash_report_dialog.h"

#include <SDL.h>

#include "platform/win32/code_page.h"

namespace platform {

const char* CrashReportIntro() {
    return "Unexpected program error occured !!!\n"
           "Tessaran will be shutdown because of unexpected program error. Please report these errors to Norvale "
           "or Game Master.";
}

// Returns how often Copy was chosen, 0 if there is no box to show. Focus moves to Exit after a
// copy, so pressing Return twice copies once, leaves and returns 1.
int RunCrashReportDialog(const std::string& report, unsigned codePage, const CrashReportUi& ui) {
    std::string text = ToUtf8(report, codePage);
    std::string message = std::string(CrashReportIntro()) + "\n\n" + text;
    int copies = 0;
    int focus = kCrashReportCopy;
    while (ui.showBox && ui.showBox(kCrashReportCaption, message, focus) == kCrashReportCopy) {
        // The clipboard gets the report alone, without the introduction shown above it.
        if (ui.setClipboard) {
            ui.setClipboard(text);
        }
        ++copies;
        focus = kCrashReportExit;
    }
    return copies;
}

CrashReportUi SdlCrashReportUi() {
    CrashReportUi ui;
    ui.showBox = [](const std::string& caption, const std::string& message, int focus) {
        const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        const Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxButtonData buttons[2] = {
            {focus == kCrashReportCopy ? enter : 0u, kCrashReportCopy, "Copy"},
            {escape | (focus == kCrashReportExit ? enter : 0u), kCrashReportExit, "Exit"},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_ERROR;
        box.title = caption.c_str();
        box.message = message.c_str();
        box.numbuttons = 2;
        box.buttons = buttons;
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            return -1;
        }
        return chosen;
    };
    ui.setClipboard = [](const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); };
    return ui;
}

} // namespace platform
