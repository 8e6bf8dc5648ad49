/*
 * Swaps a waiting update file in for the launcher and starts the result. ApplyLauncherUpdate looks
 * for the file, asks the player, renames it, then hands a quoted command line to RunProgram; a
 * failed step ends the sequence with false. When only the start fails, the new launcher is already
 * in place although the result is false.
 */
#include "app/launcher_update.h"

#include <string>
#include <vector>

#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_process.h"
#include "platform/win32/win_window.h"

namespace {

constexpr DWORD kPortugueseService = 12;

} // namespace

HANDLE RunProgram(const char* commandLine) {
    // CreateProcessA needs a command line it may write to, so the text is copied into a buffer
    // with its own terminator; null becomes an empty line.
    std::vector<char> line;
    if (commandLine != nullptr) {
        line.assign(commandLine, commandLine + std::char_traits<char>::length(commandLine));
    }
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return nullptr;
    }
    return process.hProcess;
}

bool ApplyLauncherUpdate(const char* launcher, const char* update) {
    if (launcher == nullptr || update == nullptr || launcher[0] == '\0' ||
        GetFileAttributesA(update) == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const char* format = g_clientInfo.ServiceType == kPortugueseService
                             ? "%s foi modificada. Clique em Ok para continuar."
                             : "%s is changed. Press ok to restart";
    const std::string text = FormatMsgText(format, {launcher});
    if (MessageBoxA(nullptr, text.c_str(), "Alert", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        return false;
    }
    // One rename over the old launcher: it either takes the new file or stays as it was.
    if (!MoveFileExA(update, launcher, MOVEFILE_REPLACE_EXISTING)) {
        return false;
    }
    // Quoted, so that a name with blanks stays one program name.
    const std::string commandLine = std::string("\"") + launcher + "\"";
    HANDLE process = RunProgram(commandLine.c_str());
    if (process == nullptr) {
        return false;
    }
    // Closing the handle only drops this reference; the started launcher keeps running.
    CloseHandle(process);
    return true;
}
