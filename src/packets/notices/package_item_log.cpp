// The package item test log: the server lists what a package item unpacked into, and the
// client writes the list to a dated text file in "PackageItemTest" under the start folder.
// The name comes from the item table, so it is made a plain file name first; a file that
// is there already is never overwritten.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "gamedata/item_record.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/misc_notice_packets.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_time.h"

namespace {

constexpr const char* kLogFolder = "\\PackageItemTest";
constexpr std::size_t kEntriesOffset = 8;
constexpr std::size_t kEntrySize = 10;
constexpr std::size_t kMaxNameBytes = 100;
// Numbered names tried after the dated one before the handler gives up.
constexpr int kMaxNumberedNames = 999;

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string BaseName(std::int32_t itemId) {
    SItemRecord record;
    record.Clear();
    record.SetItemId(itemId);
    std::string name;
    record.GetBaseName(name);
    return name;
}

// The dated name without its ending: "<folder>\<name>(year_month_day)".
std::string DatedName(const std::string& folder, const std::string& name) {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return folder + "\\" + name + "(" + std::to_string(today.wYear) + "_" + std::to_string(today.wMonth) + "_" +
           std::to_string(today.wDay) + ")";
}

// Creates the first free name of the dated one and its numbered ones; an invalid handle
// when none is free or the file cannot be made.
HANDLE CreateLogFile(const std::string& dated) {
    for (int number = 0; number <= kMaxNumberedNames; ++number) {
        const std::string path = dated + (number == 0 ? std::string() : "_" + std::to_string(number)) + ".txt";
        if (Exists(path)) {
            continue;
        }
        return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return INVALID_HANDLE_VALUE;
}

std::string LogText(const CPacketReader& packet) {
    std::string text = "============================START============================\n";
    long long total = 0;
    for (CPacketReader entry : packet.Entries(kEntriesOffset, kEntrySize)) {
        const std::int32_t count = entry.I32(6);
        text +=
            BaseName(entry.I32(0)) + "\t\t\t" + std::to_string(count) + "\t(" + std::to_string(entry.U16(4)) + ")\n";
        total += count;
    }
    text += "============================END============================\n";
    text += "Unpacked " + std::to_string(total) + " Packages\n";
    return text;
}

} // namespace

std::string MakePackageLogName(const std::string& name) {
    std::string safe = CutLine(name, kMaxNameBytes);
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("\"*/:<>?\\|", c) != nullptr) {
            c = '_';
        }
    }
    return safe.empty() ? std::string("_") : safe;
}

void OnPackageItemTestLog(CGameMode&, CPacketReader& packet, int) {
    // Without a start folder the log would land at the file system's root.
    if (g_programFolder.empty()) {
        return;
    }
    const std::string folder = g_programFolder + kLogFolder;
    if (!IsFolder(folder) && !CreateDirectoryA(folder.c_str(), nullptr)) {
        return;
    }
    const std::string name = MakePackageLogName(BaseName(packet.I32(4)));
    HANDLE file = CreateLogFile(DatedName(folder, name));
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = LogText(packet);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
