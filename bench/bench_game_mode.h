// Runs a body inside a running game mode on a map of the current folder, for one benchmark.
#pragma once

#include <functional>

class CGameMode;

void RunInBenchGameMode(const char* mapName, std::function<void(CGameMode&)> body);
