// Starting another program. The command line is split into arguments the way Windows
// programs split theirs (blanks separate, double quotes group) and handed to the program
// directly, never to a shell. A program name without a folder is looked for in the
// current folder only.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/kernel_object.h"
#include "platform/win32/win_types.h"

constexpr DWORD STARTF_USESHOWWINDOW = 0x1;

struct STARTUPINFOA {
    DWORD cb;
    DWORD dwFlags;
    WORD wShowWindow;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Starts the program; its handle can be waited on and must be closed. Only descriptors
// 0 to 2 are passed on when inheritHandles is FALSE. The window-show values have no
// effect here. hThread is always null.
BOOL CreateProcessA(const char* applicationName, char* commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, const char* currentDirectory,
                    STARTUPINFOA* startupInfo, PROCESS_INFORMATION* processInformation);

// STILL_ACTIVE while the program runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

namespace platform {

// The arguments of a Windows-style command line.
std::vector<std::string> SplitCommandLine(const char* commandLine);

// Makes the system show `line` as this program's arguments (ps, /proc/<pid>/cmdline) by
// rewriting the argument area that argv points into; the line must be no longer than the
// arguments joined by blanks. The area's old bytes are all overwritten. False, changing
// nothing, when the arguments do not lie one after another in one area.
bool ShowArgumentsAs(int argc, char** argv, const char* line);

// The system writes no core dump of the process from now on and other processes of the
// user may not read its memory: for the time secrets such as a typed password live in it.
void KeepProcessOutOfCoreDumps();

} // namespace platform
