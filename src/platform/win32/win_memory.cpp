/*
 * Fills the Win32 memory status from sysconf's page size and page counts.
 */
#include "platform/win32/win_memory.h"

#include <unistd.h>

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (status == nullptr) {
        return;
    }
    const long page = sysconf(_SC_PAGESIZE);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long free = sysconf(_SC_AVPHYS_PAGES);
    // sysconf returns -1 for a figure it lacks, which becomes 0 here.
    const std::size_t total = page > 0 && pages > 0 ? static_cast<std::size_t>(page) * pages : 0;
    const std::size_t available = page > 0 && free > 0 ? static_cast<std::size_t>(page) * free : 0;
    status->dwLength = sizeof(MEMORYSTATUS);
    // 4 GiB free of 16 gives 100 - 25 = 75; a zero total skips the division.
    status->dwMemoryLoad = total > 0 ? static_cast<DWORD>(100 - available * 100 / total) : 0;
    status->dwTotalPhys = total;
    status->dwAvailPhys = available;
    status->dwTotalPageFile = total;
    status->dwAvailPageFile = available;
    status->dwTotalVirtual = total;
    status->dwAvailVirtual = available;
}
