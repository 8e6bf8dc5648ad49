/*
 * Decodes the bytes of the prohibition log into entries and converts names between strings and the
 * entries' fixed fields. DecodeProhibitionLog reads the count, then for each entry three names
 * through ReadName and five numbers, in the order BuildProhibitionLogFile writes them.
 */
#include "state/prohibition_log.h"

#include <cstring>

#include "platform/io/byte_reader.h"

const char* const kProhibitionLogFile = "ProhibitionLog.gd";
const char* const kUnassignedAccountName = "not Assigned AccountName";

namespace {

bool ReadName(CByteReader& reader, char (&field)[SProhibitionLogEntry::kNameSize]) {
    std::uint32_t length = 0;
    // The length is checked against the remaining bytes before they are touched, so the search for
    // a zero below stays inside the buffer.
    if (!reader.U32(length) || length == 0 || length > reader.Remaining()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(reader.Current());
    SetProhibitionName(field, std::string(bytes, strnlen(bytes, length)));
    // Skips the stored length, not the length of the kept name, so the next field starts in the
    // right place even after a shortened name.
    return reader.Skip(length);
}

} // namespace

void SetProhibitionName(char (&field)[SProhibitionLogEntry::kNameSize], const std::string& text) {
    // Zeroing the whole field first supplies the terminator, as the copy below leaves at least the
    // last byte alone.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), std::min(strnlen(text.c_str(), text.size()), sizeof(field) - 1));
}

std::string GetProhibitionName(const char (&field)[SProhibitionLogEntry::kNameSize]) {
    return std::string(field, strnlen(field, sizeof(field) - 1));
}

std::size_t DecodeProhibitionLog(const std::string& bytes, std::vector<SProhibitionLogEntry>& entries) {
    CByteReader reader(bytes.data(), bytes.size());
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return 0;
    }
    std::size_t read = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        SProhibitionLogEntry entry;
        if (!ReadName(reader, entry.accountName) || !ReadName(reader, entry.targetName) ||
            !ReadName(reader, entry.giverName) || !reader.I32(entry.actorId) || !reader.I32(entry.actorId2) ||
            !reader.I32(entry.minutes) || !reader.I32(entry.date) || !reader.I32(entry.time)) {
            // The half-read entry is dropped; those already appended stay.
            break;
        }
        entries.push_back(entry);
        ++read;
    }
    return read;
}
