// Reading the chat prohibition log "ProhibitionLog.gd" back into its entries; the entries
// and the file's writer are in prohibition_log_entry.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "state/prohibition_log_entry.h"

// The file's name in the current folder.
extern const char* const kProhibitionLogFile;
// What the log stores for an account name nobody asked for.
extern const char* const kUnassignedAccountName;

// Stores a text in an entry's name field: at most 31 bytes, terminated.
void SetProhibitionName(char (&field)[SProhibitionLogEntry::kNameSize], const std::string& text);
std::string GetProhibitionName(const char (&field)[SProhibitionLogEntry::kNameSize]);
// Appends the entries of the file's bytes. A text whose length is 0 or runs past the end
// ends the reading (nothing after it can be found); a longer text keeps its first 31 bytes.
// The count is believed only as far as whole entries follow. Answers the entries read.
std::size_t DecodeProhibitionLog(const std::string& bytes, std::vector<SProhibitionLogEntry>& entries);
