/*
 * Collects item texts by running a Lua data file and later copies them into the item table.
 * LoadItemInfo registers three functions; when the script calls them they check their arguments
 * and pass the values to the setters of the one manager. They are plain functions without an
 * object, so they reach it through g_instance, which is why Create has to come before
 * LoadItemInfo. SetItemInfo is the last step and hands over what the records hold by then.
 */
#include "gamedata/item_info_mgr.h"

#include <lua.hpp>

#include <algorithm>

#include "app/command_line.h"
#include "foundation/n_temp_string.h"
#include "foundation/singleton_instance.h"
#include "gamedata/lua_data_loader.h"

namespace {

CItemInfoMgr* g_instance = nullptr;

// The checks of AddItem after the view number, in their order, with the argument each
// one looks at; the texts carry the item id.
struct ArgumentCheck {
    int argument;
    bool isNumber;
    // Used as the format for the item id, so it must hold exactly one %d.
    const char* error;
};

// The first failing row ends the call, so the order decides which message the script gets: with
// arguments 6 and 2 both wrong, only the 6th is reported.
constexpr ArgumentCheck kAddItemChecks[] = {
    {6, true, "6th argment is must number [itemID:%d]"},  {5, false, "5th argment is must string [itemID:%d]"},
    {4, false, "4th argment is must string [itemID:%d]"}, {3, false, "3th argment is must string [itemID:%d]"},
    {2, false, "2nd argment is must string [itemID:%d]"}, {1, true, "1st argment is must number [itemID:%d]"},
};

// AddItem(item id, unidentified name, unidentified resource, identified name, identified
// resource, card slots, view number); the view number is checked first.
int LuaAddItem(lua_State* state) {
    constexpr int n = 7;
    if (!LuaDataIsNumber(state, 7, n)) {
        return LuaDataAnswer(state, false, "7th argment is must number");
    }
    // Read ahead of its own check, the last row of the table, because the messages carry it. It
    // reaches the manager only after all rows have passed.
    const std::int32_t itemId = LuaDataInt(state, 1, n);
    for (const ArgumentCheck& check : kAddItemChecks) {
        const bool ok =
            check.isNumber ? LuaDataIsNumber(state, check.argument, n) : LuaDataIsString(state, check.argument, n);
        if (!ok) {
            return LuaDataAnswer(state, false, FormatTempString(check.error, itemId));
        }
    }
    // Storing starts after the last check, so a refused call leaves no half-filled record. Without
    // a manager the values are dropped and the script still gets "good".
    if (g_instance != nullptr) {
        g_instance->SetNumbers(itemId, LuaDataInt(state, 6, n), LuaDataInt(state, 7, n));
        g_instance->SetUnidentifiedNames(itemId, LuaDataString(state, 2, n), LuaDataString(state, 3, n));
        g_instance->SetIdentifiedNames(itemId, LuaDataString(state, 4, n), LuaDataString(state, 5, n));
    }
    return LuaDataAnswer(state, true, "good");
}

// AddItemUnidentifiedDesc / AddItemIdentifiedDesc(item id, line); the line is checked first.
int AddDescription(lua_State* state, void (CItemInfoMgr::*add)(std::int32_t, const std::string&)) {
    constexpr int n = 2;
    if (!LuaDataIsString(state, 2, n)) {
        return LuaDataAnswer(state, false, "2nd argment is must string");
    }
    if (!LuaDataIsNumber(state, 1, n)) {
        return LuaDataAnswer(state, false, "1st argment is must number");
    }
    // The member pointer picks the list, so both description functions share the checks above. As
    // in LuaAddItem, a missing manager does not make the call fail.
    if (g_instance != nullptr) {
        (g_instance->*add)(LuaDataInt(state, 1, n), LuaDataString(state, 2, n));
    }
    return LuaDataAnswer(state, true, "good");
}

int LuaAddItemUnidentifiedDesc(lua_State* state) { return AddDescription(state, &CItemInfoMgr::AddUnidentifiedDesc); }

int LuaAddItemIdentifiedDesc(lua_State* state) { return AddDescription(state, &CItemInfoMgr::AddIdentifiedDesc); }

// Appends copies of the manager's lines to an item-table entry's list, after what it holds.
class lcMyInsertDesc {
public:
    explicit lcMyInsertDesc(std::vector<std::string>& destination) : m_destination(destination) {}
    void operator()(const std::string& line) const { m_destination.push_back(line); }

private:
    // Being a reference, it lets the copy of this object that std::for_each works with append to
    // the caller's vector. That vector must outlive the object.
    std::vector<std::string>& m_destination;
};

void InsertDescription(const std::vector<std::string>& lines, std::vector<std::string>& destination) {
    // Room for old and new lines together, so the appending does not reallocate on the way.
    destination.reserve(destination.size() + lines.size());
    std::for_each(lines.begin(), lines.end(), lcMyInsertDesc(destination));
}

} // namespace

CItemInfoMgr::CItemInfoMgr() : m_valid(true) {}

CItemInfoMgr::~CItemInfoMgr() = default;

bool CItemInfoMgr::Create() { return CreateSingletonInstance(g_instance); }

void CItemInfoMgr::Destroy() { DestroySingletonInstance(g_instance); }

CItemInfoMgr* GetItemInfoMgr() { return g_instance; }

bool CItemInfoMgr::LoadItemInfo() {
    // Any flag value other than 1 selects the ordinary file.
    const char* file = g_testServerFlag == 1 ? "System\\iteminfo_Vim.lub" : "System\\iteminfo.lub";
    // The names on the left tie the script to the functions here; renaming one needs the same
    // change in the data file.
    return LoadLuaDataFile(file, "CItemInfoMgr",
                           {{"AddItem", LuaAddItem},
                            {"AddItemUnidentifiedDesc", LuaAddItemUnidentifiedDesc},
                            {"AddItemIdentifiedDesc", LuaAddItemIdentifiedDesc}},
                           LuaDataErrorForm::Joined);
}

// The entries get their own copies of the texts, so they stay whole whatever later
// happens to the manager or its records.
void CItemInfoMgr::SetItemInfo(ItemDescTable& table) const {
    // Names and numbers overwrite the entry, but the description lines are added to it. Calling
    // this twice on one table therefore leaves the names as they are and doubles the lines: 3
    // lines become 6.
    for (const auto& [itemId, record] : m_records) {
        ITEM_DESC& entry = table[itemId];
        entry.identifiedDisplayName = record.m_identifiedDisplayName;
        entry.identifiedResourceName = record.m_identifiedResourceName;
        entry.unidentifiedDisplayName = record.m_unidentifiedDisplayName;
        entry.unidentifiedResourceName = record.m_unidentifiedResourceName;
        InsertDescription(record.m_identifiedDescription, entry.identifiedDescription);
        InsertDescription(record.m_unidentifiedDescription, entry.unidentifiedDescription);
        entry.slotCount = record.m_slotCount;
        entry.viewId = record.m_viewId;
    }
}

// A second AddItem for the same id comes through here again and replaces the numbers, while lines
// already collected for the item stay.
void CItemInfoMgr::SetNumbers(std::int32_t itemId, std::int32_t slotCount, std::int32_t viewId) {
    lcData& record = Record(itemId);
    record.m_slotCount = slotCount;
    record.m_viewId = viewId;
}

// The name may be empty; it still replaces the earlier one.
void CItemInfoMgr::SetUnidentifiedNames(std::int32_t itemId, const std::string& displayName,
                                        const std::string& resourceName) {
    lcData& record = Record(itemId);
    record.m_unidentifiedDisplayName = displayName;
    record.m_unidentifiedResourceName = resourceName;
}

void CItemInfoMgr::SetIdentifiedNames(std::int32_t itemId, const std::string& displayName,
                                      const std::string& resourceName) {
    lcData& record = Record(itemId);
    record.m_identifiedDisplayName = displayName;
    record.m_identifiedResourceName = resourceName;
}

// Because Record makes a missing record, the script may send description lines before or after
// AddItem for the same id. Lines keep the order of the calls, and repeated lines are kept.
void CItemInfoMgr::AddUnidentifiedDesc(std::int32_t itemId, const std::string& line) {
    Record(itemId).m_unidentifiedDescription.push_back(line);
}

void CItemInfoMgr::AddIdentifiedDesc(std::int32_t itemId, const std::string& line) {
    Record(itemId).m_identifiedDescription.push_back(line);
}
