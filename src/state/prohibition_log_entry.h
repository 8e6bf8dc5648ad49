// One chat prohibition the player gave, as the prohibition log keeps it, and the log's
// export to its binary file and to a readable text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SProhibitionLogEntry {
    static constexpr std::size_t kNameSize = 32;
    std::int32_t actorId = 0;
    std::int32_t actorId2 = 0; // the id read from the found actor; equal to the first
    std::int32_t minutes = 0;
    std::int32_t date = 0; // day + month * 256 + year * 65536
    std::int32_t time = 0; // second + minute * 256 + hour * 65536
    char accountName[kNameSize] = {};
    char targetName[kNameSize] = {};
    char giverName[kNameSize] = {};
};

// "ProhibitionLog.gd": the entry count, then per entry the three names (each a length
// with its zero and the bytes), the two ids, the minutes, the date and the time.
std::string BuildProhibitionLogFile(const std::vector<SProhibitionLogEntry>& log);
// "ProhibitionLog.txt": one line per entry.
std::string BuildProhibitionLogText(const std::vector<SProhibitionLogEntry>& log);
// Writes both files into the folder ("" for the current one); nothing for an empty log.
// False when a file could not be written.
bool ExportProhibitionLog(const std::vector<SProhibitionLogEntry>& log, const std::string& folder = std::string());
