// The files a demo run asked for and did not find.
#pragma once

#include <string>
#include <vector>

namespace demotest {

// Forgets the misses recorded so far and records every file the client fails to find.
void StartRecordingMisses();

// The misses a demo run may not have: all but sounds and music, which nothing needs to show,
// and the player's own saved files under "SaveData\", which a first run has not written yet.
std::vector<std::string> UnexpectedMisses();

} // namespace demotest
