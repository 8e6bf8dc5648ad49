// The program's entry: turns the launcher's command line into this run's account,
// edition and mode, starts every subsystem in a fixed order, runs the main loop and
// takes everything down again in a fixed order.
#pragma once

#include "platform/win32/win_types.h"

constexpr int kExitNormal = 0;
// Every start-up step that fails ends the program with this code.
constexpr int kExitFailed = 1;

// The text shown when the command line holds no edition switch (the edition's own
// text is not known before the client information is read).
extern const char* const kRunLauncherText;

// `commandLine` is the launcher's line; the password in it is overwritten with blanks
// once it has been read.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

// The login mode's first sub-state, 0 to 3, from the service and server types.
int GetFirstLoginState();

// The timer period start-up set with timeBeginPeriod (0 when none); shut-down ends it.
extern UINT g_timerPeriod;

// The folders start-up makes, each only when it does not exist.
void CreateFolderOnce(const char* name);

// Hands the window factory the classes of the framework, the controls and every window family.
void RegisterWindowClasses();
// Moves every "*.mp3" of the current folder into "BGM\", replacing a file of that name.
void MoveMusicIntoBgmFolder();
