// The crash report dialog: the report with "Copy" and "Exit". It runs in a helper
// program of its own, outside the crashed process.
#pragma once

#include <functional>
#include <string>

namespace platform {

constexpr int kCrashReportCopy = 2;
constexpr int kCrashReportExit = 7;
constexpr const char* kCrashReportCaption = "Norvale(tm) Error Handler";

struct CrashReportUi {
    // Shows the message with the two buttons, `focus` the button Enter picks; returns the
    // button chosen, or -1 when the box was closed otherwise.
    std::function<int(const std::string& caption, const std::string& message, int focus)> showBox;
    std::function<void(const std::string& utf8)> setClipboard;
};

// The text the dialog shows above the report.
const char* CrashReportIntro();

// Shows the report (bytes in `codePage`) until "Exit" or closing; "Copy" puts the report
// on the clipboard and moves the focus to "Exit". Returns how often "Copy" was chosen.
int RunCrashReportDialog(const std::string& report, unsigned codePage, const CrashReportUi& ui);

// The dialog on SDL's message box and clipboard.
CrashReportUi SdlCrashReportUi();

} // namespace platform
