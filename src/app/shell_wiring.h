// Start-up connects the lower floors to the code above them that they call back into:
// the error box to the device, the Lua host's script functions to the message table and
// the current mode, the UI path resolver to the skin manager and the current mode, and the
// "weather" pairs of "etcinfo.txt" to the weather table.
#pragma once

void InstallStartupLinks();
// Undoes InstallStartupLinks (shut-down and tests).
void RemoveStartupLinks();
