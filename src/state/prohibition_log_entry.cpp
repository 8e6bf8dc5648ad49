/*
 * Exports the chat prohibition log in two forms built in memory from the same entries: a binary
 * file that DecodeProhibitionLog can read back, and a text file with one line per entry.
 * ExportProhibitionLog chooses the folder, builds both contents and writes each through WriteFile.
 */
#include "state/prohibition_log_entry.h"

#include <cstring>

#include "foundation/file.h"
#include "foundation/text_utils.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_file.h"

namespace {

// "%d분채금\t%d년 %d월 %d일\t%d시 %d분 %d초" (minutes of silence, year month day, hour minute second)
constexpr const char* kDurationAndDate = "%d\xBA\xD0\xC3\xA4\xB1\xDD\t%d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF\t"
                                         "%d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA";
constexpr std::size_t kFolderMax = 256;

// The name up to its zero, at most the field less one byte.
std::string FieldText(const char (&field)[SProhibitionLogEntry::kNameSize]) {
    return std::string(field, strnlen(field, sizeof(field) - 1));
}

// The stored length counts the terminating zero: "abc" is written as 4 and four bytes, an empty
// name as 1 and a single zero. A length of 0 is therefore never written, which matters because the
// reader stops at one.
void WriteName(CByteWriter& writer, const char (&field)[SProhibitionLogEntry::kNameSize]) {
    const std::string name = FieldText(field);
    writer.U32(static_cast<std::uint32_t>(name.size() + 1));
    writer.Bytes(name.c_str(), name.size() + 1);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::kWriteMode, false, true)) {
        return false;
    }
    // The result is kept so that the file is closed after a failed write too. The size comes from
    // the string, since both contents hold zero bytes.
    const bool written = file.Write(bytes.data(), static_cast<DWORD>(bytes.size()));
    file.Close();
    return written;
}

std::string CurrentFolder() {
    char folder[kFolderMax + 1] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
    // When the buffer is too small, GetCurrentDirectoryA returns the size it needs, which the
    // upper bound rejects; a failure returns 0. Both cases fall back to ".", which still names the
    // current folder.
    return length > 0 && length < sizeof(folder) ? std::string(folder, length) : std::string(".");
}

} // namespace

std::string BuildProhibitionLogFile(const std::vector<SProhibitionLogEntry>& log) {
    CByteWriter writer;
    // The count must match the entries written below, because the reader uses it to know how many
    // to expect.
    writer.U32(static_cast<std::uint32_t>(log.size()));
    for (const SProhibitionLogEntry& entry : log) {
        WriteName(writer, entry.accountName);
        WriteName(writer, entry.targetName);
        WriteName(writer, entry.giverName);
        writer.I32(entry.actorId);
        writer.I32(entry.actorId2);
        writer.I32(entry.minutes);
        writer.I32(entry.date);
        writer.I32(entry.time);
    }
    return writer.Data();
}

std::string BuildProhibitionLogText(const std::vector<SProhibitionLogEntry>& log) {
    std::string text;
    for (const SProhibitionLogEntry& entry : log) {
        // Each name keeps its terminating zero byte in the line.
        for (const auto* name : {&entry.accountName, &entry.targetName, &entry.giverName}) {
            text += FieldText(*name);
            text.push_back('\0');
            text += " - ";
        }
        text += std::to_string(entry.actorId) + " - " + std::to_string(entry.actorId2) + " - ";
        std::string when;
        // Unpacks the date and time. 14 March 2005 is stored as 2005 * 65536 + 3 * 256 + 14 =
        // 131400462; shifting right by 16 gives 2005, the middle byte 3 and the low byte 14.
        FormatString(when, kDurationAndDate, entry.minutes, entry.date >> 16, (entry.date >> 8) & 0xFF,
                     entry.date & 0xFF, entry.time >> 16, (entry.time >> 8) & 0xFF, entry.time & 0xFF);
        text += when + "\r\n";
    }
    return text;
}

bool ExportProhibitionLog(const std::vector<SProhibitionLogEntry>& log, const std::string& folder) {
    if (log.empty()) {
        // An empty log counts as success, and files from an earlier export are left as they are.
        return true;
    }
    const std::string base = folder.empty() ? CurrentFolder() : folder;
    // Both writes finish before the results are combined, so a failure of the binary file does not
    // keep the text file from being written.
    const bool binary = WriteFile(base + "\\ProhibitionLog.gd", BuildProhibitionLogFile(log));
    const bool text = WriteFile(base + "\\ProhibitionLog.txt", BuildProhibitionLogText(log));
    return binary && text;
}
