// The replay reader on any file: opening it, feeding every record, a seek, and every
// snapshot chunk through its reader. Nothing may read outside the file or the chunks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = fuzzsupport::WriteInput("replay.rrf", data, size);
    CReplayMgr mgr;
    if (mgr.Open(std::string("data\\") + name, REPLAY_OPEN_READ)) {
        for (int id = 3; id <= 13; ++id) {
            const std::vector<BYTE> chunk = mgr.ReadChunk(id);
            if (const SReplayChunkOwner* owner = FindReplayChunkOwner(id)) {
                if (id < 18) {
                    const int end = owner->read(chunk);
                    if (end < -1 || end > static_cast<int>(chunk.size())) {
                        std::abort();
                    }
                }
            }
        }
        mgr.SetState(REPLAY_PLAY);
        mgr.Rewind();
        mgr.m_playClock = 0xFFFFFFFF;
        std::vector<BYTE> packet;
        WORD id = 0;
        std::size_t fed = 0;
        while (mgr.NextPacket(packet, id)) {
            if (packet.size() > size) {
                std::abort();
            }
            ++fed;
        }
        fuzzsupport::Keep(static_cast<double>(fed));
        mgr.Rewind();
        mgr.Seek(0xFFFFFFF0);
        mgr.SetState(REPLAY_IDLE);
    }
    g_gameState.Reset();
    return 0;
}
