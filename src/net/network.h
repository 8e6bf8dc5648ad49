// Start-up and clean-up of the socket library, and the send and receive entry points
// that the connection calls.
#pragma once

#include "platform/winsock/winsock.h"

// Starts the socket library (version 1.1) and takes "send" and "recv" from "ws2_32.dll".
// On failure shows "Failed to load Winsock library!" and returns false. A missing entry
// point is reported in a "Module Hooking Error" box and replaced by the linked function.
bool InitNetwork();

// Cleans the socket library up and releases the module.
void ShutdownNetwork();

// The entry points in force (the linked functions until InitNetwork has run).
winsock::SendProc GetNetworkSendProc();
winsock::RecvProc GetNetworkRecvProc();
