/*
 * Reinterprets the same 32 bits, without numeric conversion, both ways.
 */
#include "effects/primitives/actor_id_slot.h"

#include <bit>

float ActorIdToSlot(std::int32_t id) { return std::bit_cast<float>(id); }

std::int32_t ActorIdFromSlot(float slot) { return std::bit_cast<std::int32_t>(slot); }
