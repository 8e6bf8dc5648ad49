// Item updates the server confirms, the guild emblem files and the default resources.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/res.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/spr_res.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"

namespace {

// The default sprites every screen uses, kept loaded for the whole run.
constexpr const char* kShadowFiles[] = {"shadow.act", "shadow.spr"};
// "이팩트\숫자": the number sprite.
constexpr const char* kFullSizeFiles[] = {"cursors.act", "cursors.spr",
                                          "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.act",
                                          "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.spr"};

void GetAndLock(const char* name) {
    if (CRes* res = CResMgr::GetInstance().Get(name)) {
        res->Lock();
    }
}

} // namespace

void CGameState::UpdateInventoryItem(const SItemRecord& record, std::uint8_t notify) {
    auto found = std::find_if(m_inventory.begin(), m_inventory.end(),
                              [&record](const SItemRecord& entry) { return entry.index == record.index; });
    if (found != m_inventory.end()) {
        if (record.count != 0) {
            found->AssignCore(record);
        } else {
            m_inventory.erase(found);
        }
    } else if (record.count != 0) {
        // An update of an item that is not there adds it, but never as an empty record.
        m_inventory.push_back(record);
    }
    if (notify != 0) {
        GetGameStateWindows().NotifyItemsChanged();
    }
}

void CGameState::MarkInventoryItemBusy(std::int32_t index) {
    auto found = std::find_if(m_inventory.begin(), m_inventory.end(),
                              [index](const SItemRecord& entry) { return entry.index == index; });
    if (found != m_inventory.end()) {
        found->dragLocked = 1;
        GetGameStateWindows().NotifyItemsChanged();
    }
}

bool CGameState::SaveGuildEmblem(const void* data, std::uint32_t length, int guildId, int version,
                                 const std::string& baseFolder) {
    if (guildId != 0 && guildId == m_guildId) {
        m_guildEmblemVersion = version;
    }
    // Emblem bytes come from the server: more than an emblem file can hold is not written.
    if (data == nullptr || length > kMaxEmblemBytes) {
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(baseFolder) / "_tmpEmblem";
    std::error_code error;
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
        return false;
    }
    const std::string prefix = m_emblemFolder + "_" + std::to_string(guildId) + "_";
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".ebm") == 0) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
            fs::remove(entry.path(), error);
        }
    }
    const fs::path file = folder / (prefix + std::to_string(version) + ".ebm");
    FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, length, out) == length;
    std::fclose(out);
    return written;
}

void CGameState::PreloadDefaultResources() {
    for (const char* name : kShadowFiles) {
        GetAndLock(name);
    }
    const bool halveWidth = g_halveSpriteWidth;
    const bool halveHeight = g_halveSpriteHeight;
    g_halveSpriteWidth = false;
    g_halveSpriteHeight = false;
    for (const char* name : kFullSizeFiles) {
        GetAndLock(name);
    }
    g_halveSpriteWidth = halveWidth;
    g_halveSpriteHeight = halveHeight;
}
