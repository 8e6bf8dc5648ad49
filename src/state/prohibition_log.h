// The chat prohibitions the player gave, as the file "ProhibitionLog.gd" keeps them: a
// count, then per entry three length-prefixed texts (with their zero) and five numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SProhibitionLogEntry {
    static constexpr std::size_t kTextSize = 32; // each text holds at most 31 bytes
    std::int32_t actorId = 0;
    std::int32_t foundActorId = 0;
    std::int32_t minutes = 0;
    std::int32_t date = 0; // day + month * 256 + year * 65536
    std::int32_t time = 0; // second + minute * 256 + hour * 65536
    std::string accountName;
    std::string targetName;
    std::string giverName;
};

// The file's name in the current folder.
extern const char* const kProhibitionLogFile;
// What the log stores for an account name nobody asked for.
extern const char* const kUnassignedAccountName;

// Cuts a text to what an entry's field holds.
std::string FitProhibitionText(const std::string& text);
// The whole file for these entries.
std::string EncodeProhibitionLog(const std::vector<SProhibitionLogEntry>& entries);
// Appends the entries of the file's bytes. A text whose length is 0 or runs past the end
// ends the reading (nothing after it can be found); a longer text keeps its first 31 bytes.
// The count is believed only as far as whole entries follow. Answers the entries read.
std::size_t DecodeProhibitionLog(const std::string& bytes, std::vector<SProhibitionLogEntry>& entries);
