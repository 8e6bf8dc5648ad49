// The sounds and effect files of the demo world's fight, heal and level-up: the client plays
// them from the demo folder as it would from a real game's data.
#pragma once

#include <string>
#include <vector>

#include "demo/demo_world.h"

namespace demo {

// A short tone of `hz` fading out over `ms`: 16-bit mono PCM at 22050 Hz.
std::string Tone(int hz, int ms);

// The heal's and the level-up's sounds, pictures and animations, and the small flame
// sprite a blow's effect shows.
void AddEffectFiles(std::vector<DemoFile>& files);

} // namespace demo
