// The files and texts a demo run asked for and did not find.
#pragma once

#include <string>
#include <vector>

namespace demotest {

// Forgets the misses recorded so far and records every file the client fails to find and
// every message it asks for.
void StartRecordingMisses();

// Stops recording (the run is over).
void StopRecordingMisses();

// The misses a demo run may not have: all but music and movies, which the demo leaves out,
// and the player's own saved files under "SaveData\", which a first run has not written yet.
// Every sound and effect the demo's world plays is in its folder.
std::vector<std::string> UnexpectedMisses();

// The messages the run asked for that the demo's message table leaves empty or without.
std::vector<int> MissingTexts();

} // namespace demotest
