/*
 * Holds the single table of shell hooks and answers the shell's queries from it and from
 * g_clientInfo. An empty text or an unset size hook gives a built-in default.
 */
#include "app/shell_hooks.h"

#include "app/client_info.h"

namespace {

ShellHooks g_shellHooks;

} // namespace

const char* const kService11HomePage = "https://www.norvalesoft.com/tessaran/";

ShellHooks& GetShellHooks() { return g_shellHooks; }

void ResetShellHooks() { g_shellHooks = ShellHooks{}; }

DWORD ShellServiceType() { return g_clientInfo.ServiceType; }

const char* ShellRegistryRoot() {
    // The pointer may refer to text owned by g_clientInfo, so it should not outlive a change
    // there.
    return g_clientInfo.RegistryRoot.empty() ? kClientRegistryRoot : g_clientInfo.RegistryRoot.c_str();
}

const char* ShellProductName() {
    return g_clientInfo.ProductName.empty() ? kClientProductName : g_clientInfo.ProductName.c_str();
}

int ShellDeviceWidth() { return g_shellHooks.deviceWidth != nullptr ? g_shellHooks.deviceWidth() : 640; }

int ShellDeviceHeight() { return g_shellHooks.deviceHeight != nullptr ? g_shellHooks.deviceHeight() : 480; }
