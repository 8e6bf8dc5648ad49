#include "app/shell_hooks.h"

#include <cmath>

namespace {

ShellHooks g_shellHooks;

float DegreeToRadian(int degrees) {
    int reduced = ((degrees % 360) + 360) % 360;
    return static_cast<float>(reduced) / 180.0f * 3.141592f;
}

} // namespace

const char* const kService11HomePage = "https://www.norvalesoft.com/tessaran/";

ShellHooks& GetShellHooks() { return g_shellHooks; }

void ResetShellHooks() { g_shellHooks = ShellHooks{}; }

DWORD ShellServiceType() { return g_shellHooks.serviceType != nullptr ? g_shellHooks.serviceType() : 0; }

const char* ShellRegistryRoot() {
    return g_shellHooks.registryRoot != nullptr ? g_shellHooks.registryRoot() : "Software\\Norvale Soft\\Tessaran";
}

const char* ShellProductName() { return g_shellHooks.productName != nullptr ? g_shellHooks.productName() : "Tessaran"; }

int ShellDeviceWidth() { return g_shellHooks.deviceWidth != nullptr ? g_shellHooks.deviceWidth() : 640; }

int ShellDeviceHeight() { return g_shellHooks.deviceHeight != nullptr ? g_shellHooks.deviceHeight() : 480; }

float DegreeSin(int degrees) { return static_cast<float>(std::sin(static_cast<long double>(DegreeToRadian(degrees)))); }

float DegreeCos(int degrees) { return static_cast<float>(std::cos(static_cast<long double>(DegreeToRadian(degrees)))); }
