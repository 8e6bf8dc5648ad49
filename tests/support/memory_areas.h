// What the kernel says of the process's own memory areas.
#pragma once

#include <string>

namespace testsupport {

// The flags of the memory area holding `address`, from /proc/self/smaps, each followed by
// a blank ("dd": left out of core dumps); empty when no area holds it.
std::string AreaFlags(const void* address);

} // namespace testsupport
