/*
 * Appends time-stamped lines to daily text files in a folder below the current directory, moving
 * to a new numbered file when the size limit is passed. The constructor creates the folder,
 * deletes files past the keep period and finds the index to continue with. The write methods all
 * end in AppendLine, which changes the date if needed, then opens, extends and closes the file
 * under the lock. The running byte count spares it from asking the disk for the size.
 */
#include "foundation/n_file_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/n_sync_object.h"
#include "foundation/text_utils.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_time.h"

namespace {

constexpr int kMaxFileBytes = 3145728; // 3 MiB
constexpr int kMaxIndex = 10000;
constexpr int kKeepDays = 180;
// Longer formatted messages are cut to 2,047 characters; WriteText does not pass through this
// buffer.
constexpr int kMessageSize = 2048;

// The size of a file, or -1 when it does not exist.
long long FileSize(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that can't be opened for another reason also counts as missing.
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    LARGE_INTEGER size{};
    long long result = GetFileSizeEx(file, &size) ? size.QuadPart : -1;
    CloseHandle(file);
    return result;
}

const char* SourceName(const char* sourcePath) {
    if (sourcePath == nullptr) {
        return "";
    }
    // Only backslashes separate folders here, so a path written with forward slashes is kept
    // whole.
    const char* slash = std::strrchr(sourcePath, '\\');
    return slash != nullptr ? slash + 1 : sourcePath;
}

} // namespace

NFileLog::NFileLog(const char* folderName, const char* baseName, bool enabled) {
    InitializeCriticalSection(&m_lock);
    m_enabled = enabled ? 1 : 0;
    char current[1024] = {};
    GetCurrentDirectoryA(sizeof(current), current);
    m_folder = std::string(current) + "\\" + (folderName != nullptr ? folderName : "");
    CreateDirectoryA(m_folder.c_str(), nullptr);
    m_baseName = baseName != nullptr ? baseName : "";
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The date must be set before FindLastIndex, which builds today's file names from it.
    m_year = now.wYear;
    m_month = now.wMonth;
    m_day = now.wDay;
    RemoveOldFiles();
    m_index = FindLastIndex();
    // The index reaches the limit only when the files 0 to 9999 exist and the last one is full.
    m_valid = m_index < kMaxIndex ? 1 : 0;
}

NFileLog::~NFileLog() { DeleteCriticalSection(&m_lock); }

std::string NFileLog::FileName(int year, int month, int day, int index) const {
    char date[64];
    std::snprintf(date, sizeof(date), "(%04d%02d%02d)", year, month, day);
    std::string name = m_folder + "\\" + m_baseName + date;
    // The first file of a day has no number; index 3 ends in "-0003.txt". The zero-padded date
    // makes names sort by day, which RemoveOldFiles relies on.
    if (index == 0) {
        return name + ".txt";
    }
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "-%04d.txt", index);
    return name + suffix;
}

void NFileLog::GetFileName(char* buffer, std::size_t size, int year, int month, int day, int index) {
    if (year != m_year || month != m_month || day != m_day) {
        m_index = 0;
        m_bytes = 0;
        index = 0;
    }
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, size, "%s", FileName(year, month, day, index).c_str());
    }
}

void NFileLog::RemoveOldFiles() {
    if (kKeepDays > 365) {
        return; // a keep period over a year deletes nothing
    }
    // Goes back 180 * 86400 = 15,552,000 seconds from now.
    CDateTime cutOff(platform::WallClockMs() / 1000 - static_cast<std::int64_t>(kKeepDays) * 86400);
    CDateTime::Fields date{};
    cutOff.GetFields(date);
    char dateText[64];
    std::snprintf(dateText, sizeof(dateText), "(%04d%02d%02d)", date.year, date.month, date.day);
    std::string limit = m_baseName + dateText;

    // Names are collected first and deleted after the search is closed, so the folder does not
    // change under the search.
    std::vector<std::string> old;
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA((m_folder + "\\" + m_baseName + "*.*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                std::strncmp(data.cFileName, limit.c_str(), limit.size()) < 0) {
                old.push_back(m_folder + "\\" + data.cFileName);
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    for (const std::string& path : old) {
        DeleteFileA(path.c_str());
    }
}

int NFileLog::FindLastIndex() {
    int last = -1;
    long long lastSize = -1;
    for (int index = 0; index < kMaxIndex; ++index) {
        long long size = FileSize(FileName(m_year, m_month, m_day, index));
        // The first gap ends the search: with indexes 0, 1 and 3 present, 1 counts as the last.
        if (size < 0) {
            break;
        }
        last = index;
        lastSize = size;
    }
    // If file 1 is the last and holds 1,000 bytes, writing goes on there with the count at 1,000.
    // If it has reached 3,145,728 bytes, index 2 is next, and with no file at all -1 + 1 gives 0.
    if (last >= 0 && lastSize < kMaxFileBytes) {
        m_bytes = static_cast<int>(lastSize);
        return last;
    }
    m_bytes = 0;
    return last + 1;
}

void NFileLog::Write(const char* sourcePath, int line, const char* format, ...) {
    if (m_enabled == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    AppendFormatted(sourcePath, line, format, args);
    va_end(args);
}

// Writes even when the log is disabled.
void NFileLog::WriteAlways(const char* sourcePath, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(sourcePath, line, format, args);
    va_end(args);
}

void NFileLog::AppendFormatted(const char* sourcePath, int line, const char* format, va_list args) {
    char message[kMessageSize];
    std::vsnprintf(message, sizeof(message), format, args);
    AppendLine(sourcePath, line, message);
}

// Percent signs in the text print as they are, since it is never used as a format. The enabled
// flag is not looked at here either.
void NFileLog::WriteText(const char* sourcePath, int line, const char* text) {
    AppendLine(sourcePath, line, text != nullptr ? text : "");
}

void NFileLog::AppendLine(const char* sourcePath, int line, const char* message) {
    NSyncObject hold(m_lock);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Checked under the lock, so of several threads writing after midnight one resets the index
    // and the others see the new date.
    if (now.wYear != m_year || now.wMonth != m_month || now.wDay != m_day) {
        m_year = now.wYear;
        m_month = now.wMonth;
        m_day = now.wDay;
        m_index = 0;
        m_bytes = 0;
    }
    std::string path = FileName(m_year, m_month, m_day, m_index);
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // The folder may have been removed while running. It is made again for later lines, but
        // this line is lost.
        CreateDirectoryA(m_folder.c_str(), nullptr);
        return;
    }
    // OPEN_ALWAYS keeps the existing content but starts at position 0, so without this move the
    // line would overwrite the beginning.
    SetFilePointer(file, 0, nullptr, FILE_END);

    char where[1100];
    std::snprintf(where, sizeof(where), "%s(%d)", SourceName(sourcePath), line);
    std::string text;
    FormatString(text, "%-30s [%02d-%02d-%02d %02d:%02d:%02d.%03d] %s\n", where, now.wYear, now.wMonth, now.wDay,
                 now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, message);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    m_bytes += static_cast<int>(written);
    // Tested after the write, so a file may pass the limit by part of its last line: 3,145,700 +
    // 100 bytes stays in this file and the next line opens the next index.
    if (m_bytes > kMaxFileBytes) {
        ++m_index;
        m_bytes = 0;
    }
}
