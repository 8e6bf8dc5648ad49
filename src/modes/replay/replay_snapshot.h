// The game-state snapshot chunks of a replay file: one writer and one reader per chunk
// (3, 4, 6 to 13), the reset of the members a replay starts without, the builders of the
// skill-list packets recording writes first, and the table of chunk owners in the order a
// recording writes them. Every chunk is a run of tagged entries {u16 tag, u32 length,
// data} from its begin tag to its end tag.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32/win_types.h"

class CReplaySnapshot {
public:
    // Writers: the chunk's bytes (chunk 11 has none).
    static std::vector<BYTE> MakeChunk3();
    static std::vector<BYTE> MakeChunk4();
    static std::vector<BYTE> MakeChunk6();
    static std::vector<BYTE> MakeChunk7();
    static std::vector<BYTE> MakeChunk8();
    static std::vector<BYTE> MakeChunk9();
    static std::vector<BYTE> MakeChunk10();
    static std::vector<BYTE> MakeChunk11() { return {}; }
    static std::vector<BYTE> MakeChunk12();
    static std::vector<BYTE> MakeChunk13();

    // Readers: the offset just after the end tag, the chunk's length when it has none, or
    // -1 for an empty chunk or one that does not start with its begin tag (nothing restored).
    static int ReadChunk3(const std::vector<BYTE>& chunk);
    static int ReadChunk4(const std::vector<BYTE>& chunk);
    static int ReadChunk6(const std::vector<BYTE>& chunk);
    static int ReadChunk7(const std::vector<BYTE>& chunk);
    static int ReadChunk8(const std::vector<BYTE>& chunk);
    static int ReadChunk9(const std::vector<BYTE>& chunk);
    static int ReadChunk10(const std::vector<BYTE>& chunk);
    static int ReadChunk11(const std::vector<BYTE>&) { return -1; }
    static int ReadChunk12(const std::vector<BYTE>& chunk);
    static int ReadChunk13(const std::vector<BYTE>& chunk);

    // The members a replay starts without, set before chunk 3 is read.
    static void ResetForPlayback();
    // 0x10F (the player's skills), 0x235 (the homunculus's) or 0x29D (the mercenary's) in
    // their wire layout: u16 id, u16 length 4 + 37 x n, then the 37-byte entries. Empty
    // for an empty list or another id.
    static std::vector<BYTE> MakeSkillListPacket(int packetId);
    // The 29-byte status-change packet of the timed status 673, written at recording start
    // while that status's value is not 0.
    static std::vector<BYTE> MakeStatusPacket(std::uint32_t accountId, std::uint32_t value);
};

// One owner of a snapshot chunk: its id, its writer and its reader.
struct SReplayChunkOwner {
    int id;
    std::function<std::vector<BYTE>()> write;
    std::function<int(const std::vector<BYTE>&)> read;
};

// The owners in the order a recording writes them (23, 3, 4, 6 to 13, 21, 17, 14, 15, 16,
// 22, 19, 18, 20), one row each. The game mode's chunks (21, 17, 14, 15, 16, 22) are those
// of the running game mode.
const std::vector<SReplayChunkOwner>& GetReplayChunkOwners();
// The owner of a chunk id, or null.
const SReplayChunkOwner* FindReplayChunkOwner(int id);
