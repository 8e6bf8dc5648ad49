// The tables the game state fills at start-up in their fixed order: the map-name, music,
// view-point and world-map position tables, and the language reload.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/data_file_access.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "state/game_state.h"

namespace {

// Fills the game state's tables from data files, once in a fixed start-up order and again in part
// when the language changes. The two name tables share one loader that reads pairs of fields and
// sorts them by name. The view-point and map position files are parsed here one character at a
// time, with '#' closing a field and a line end dropping unfinished text. The map position load
// also builds a box around the rectangles of a group, and depends on its group count being reset
// beforehand.
constexpr std::size_t kTableRoom = 512;
constexpr std::size_t kViewPointValueCount = 9;
// More world-map groups than this are no count a world map has.
constexpr int kMaxMapPosGroups = 4096;

// Building a std::string from a null pointer is undefined, so a null field becomes empty text.
std::string FieldText(const char* field) { return field != nullptr ? field : ""; }

bool LoadPairTable(CTextTableReader& reader, const char* fileName, CGameState::TextPairTable& table) {
    table.clear();
    table.reserve(kTableRoom);
    std::vector<char*> fields;
    const bool ok = reader.ReadFields(fields, fileName, 0);
    // Fields are taken two at a time, so an odd field left at the end is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        table.emplace_back(FieldText(fields[i]), FieldText(fields[i + 1]));
    }
    // A stable sort keeps rows with the same name in file order.
    std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return ok;
}

// Grows box in place until it also contains rect. The fifth member is not touched: the box has it
// already, because it starts as a copy of a rectangle.
void Cover(CGameState::MapPosRect& box, const CGameState::MapPosRect& rect) {
    box.left = std::min(box.left, rect.left);
    box.top = std::min(box.top, rect.top);
    box.right = std::max(box.right, rect.right);
    box.bottom = std::max(box.bottom, rect.bottom);
}

} // namespace

// The results of the table loaders defined below are not looked at, so a data file that cannot be
// read leaves its table empty and start-up goes on.
void CGameState::LoadDataTables() {
    InitJobHitSounds();
    LoadMapObjLightTable();
    LoadMp3NameTable();
    LoadIndoorRswTable();
    LoadViewPointTable();
    InitSkillEffectTables();
    LoadMsgStringTable();
    g_forbiddenWordFilter.Load("manner.txt");
    LoadXmlTables();
    LoadMapNameTable();
    LoadItemTextTables();
    LoadFogParameterTable();
    InitShadowScales();
    LoadLuaFiles();
    InitWeaponHitSounds();
    InitJobSpriteTables();
    InitJobNames();
    BuildChatCommands();
    ResetPlayerState();
    ClearGameLists();
    ClearInventoryAndEquipment();
    // The short-cut texts start from message-table texts, so they follow the message table.
    LoadShortCutTexts();
    LoadBuyingStoreItemList();
    m_worldViewLoaded = 0;
    // LoadMapPosTable takes the group count from the file only while this is -1, so the reset has
    // to come before that call.
    m_mapPosGroupCount = -1;
    LoadMapPosTable();
    LoadExceptionMinimapNames();
    SetSpriteNameTables(&m_spriteNames);
}

// Repeats five steps of LoadDataTables in the same order; the other tables and the player state
// are left as they are.
void CGameState::ReloadLanguageTables() {
    LoadMsgStringTable();
    g_forbiddenWordFilter.Load("manner.txt");
    LoadXmlTables();
    LoadMapNameTable();
    LoadItemTextTables();
}

bool CGameState::LoadMapNameTable() { return LoadPairTable(m_tableReader, "mapNameTable.txt", m_mapNameTable); }

bool CGameState::LoadMp3NameTable() { return LoadPairTable(m_tableReader, "mp3NameTable.txt", m_mp3NameTable); }

// Records of a name and nine values, each field closed by '#'; a line end starts a new field.
bool CGameState::LoadViewPointTable() {
    m_viewPointTable.clear();
    std::string bytes;
    if (!ReadDataFile("ViewPointTable.txt", bytes)) {
        return false;
    }
    std::string name;
    bool hasName = false;
    std::vector<std::string> values;
    std::string field;
    for (const char ch : bytes) {
        // Only the open field is dropped. The name and the values already closed are kept, so a
        // record may run over several lines.
        if (ch == '\r' || ch == '\n') {
            field.clear();
        } else if (ch != '#') {
            field.push_back(ch);
        } else if (!hasName) {
            name = field;
            hasName = true;
            field.clear();
        } else {
            values.push_back(field);
            field.clear();
            // The ninth value completes the record, and the next closed field is read as a new
            // name. A record still short at the end of the file is not stored.
            if (values.size() == kViewPointValueCount) {
                m_viewPointTable.emplace_back(name, values);
                values.clear();
                hasName = false;
            }
        }
    }
    std::stable_sort(m_viewPointTable.begin(), m_viewPointTable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

bool CGameState::LoadMapPosTable() {
    m_mapPosTable.clear();
    m_mapPosGroupBoxes.clear();
    m_mapPosGroups.clear();
    std::string bytes;
    if (!ReadDataFile("mapPosTable.txt", bytes)) {
        return false;
    }
    int currentGroup = 0;
    MapPosRect box;
    bool boxPending = false;
    bool hasGroup = false;
    bool hasName = false;
    std::string mapName;
    int numbers[4] = {};
    int numberCount = 0;
    std::string field;
    // Resets the record parts but not currentGroup or box, which carry over from record to record.
    auto clearRecord = [&] {
        hasGroup = false;
        hasName = false;
        mapName.clear();
        numberCount = 0;
    };
    for (const char ch : bytes) {
        if (ch == '@') {
            // The digits before the first '@' are the group count. Later '@' characters are
            // skipped and do not resize the groups.
            if (m_mapPosGroupCount == -1) {
                const long count = std::strtol(field.c_str(), nullptr, 10);
                // A count no world map has leaves the groups without maps of their own.
                m_mapPosGroupCount = count >= 0 && count <= kMaxMapPosGroups ? static_cast<int>(count) : 0;
                // The groups must exist before records arrive, since a record is stored by index
                // below.
                m_mapPosGroups.assign(static_cast<std::size_t>(m_mapPosGroupCount), {});
            }
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            field.clear();
            continue;
        }
        if (ch != '#') {
            field.push_back(ch);
            continue;
        }
        if (!hasGroup) {
            hasGroup = true;
            const int group = static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
            // A change of group closes the pending box, which is stored under the old number
            // before currentGroup moves on.
            if (group != currentGroup && boxPending) {
                m_mapPosGroupBoxes[currentGroup] = box;
                box = MapPosRect();
                boxPending = false;
                currentGroup = group;
            }
        } else if (!hasName) {
            hasName = true;
            mapName = field;
        } else {
            numbers[numberCount++] = static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
            // The fourth number completes a record, and clearRecord sets numberCount back to 0
            // before the array could be overrun.
            if (numberCount == 4) {
                const MapPosRect rect{numbers[0], numbers[1], numbers[2], numbers[3], 1};
                // A group past the count has no map to hold the record; the whole table keeps it.
                if (currentGroup >= 0 && currentGroup < m_mapPosGroupCount) {
                    m_mapPosGroups[static_cast<std::size_t>(currentGroup)][mapName] = rect;
                }
                // A map name that comes again replaces its earlier rectangle, though the box still
                // covers both.
                m_mapPosTable[mapName] = rect;
                if (boxPending) {
                    Cover(box, rect);
                } else {
                    // Starting from a copy keeps the blank box's own values out of the minimum and
                    // maximum. Rectangles 10,20,50,60 and 5,30,40,90 in one group give the box
                    // 5,20,50,90.
                    box = rect;
                    boxPending = true;
                }
                clearRecord();
            }
        }
        field.clear();
    }
    // No later record closes the last group's box, so it is stored here.
    if (boxPending) {
        m_mapPosGroupBoxes[currentGroup] = box;
    }
    return true;
}
