#include "state/prohibition_log.h"

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

const char* const kProhibitionLogFile = "ProhibitionLog.gd";
const char* const kUnassignedAccountName = "not Assigned AccountName";

namespace {

void WriteText(CByteWriter& writer, const std::string& text) {
    const std::string fitted = FitProhibitionText(text);
    writer.U32(static_cast<std::uint32_t>(fitted.size() + 1));
    writer.Bytes(fitted);
    writer.U8(0);
}

bool ReadText(CByteReader& reader, std::string& text) {
    std::uint32_t length = 0;
    if (!reader.U32(length) || length == 0 || length > reader.Remaining()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(reader.Current());
    std::string stored(bytes, length);
    stored.resize(stored.find('\0') != std::string::npos ? stored.find('\0') : stored.size());
    text = FitProhibitionText(stored);
    return reader.Skip(length);
}

} // namespace

std::string FitProhibitionText(const std::string& text) {
    std::string fitted = text.substr(0, text.find('\0'));
    if (fitted.size() > SProhibitionLogEntry::kTextSize - 1) {
        fitted.resize(SProhibitionLogEntry::kTextSize - 1);
    }
    return fitted;
}

std::string EncodeProhibitionLog(const std::vector<SProhibitionLogEntry>& entries) {
    CByteWriter writer;
    writer.U32(static_cast<std::uint32_t>(entries.size()));
    for (const SProhibitionLogEntry& entry : entries) {
        WriteText(writer, entry.accountName);
        WriteText(writer, entry.targetName);
        WriteText(writer, entry.giverName);
        writer.I32(entry.actorId);
        writer.I32(entry.foundActorId);
        writer.I32(entry.minutes);
        writer.I32(entry.date);
        writer.I32(entry.time);
    }
    return writer.Data();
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
        if (!ReadText(reader, entry.accountName) || !ReadText(reader, entry.targetName) ||
            !ReadText(reader, entry.giverName) || !reader.I32(entry.actorId) || !reader.I32(entry.foundActorId) ||
            !reader.I32(entry.minutes) || !reader.I32(entry.date) || !reader.I32(entry.time)) {
            break;
        }
        entries.push_back(entry);
        ++read;
    }
    return read;
}
