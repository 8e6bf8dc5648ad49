// Fatal signals and uncaught exceptions reach one crash filter, which runs on the thread
// that crashed. What the filter calls must be async-signal-safe: the helpers below are.
// After the filter the previous handling of the signal follows (the signal is raised
// again), so the process ends as it would have without the filter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct CrashContext {
    int signal = 0;                // 0 for an uncaught exception
    int code = 0;                  // the signal's code
    const void* address = nullptr; // the faulting address
    const void* machine = nullptr; // the machine context at the fault (ucontext_t), or null
    const char* what = nullptr;    // the uncaught exception's text, or null
};

using CrashFilter = int (*)(const CrashContext& context);

// Installs the filter for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and for uncaught C++
// exceptions, with an alternate stack for the calling thread; false when installed already.
bool InstallCrashFilter(CrashFilter filter);
// Puts back the handlers, the terminate handler and the alternate stack found at installation.
void RemoveCrashFilter();

struct CrashTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// Local time without the time-zone machinery: the offset from UTC is taken at installation.
void GetCrashLocalTime(CrashTime* time);
// Replaces the clock (seconds since 1970, UTC) for tests; null restores the real one.
void SetCrashClock(std::int64_t (*clock)());

// Creates or replaces a file for writing, readable and writable by its owner only (0600);
// -1 on failure.
int CreateCrashFile(const char* hostPath);
void CloseCrashFile(int file);
// Writes the dump: the signal or exception, the thread, the registers, a backtrace and
// the memory map of the process. False when the file couldn't take it.
bool WriteCrashDump(int file, const CrashContext& context);

// The program that shows the report dialog (default: "tessaran-crash-report" beside the
// program, set at installation).
void SetCrashReportHelper(const char* path);
// Starts the helper with the report on its standard input and the code page as argument,
// and waits for it to end. Nothing when the helper can't be started.
void ShowCrashReport(const char* report, std::size_t length, unsigned codePage);

// Appends text to a fixed buffer without allocating; false when it didn't fit whole.
bool AppendCrashText(char* buffer, std::size_t capacity, std::size_t* length, const char* text);
// Decimal and hexadecimal texts without the C library's formatter.
void FormatCrashDecimal(char* out, std::size_t capacity, long long value, int minDigits);
void FormatCrashHex(char* out, std::size_t capacity, unsigned long long value);

} // namespace platform
