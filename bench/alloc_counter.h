// Counts heap allocations made through operator new while counting is on (benchmarks only).
#pragma once

void SetCountAllocations(bool on);
long AllocationCount();
