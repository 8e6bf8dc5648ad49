#include "app/startup_services.h"

#include "app/crash_dump.h"
#include "app/intro_movie.h"
#include "app/mode_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/renderer.h"
#include "net/network.h"

namespace {

void RunLoginMode() { g_modeMgr.Run(MODE_LOGIN, "login.rsw"); }

// The shared guild-flag model of the animation bank.
void LoadGuildFlagModel() {
    g_grannyAnimBank.Init();
    g_grannyAnimBank.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0);
}

// Start-up installs the crash handler with an empty callback.
void NoCrashCallback() {}
bool InstallCrashHandlerForStartup() { return InstallCrashHandler(NoCrashCallback); }

// The renderer goes first, then the device.
void ReleaseDevice() {
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
}

StartupServices g_services;

} // namespace

StartupServices::StartupServices()
    : installCrashHandler(InstallCrashHandlerForStartup), removeCrashHandler(RemoveCrashHandler),
      loadGuildFlagModel(LoadGuildFlagModel), releaseDevice(ReleaseDevice), playIntroMovie(PlayIntroMovie),
      initNetwork(InitNetwork), shutdownNetwork(ShutdownNetwork), runMainLoop(RunLoginMode) {}

StartupServices& GetStartupServices() { return g_services; }

void ResetStartupServices() { g_services = StartupServices(); }
