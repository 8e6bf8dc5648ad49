// Counts the heap allocations made through operator new while counting is on.
#pragma once

namespace testsupport {

void SetCountAllocations(bool on);
long AllocationCount();

} // namespace testsupport
