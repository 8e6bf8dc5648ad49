// Replacing the launcher by the update file it left behind, and starting programs.
#pragma once

#include "platform/win32/win_types.h"

// When the update file exists and the player agrees, moves it over the launcher in one
// rename (a failed rename leaves the old launcher in place) and starts the launcher.
// True when the launcher was replaced and started; the caller then ends the program.
bool ApplyLauncherUpdate(const char* launcher, const char* update);

// Starts the program that the command line names, without a shell; its handle (to be
// closed by the caller), or null when it could not be started.
HANDLE RunProgram(const char* commandLine);
