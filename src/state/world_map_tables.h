// The game state's world-map position tables scaled from their 1280 x 1024 layout to the
// screen below the world map's title strip.
#pragma once

class CGameState;

// x * W / 1280 and y * (H - 17) / 1024 + 17, rounded; true.
bool ScaleWorldMapTables(CGameState& state);
