#include "app/startup_services.h"

#include "app/mode_mgr.h"
#include "net/network.h"

namespace {

void RunLoginMode() { g_modeMgr.Run(MODE_LOGIN, "login.rsw"); }

StartupServices g_services;

} // namespace

StartupServices::StartupServices()
    : initNetwork(InitNetwork), shutdownNetwork(ShutdownNetwork), runMainLoop(RunLoginMode) {}

StartupServices& GetStartupServices() { return g_services; }

void ResetStartupServices() { g_services = StartupServices(); }
