// What the shell reads of the client information and the device, with the defaults it
// runs on before either is set up.
#pragma once

#include "platform/win32/win_types.h"

// From the client information.
DWORD ShellServiceType();
const char* ShellRegistryRoot();
const char* ShellProductName();
// The device's size; 640 x 480 until the device is started.
int ShellDeviceWidth();
int ShellDeviceHeight();

// The home page opened when the program is closed under service type 11.
extern const char* const kService11HomePage;
