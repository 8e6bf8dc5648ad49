#include "app/startup_services.h"

#include "app/mode_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "net/network.h"

namespace {

void RunLoginMode() { g_modeMgr.Run(MODE_LOGIN, "login.rsw"); }

// The renderer goes first, then the device.
void ReleaseDevice() {
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
}

StartupServices g_services;

} // namespace

StartupServices::StartupServices()
    : releaseDevice(ReleaseDevice), initNetwork(InitNetwork), shutdownNetwork(ShutdownNetwork),
      runMainLoop(RunLoginMode) {}

StartupServices& GetStartupServices() { return g_services; }

void ResetStartupServices() { g_services = StartupServices(); }
