// The crash handler: when a fatal signal or an uncaught exception ends the program, it
// writes a dump beside the executable ("<folder>/<name>.<yyyymmddhhmmss>.dmp"), collects a
// short report and shows it in a dialog from which the user can copy it.
#pragma once

#include <cstddef>

#include "platform/crash/crash_signals.h"

using CrashCallback = void (*)();

constexpr std::size_t kCrashReportCapacity = 16384;
constexpr int kCrashReportMessageId = 1942;

// Records the program's folder and name, stores the callback and installs the filter;
// false when a handler is installed already.
bool InstallCrashHandler(CrashCallback callback);
// The same for a given program path (tests).
bool InstallCrashHandlerFor(const char* modulePath, CrashCallback callback);
// Removes the handler and puts back the handling found at installation.
void RemoveCrashHandler();

// 1 when the dump was written, else 0; the callback runs either way. Runs on the
// crashed thread and calls only async-signal-safe functions.
int CrashDumpFilter(const platform::CrashContext* context);

// Empties the report text (the program shows it once, at its one crash).
void ClearCrashReport();

// "<folder><separator><name>.<yyyymmddhhmmss>.dmp" into `out`; false when it doesn't fit.
bool FormatCrashDumpPath(char* out, std::size_t capacity, const char* folder, char separator, const char* name,
                         const platform::CrashTime& time);
