// A dated log file in a folder under the current directory: "<base>(YYYYMMDD).txt", then
// "<base>(YYYYMMDD)-0001.txt" and up once a file passes 3 MiB. Files older than 180 days
// are removed when the log is set up. Several threads may write into one log.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/win32/win_thread.h"

class NFileLog {
public:
    NFileLog(const char* folderName, const char* baseName, bool enabled);
    virtual ~NFileLog();
    NFileLog(const NFileLog&) = delete;
    NFileLog& operator=(const NFileLog&) = delete;

    // Appends one line "source(line)  [date time] message"; Write only when enabled.
    void Write(const char* sourcePath, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void WriteAlways(const char* sourcePath, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void WriteText(const char* sourcePath, int line, const char* text);

    // The file name for a date and index; a date other than the current one restarts at index 0.
    void GetFileName(char* buffer, std::size_t size, int year, int month, int day, int index);

    // The index the log continues in (the last file when it is below 3 MiB, else a new one);
    // sets the byte count to match.
    int FindLastIndex();

    bool IsValid() const { return m_valid != 0; }
    void SetValid(bool valid) { m_valid = valid ? 1 : 0; }

    const std::string& GetFolder() const { return m_folder; }
    int GetIndex() const { return m_index; }

private:
    std::string FileName(int year, int month, int day, int index) const;
    void RemoveOldFiles();
    void AppendFormatted(const char* sourcePath, int line, const char* format, va_list args)
        __attribute__((format(printf, 4, 0)));
    void AppendLine(const char* sourcePath, int line, const char* message);

    unsigned char m_valid = 0;
    unsigned char m_enabled = 0;
    CRITICAL_SECTION m_lock;
    std::string m_folder;
    std::string m_baseName;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_index = 0;
    int m_bytes = 0;
};
