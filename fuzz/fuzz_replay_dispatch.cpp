// Replay files through the live game's dispatch: the input is a replay file; the replay
// manager opens it, the snapshot's options are read, and the game mode on the demo map
// (LiveGame) takes every record as its packet, as in a replay's playback. Boxes are
// answered Cancel and OK in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "live_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::LiveGame& game = fuzzsupport::LiveGame::Get();
    const char* name = fuzzsupport::WriteInput("replay.rrf", data, size);
    game.Play(std::string("data\\") + name, 0xAAAAAAAAu);
    fuzzsupport::Keep(static_cast<double>(game.FramesRun()));
    return 0;
}
