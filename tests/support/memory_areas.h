// What the kernel says of the process's own memory areas.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The flags of the memory area holding `address`, from /proc/self/smaps, each followed by
// a blank ("dd": left out of core dumps); empty when no area holds it.
std::string AreaFlags(const void* address);

// A range of memory a scan passes over (the caller's own copy of what it looks for).
using IgnoredRange = std::pair<const void*, std::size_t>;
// Whether the bytes occur anywhere a core dump of the process would hold them: every
// readable area except those marked "dd", outside the ignored ranges.
bool DumpedMemoryHolds(const std::string& bytes, const std::vector<IgnoredRange>& ignored);

} // namespace testsupport
