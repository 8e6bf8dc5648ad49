// The launcher's command line: account and password after "id:" and "pw:", "Replay",
// one edition switch (which picks the edition archive and the client-info file) and
// "/account:". The line is searched by substring; the order of its parts does not matter.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win_types.h"

constexpr std::size_t kCmdLineFieldSize = 64; // 63 characters and the terminator

// Process-wide values of this run.
extern char g_cmdLineAccount[kCmdLineFieldSize];
// On a page of its own that core dumps leave out.
extern char (&g_cmdLinePassword)[kCmdLineFieldSize];
// Set before the command line is parsed; the login mode uses the two fields once and clears it.
extern BYTE g_cmdLineLoginPending;
extern BYTE g_isReplayMode;
// 1 when the command line holds "1vim1" (the item-information loader reads the test file).
extern int g_testServerFlag;
// 1 when the command line holds "1wen1".
extern BYTE g_isRegionalPublisher;
// The login mode's first sub-state (3 until start-up sets it).
extern int g_firstLoginState;

// A row of the edition table: the first row whose switch occurs wins.
struct EditionRow {
    const char* switchText;     // null for the row of every other accepted switch
    const char* archive;        // the edition archive, or null
    const char* clientInfoFile; // the client-info file
    int serverType;             // -1: unchanged
};

// The accepted switches in the order they are tested.
constexpr int kEditionSwitchCount = 19;
extern const char* const kEditionSwitches[kEditionSwitchCount];

// The first accepted switch found in the line, or null.
const char* FindEditionSwitch(const char* commandLine);
// The edition row for the line (the last row when no listed switch occurs).
const EditionRow& SelectEdition(const char* commandLine);

// Copies the values after "id:" and "pw:" (each up to the next blank, at most 63
// characters) into the two fields; false, changing nothing, when either is missing.
bool ParseLoginFields(const char* commandLine);
// The client-info file name after "/account:" (up to a NUL, tab or blank, at most 63
// characters); false when the line holds none.
bool GetAccountFileName(const char* commandLine, std::string& fileName);

// The test-server flag becomes 1 when the line holds "1vim1", else 0.
void SetTestServerFlag(const char* commandLine);

// Overwrites with blanks every value that follows "pw:" in the text, in place.
void WipePasswordArgument(char* text);
// Appends the text to the line with every value that follows "pw:" left out; the value's
// characters are never copied.
void AppendWithoutPassword(std::string& line, const char* text);
// Overwrites the password field.
void ClearCommandLinePassword();
// The login mode has used the two fields for its login request: the password is
// overwritten and the command-line login is no longer pending.
void EndCommandLineLogin();
// Zero-fills memory in a way the compiler may not drop.
void SecureZero(void* memory, std::size_t size);

// Back to the values at program start (tests).
void ResetCommandLineValues();
