// Fills the shell's hooks with the subsystems of this program (start-up calls it once
// the client information has chosen the language object).
#pragma once

void InstallShellHooks();
