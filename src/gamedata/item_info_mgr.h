// The item texts of "System\iteminfo.lub": per item id the display and resource names
// and the description lines, unidentified and identified, the card slots and the view
// number. They fill the item table when no item text tables exist.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"

class CItemInfoMgr {
public:
    class lcData {
    public:
        virtual ~lcData() = default;

        std::string m_unidentifiedDisplayName;
        std::string m_unidentifiedResourceName;
        std::vector<std::string> m_unidentifiedDescription;
        std::string m_identifiedDisplayName;
        std::string m_identifiedResourceName;
        std::vector<std::string> m_identifiedDescription;
        std::int32_t m_slotCount = 0;
        std::int32_t m_viewId = 0;
    };

    CItemInfoMgr();
    virtual ~CItemInfoMgr();

    // False when the manager exists already or could not be made.
    static bool Create();
    static void Destroy();

    // Runs the data file ("System\iteminfo_Vim.lub" on the test server); true only when
    // its "main" reports success. Records stored before a failure stay.
    bool LoadItemInfo();
    // Copies every record into `table`: names replace the entry's, description lines are
    // appended after those it has, slots and view number are set.
    void SetItemInfo(ItemDescTable& table) const;

    // Each finds the item's record or makes an empty one first.
    void SetNumbers(std::int32_t itemId, std::int32_t slotCount, std::int32_t viewId);
    void SetUnidentifiedNames(std::int32_t itemId, const std::string& displayName, const std::string& resourceName);
    void SetIdentifiedNames(std::int32_t itemId, const std::string& displayName, const std::string& resourceName);
    void AddUnidentifiedDesc(std::int32_t itemId, const std::string& line);
    void AddIdentifiedDesc(std::int32_t itemId, const std::string& line);

    std::size_t GetRecordCount() const { return m_records.size(); }

    bool IsOk() const { return m_valid; }

private:
    lcData& Record(std::int32_t itemId) { return m_records[itemId]; }

    bool m_valid = false;
    std::map<std::int32_t, lcData> m_records;
};

// Null before CItemInfoMgr::Create and after CItemInfoMgr::Destroy.
CItemInfoMgr* GetItemInfoMgr();
