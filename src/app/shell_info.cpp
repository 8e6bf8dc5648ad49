/*
 * Answers the shell's queries from g_clientInfo and g_3dDevice, with a default for an empty text
 * or a size that is not positive.
 */
#include "app/shell_info.h"

#include "graphics/3d_device.h"
#include "locale/client_info.h"

const char* const kService11HomePage = "https://www.norvalesoft.com/tessaran/";

DWORD ShellServiceType() { return g_clientInfo.ServiceType; }

const char* ShellRegistryRoot() {
    // Callers may get a pointer into g_clientInfo, which goes stale when that text changes.
    return g_clientInfo.RegistryRoot.empty() ? kClientRegistryRoot : g_clientInfo.RegistryRoot.c_str();
}

const char* ShellProductName() {
    return g_clientInfo.ProductName.empty() ? kClientProductName : g_clientInfo.ProductName.c_str();
}

int ShellDeviceWidth() { return g_3dDevice.GetWidth() > 0 ? g_3dDevice.GetWidth() : 640; }

int ShellDeviceHeight() { return g_3dDevice.GetHeight() > 0 ? g_3dDevice.GetHeight() : 480; }
