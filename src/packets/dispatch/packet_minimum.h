// The per-id length floor that both dispatches (login and game, live and replay) apply
// before a packet reaches its handler.
//
// Usage:
//
//     if (!MeetsPacketMinimum(packetId, length)) {
//         ++g_packetFramingErrors; // then handle it like an id without a route
//     }
#pragma once

#include <cstddef>

// The smallest total length a packet of `id` may have, from the packet length table: the
// length of a fixed-length id; the header and fixed fields of a variable one; 4 (id and
// length field) for an id the table does not give.
int GetPacketMinimum(int id);

// False when `length` is shorter than the minimum of `id`: the packet is a framing error
// and goes to no handler.
bool MeetsPacketMinimum(int id, std::size_t length);
// The same against a minimum the caller holds (a route row's own minimum).
bool MeetsMinimumLength(std::size_t length, int minimum);

// Packets refused by either dispatch for being shorter than their minimum.
extern int g_packetFramingErrors;
