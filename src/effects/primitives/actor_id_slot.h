// An actor id carried in a float slot (the y of a vector handed to an effect, an element
// value of a primitive). The slot holds the id's 32 bits as they are, not its value as a
// number, so ids above 16,777,216 come back exact. Writers store with ActorIdToSlot,
// readers read with ActorIdFromSlot; everything between copies the slot unchanged.
#pragma once

#include <cstdint>

float ActorIdToSlot(std::int32_t id);
std::int32_t ActorIdFromSlot(float slot);
