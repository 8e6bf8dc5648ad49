// Field encodings and value rules shared by many received packets: the packed 3-byte cell
// position with a direction, the packed 6-byte walk, the folding of job ids to their base
// number, the sex some jobs force, and the statuses whose entries accumulate.
#pragma once

#include <cstddef>

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

struct SPackedPosition {
    int x = 0;   // 0..1023
    int y = 0;   // 0..1023
    int dir = 0; // 0..15
};

struct SPackedMove {
    int x0 = 0; // start cell
    int y0 = 0;
    int x1 = 0; // goal cell
    int y1 = 0;
    int subX = 0; // where in the start cell the walker stands, in sixteenths
    int subY = 0;
};

// Decodes 3 bytes (most significant bits first): x 10 bits, y 10 bits, direction 4 bits.
void DecodePackedPosition(const BYTE* bytes, int& x, int& y, int& dir);
// Decodes 6 bytes: start x and y, goal x and y (10 bits each), sub-cell x and y (4 bits each).
void DecodePackedMove(const BYTE* bytes, int& x0, int& y0, int& x1, int& y1, int& subX, int& subY);

// The same at an offset of a packet; a field past the packet's end gives zeros (and a
// failed read).
SPackedPosition ReadPackedPosition(const CPacketReader& packet, std::size_t offset);
SPackedMove ReadPackedMove(const CPacketReader& packet, std::size_t offset);

// Folds the advanced, baby and later job ids to the base number the rules test; any other
// id as it is.
int GetBaseJob(int job);
// The sex a job forces (1 or 0), or `sex` for a job that forces none.
int GetSexForJob(int job, int sex);
// True for the statuses whose entries accumulate in the player's status list (40 and 42).
bool IsStackingStatus(int statusId);
