// The small text tables read at start-up: buying-store items, map-object lights, maps
// without a minimap, fog values and indoor maps.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/data_file_access.h"
#include "state/game_state.h"

namespace {

// Room reserved up front, not a limit: longer tables simply grow the vector.
constexpr std::size_t kTableRoom = 512;
constexpr std::size_t kFogValueCount = 4;

// Building a std::string from a null pointer is undefined, so a null field becomes empty text.
std::string FieldText(const char* field) { return field != nullptr ? field : ""; }

} // namespace

bool CGameState::LoadBuyingStoreItemList() {
    m_buyingStoreItemIds.clear();
    m_buyingStoreItemIds.reserve(kTableRoom);
    std::vector<char*> fields;
    const bool ok = m_tableReader.ReadFields(fields, "BuyingStoreItemList.txt", 0);
    for (const char* field : fields) {
        if (field != nullptr) {
            // Text that does not start with a number is read as 0 and still added; only null
            // fields are skipped.
            m_buyingStoreItemIds.push_back(static_cast<std::int32_t>(std::strtol(field, nullptr, 10)));
        }
    }
    return ok;
}

bool CGameState::LoadMapObjLightTable() {
    m_mapObjLightTable.clear();
    m_mapObjLightTable.reserve(kTableRoom);
    std::vector<char*> fields;
    const bool ok = m_tableReader.ReadFields(fields, "mapObjLightTable.txt", 0);
    // Fields come in pairs of name and switch. The bound drops an unpaired last field, so five
    // fields give two entries.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        // Only the exact text "off" gives 0. Other spellings, and a null field, count as on.
        const std::uint8_t on = FieldText(fields[i + 1]) == "off" ? 0 : 1;
        m_mapObjLightTable.emplace_back(FieldText(fields[i]), on);
    }
    // The comparison sees only the name, and the stable sort keeps entries with the same name in
    // file order.
    std::stable_sort(m_mapObjLightTable.begin(), m_mapObjLightTable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return ok;
}

bool CGameState::LoadExceptionMinimapNames() {
    m_exceptionMinimapNames.clear();
    m_exceptionMinimapNames.reserve(kTableRoom);
    std::vector<char*> fields;
    const bool ok = m_tableReader.ReadFields(fields, "ExceptionMinimapNameTable.txt", 0);
    for (const char* field : fields) {
        m_exceptionMinimapNames.push_back(FieldText(field));
    }
    std::sort(m_exceptionMinimapNames.begin(), m_exceptionMinimapNames.end());
    return ok;
}

// Records of a map name and four values, every field closed by '#'. A record that a line
// end cuts short is dropped, so that it cannot take the next line's fields.
bool CGameState::LoadFogParameterTable() {
    // Emptied before the read, so a file that cannot be read leaves no entries from an earlier
    // load.
    m_fogParameterTable.clear();
    std::string bytes;
    if (!ReadDataFile("fogParameterTable.txt", bytes)) {
        return false;
    }
    std::string mapName;
    std::vector<std::string> values;
    std::string field;
    auto forgetRecord = [&] {
        mapName.clear();
        values.clear();
    };
    for (const char ch : bytes) {
        if (ch == '\n' || ch == '\r') {
            // Text after a line's last '#' is dropped here, so it never becomes part of the next
            // map name.
            field.clear();
            forgetRecord();
            continue;
        }
        if (ch != '#') {
            field.push_back(ch);
            continue;
        }
        // An empty name means that a record is yet to start, so an empty field at this point is
        // passed over. After "a#1#2#3#" three values are held, and the next '#' closes the fourth,
        // stores the record and starts afresh, which also allows several records on one line.
        if (mapName.empty()) {
            mapName = field;
        } else if (values.size() + 1 == kFogValueCount) {
            values.push_back(field);
            m_fogParameterTable.emplace_back(mapName, values);
            forgetRecord();
        } else {
            values.push_back(field);
        }
        field.clear();
    }
    std::stable_sort(m_fogParameterTable.begin(), m_fogParameterTable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

bool CGameState::LoadIndoorRswTable() {
    m_indoorMaps.clear();
    std::vector<char*> fields;
    m_tableReader.ReadFields(fields, "indoorRswTable.txt", 0);
    for (const char* field : fields) {
        m_indoorMaps.push_back(FieldText(field));
    }
    // IsIndoorMap searches by halving, which needs this order.
    std::sort(m_indoorMaps.begin(), m_indoorMaps.end());
    return true;
}

bool CGameState::IsIndoorMap(const char* worldFileName) const {
    // The name is first turned into its lookup form; the comparison after that is exact, including
    // upper and lower case.
    return std::binary_search(m_indoorMaps.begin(), m_indoorMaps.end(), InstanceLookupName(worldFileName));
}
