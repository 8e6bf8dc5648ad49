/*
 * Compares a packet's length with the minimum the length table gives for its id; a minimum of zero
 * or less accepts any length.
 */
#include "packets/dispatch/packet_minimum.h"

#include "net/packet_length_table.h"

int g_packetFramingErrors = 0;

int GetPacketMinimum(int id) { return g_packetLengthTable.GetLengthInfo(id).second; }

bool MeetsPacketMinimum(int id, std::size_t length) { return MeetsMinimumLength(length, GetPacketMinimum(id)); }

bool MeetsMinimumLength(std::size_t length, int minimum) {
    return minimum <= 0 || length >= static_cast<std::size_t>(minimum);
}
