/*
 * Keeps one shared hook table; a reset overwrites it in place, so references stay valid.
 */
#include "app/startup_services.h"

namespace {

StartupServices g_services;

} // namespace

StartupServices& GetStartupServices() { return g_services; }

void ResetStartupServices() { g_services = StartupServices(); }
