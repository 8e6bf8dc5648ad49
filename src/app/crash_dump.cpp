/*
 * Writes a crash dump and a short report in two stages. Installation allocates the handler, splits
 * the program path, maps it to the host's form and keeps the results in fixed buffers. At crash
 * time CrashDumpFilter appends a time stamp to those stored prefixes, writes the dump, runs the
 * callback and shows the report. Installing must come first, since the filter returns 0 without a
 * handler.
 */
#include "app/crash_dump.h"

#include <cstring>
#include <string>

#include "locale/msg_str.h"
#include "platform/win32/code_page.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"

namespace {

constexpr std::size_t kNameCapacity = 260;
constexpr std::size_t kHostCapacity = 4096;

struct CrashHandler {
    char folder[kNameCapacity] = {};
    char name[kNameCapacity] = {};
    char separator = '/';
    // The folder and name in the host's form, for creating the dump file.
    char hostPrefix[kHostCapacity] = {};
    CrashCallback callback = nullptr;
};

CrashHandler* g_handler = nullptr;
char g_report[kCrashReportCapacity] = {};
std::size_t g_reportLength = 0;

void AddReportLine(const char* text) {
    platform::AppendCrashText(g_report, sizeof(g_report), &g_reportLength, text);
    platform::AppendCrashText(g_report, sizeof(g_report), &g_reportLength, "\r\n");
}

int FilterEntry(const platform::CrashContext& context) { return CrashDumpFilter(&context); }

// The capacity must be at least 1, as capacity - 1 would wrap at 0; longer text is cut and still
// terminated.
void CopyBounded(char* out, std::size_t capacity, const char* text, std::size_t length) {
    std::size_t copy = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, text, copy);
    out[copy] = '\0';
}

// Appends ".<yyyymmddhhmmss>.dmp".
bool AppendStamp(char* out, std::size_t capacity, std::size_t* length, const platform::CrashTime& time) {
    bool ok = platform::AppendCrashText(out, capacity, length, ".");
    const int fields[] = {time.year, time.month, time.day, time.hour, time.minute, time.second};
    for (int i = 0; i < 6; ++i) {
        char digits[16];
        platform::FormatCrashDecimal(digits, sizeof(digits), fields[i], i == 0 ? 4 : 2);
        // The append stands before ok, so the remaining fields are still added after one has
        // failed, and the failure is kept.
        ok = platform::AppendCrashText(out, capacity, length, digits) && ok;
    }
    return platform::AppendCrashText(out, capacity, length, ".dmp") && ok;
}

} // namespace

bool FormatCrashDumpPath(char* out, std::size_t capacity, const char* folder, char separator, const char* name,
                         const platform::CrashTime& time) {
    if (out == nullptr || capacity == 0) {
        return false;
    }
    out[0] = '\0';
    std::size_t length = 0;
    char sep[2] = {separator, '\0'};
    // The chain stops at the first part that does not fit; the stamp is still tried below, but the
    // result stays false.
    bool ok = platform::AppendCrashText(out, capacity, &length, folder) &&
              platform::AppendCrashText(out, capacity, &length, sep) &&
              platform::AppendCrashText(out, capacity, &length, name);
    return AppendStamp(out, capacity, &length, time) && ok;
}

bool InstallCrashHandler(CrashCallback callback) {
    char path[kHostCapacity] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return InstallCrashHandlerFor(path, callback);
}

bool InstallCrashHandlerFor(const char* modulePath, CrashCallback callback) {
    if (g_handler != nullptr || modulePath == nullptr) {
        return false;
    }
    auto* handler = new CrashHandler();
    const char* lastSeparator = std::strrchr(modulePath, '/');
    const char* lastBackslash = std::strrchr(modulePath, '\\');
    // Whichever separator comes last ends the folder, so a mixed path such as
    // "C:\Game/bin\app.exe" splits before "app.exe".
    if (lastBackslash != nullptr && (lastSeparator == nullptr || lastBackslash > lastSeparator)) {
        lastSeparator = lastBackslash;
    }
    handler->callback = callback;
    // Set even for a path without a folder, so a further installation is refused until
    // RemoveCrashHandler runs.
    g_handler = handler;
    // Without a folder in the path there is nowhere to put the dump: no filter.
    if (lastSeparator == nullptr) {
        return true;
    }
    handler->separator = *lastSeparator;
    CopyBounded(handler->folder, sizeof(handler->folder), modulePath,
                static_cast<std::size_t>(lastSeparator - modulePath));
    const char* file = lastSeparator + 1;
    // Searched only after the separator, so a dot in a folder name does not count:
    // "C:\Game.1\Client.exe" gives the folder "C:\Game.1" and the name "Client".
    const char* dot = std::strrchr(file, '.');
    CopyBounded(handler->name, sizeof(handler->name), file,
                dot != nullptr ? static_cast<std::size_t>(dot - file) : std::strlen(file));
    // Mapped here because building strings allocates memory, which a crashed thread may not be
    // able to do.
    std::string host = platform::MapPath(std::string(handler->folder) + "\\" + handler->name);
    CopyBounded(handler->hostPrefix, sizeof(handler->hostPrefix), host.c_str(), host.size());
    platform::InstallCrashFilter(FilterEntry);
    return true;
}

void RemoveCrashHandler() {
    if (g_handler == nullptr) {
        return;
    }
    // The filter goes first, so that it cannot run with a handler already deleted.
    platform::RemoveCrashFilter();
    delete g_handler;
    g_handler = nullptr;
}

int CrashDumpFilter(const platform::CrashContext* context) {
    CrashHandler* handler = g_handler;
    if (handler == nullptr || context == nullptr) {
        return 0;
    }
    platform::CrashTime time{};
    platform::GetCrashLocalTime(&time);
    int result = 0;

    char dumpPath[kHostCapacity];
    char hostPath[kHostCapacity];
    // One time value serves both paths, so the stamp in the report matches the file created.
    FormatCrashDumpPath(dumpPath, sizeof(dumpPath), handler->folder, handler->separator, handler->name, time);
    std::size_t hostLength = 0;
    hostPath[0] = '\0';
    bool pathOk = platform::AppendCrashText(hostPath, sizeof(hostPath), &hostLength, handler->hostPrefix) &&
                  AppendStamp(hostPath, sizeof(hostPath), &hostLength, time);
    int file = pathOk ? platform::CreateCrashFile(hostPath) : -1;
    // The report is filled only when the file could be created; otherwise it stays as it was and,
    // if empty, no dialog appears.
    if (file >= 0) {
        AddReportLine(MsgStrRaw(kCrashReportMessageId));
        AddReportLine("");
        AddReportLine("build date: " __DATE__);
        AddReportLine("build time: " __TIME__);
        AddReportLine(dumpPath);
        result = platform::WriteCrashDump(file, *context) ? 1 : 0;
        platform::CloseCrashFile(file);
    }
    if (handler->callback != nullptr) {
        handler->callback();
    }
    if (g_reportLength > 0) {
        platform::ShowCrashReport(g_report, g_reportLength, GetACP());
    }
    return result;
}

void ClearCrashReport() {
    g_report[0] = '\0';
    g_reportLength = 0;
}
