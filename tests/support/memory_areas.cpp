/*
 * Searches the process's own memory for a byte string, as far as a core dump would contain it, and
 * looks up the flags of a single area. Both read /proc/self/smaps, where a header line with an
 * address range opens each area and a VmFlags line further down belongs to the last header. The
 * scan lists the areas first, then copies the readable, dumped ones into a buffer chunk by chunk
 * and searches the copy.
 */
#include "support/memory_areas.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

struct Area {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
    // Stays true unless a VmFlags line says otherwise, so an area without that line is still
    // scanned.
    bool dumped = true;
};

// The areas of /proc/self/smaps with their read permission and whether dumps leave them out.
std::vector<Area> Areas() {
    std::vector<Area> areas;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        Area area;
        char dash = 0;
        std::string perms;
        std::istringstream range(line);
        // A header has a dash between two hex numbers and its first blank before any colon; a line
        // such as "Size: 4 kB" fails this.
        if (range >> std::hex >> area.start >> dash >> area.end >> perms && dash == '-' &&
            line.find(':') > line.find(' ')) {
            area.readable = !perms.empty() && perms[0] == 'r';
            areas.push_back(area);
        } else if (!areas.empty() && line.rfind("VmFlags:", 0) == 0) {
            // The added blank lets "dd" match as a whole word even when it is the last flag on the
            // line.
            areas.back().dumped = (line + " ").find(" dd ") == std::string::npos;
        }
    }
    return areas;
}

bool Ignored(std::uintptr_t address, std::size_t size, const std::vector<IgnoredRange>& ignored) {
    return std::any_of(ignored.begin(), ignored.end(), [&](const IgnoredRange& range) {
        const auto start = reinterpret_cast<std::uintptr_t>(range.first);
        // Partial overlap is enough: with 0x100 to 0x110 ignored, an 8-byte match at 0x10c is
        // passed over.
        return address < start + range.second && start < address + size;
    });
}

} // namespace

std::string AreaFlags(const void* address) {
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inside = start <= where && where < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            // "VmFlags:" has eight characters, so the blank before the first flag stays and a
            // search for " dd " works at either end.
            return line.substr(8) + " ";
        }
    }
    return "";
}

bool DumpedMemoryHolds(const std::string& bytes, const std::vector<IgnoredRange>& ignored) {
    // An empty string would match at every position.
    if (bytes.empty()) {
        return false;
    }
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<char> buffer(kChunk + bytes.size());
    std::vector<IgnoredRange> skipped = ignored;
    // The buffer receives copies of the memory scanned, so it would report itself once its own
    // area is read.
    skipped.emplace_back(buffer.data(), buffer.size());
    skipped.emplace_back(bytes.data(), bytes.size());
    for (const Area& area : Areas()) {
        if (!area.readable || !area.dumped) {
            continue;
        }
        // Chunks overlap by the length of the bytes less one, so no match falls between two.
        for (std::uintptr_t at = area.start; at < area.end; at += kChunk) {
            // With 4 bytes sought, a read takes up to 1048579 bytes while the step is 1048576, so
            // a match starting at offset 1048575 is still whole. The last read stops at the area's
            // end.
            const std::size_t want = std::min<std::uintptr_t>(kChunk + bytes.size() - 1, area.end - at);
            iovec local{buffer.data(), want};
            iovec remote{reinterpret_cast<void*>(at), want};
            // Memory that cannot be read gives an error or a short count here, where a plain read
            // through the pointer would end the process with a signal.
            const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
            if (got <= 0) {
                continue;
            }
            const char* begin = buffer.data();
            const char* end = begin + got;
            // After an ignored hit the search resumes one byte further, so overlapping matches are
            // tried too.
            for (const char* found = std::search(begin, end, bytes.begin(), bytes.end()); found != end;
                 found = std::search(found + 1, end, bytes.begin(), bytes.end())) {
                if (!Ignored(at + static_cast<std::uintptr_t>(found - begin), bytes.size(), skipped)) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace testsupport
