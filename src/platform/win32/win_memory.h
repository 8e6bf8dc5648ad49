// The machine's memory figures.
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    std::size_t dwTotalPhys;
    std::size_t dwAvailPhys;
    std::size_t dwTotalPageFile;
    std::size_t dwAvailPageFile;
    std::size_t dwTotalVirtual;
    std::size_t dwAvailVirtual;
};

// The physical memory in total and free; the page-file and virtual figures repeat them.
void GlobalMemoryStatus(MEMORYSTATUS* status);
