// The device and sound settings that a setup program leaves in the registry.
#pragma once

#include "platform/win32/win_types.h"

struct SetupSettings {
    DWORD isVoodoo = 0;
    DWORD showTipsAtStartup = 1;
    DWORD trilinearFilter = 0;
    BYTE guidDevice[16] = {};
    BYTE guidDriver[16] = {};
    DWORD soundMode = 0;
    DWORD speakerType = 0;
    DWORD digitalRateType = 0;
    DWORD digitalBitsType = 0;
    DWORD numSampleType = 2;
    char providerName[1024] = {};
};

extern SetupSettings g_setup;

// The setup program's own key under HKEY_LOCAL_MACHINE.
extern const char* const kSetupProgramKey;

// 1 when both the setup program's key and the registry root exist (the values are
// then read), 0 otherwise.
int LoadSetupSettings();

// Writes what a setup program would, creating the two keys and every missing value
// (existing values stay); says so on standard error the first time. False when the
// registry cannot be written.
bool WriteDefaultSetupSettings();

// LoadSetupSettings; when the settings are missing, writes the defaults and reads
// them. There is no separate setup program to wait for.
int EnsureSetupSettings();

// Back to the values at program start (tests).
void ResetSetupSettings();
