// The sprite action table: for the act files of player-character body sprites, the
// number of frames each act action runs through when played once. Built into the
// program; no data file is read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CSpriteDataInfoMgr {
public:
    CSpriteDataInfoMgr();
    virtual ~CSpriteDataInfoMgr();

    // False when the instance exists already or could not be made.
    static bool Create();
    static void Destroy();

    // Inserts the built-in entries (keys in the service code page 949); an entry that is
    // there already is kept. Returns true.
    bool LoadTable();
    // The frame count of act action `index` of the act file `name`; 0 when the name is
    // not in the table or the index is out of range. Render objects ask every tick with
    // their act resource's name; the look-up copies nothing.
    int GetFrameCount(std::string_view name, int index) const;
    // Whether the stored count differs from `value`; false when there is none.
    bool IsFrameCountDifferent(std::string_view name, int index, int value) const;
    std::size_t GetEntryCount() const { return m_frameTable.size(); }

    bool IsOk() const { return m_ready; }

private:
    const std::vector<std::int32_t>* FindCounts(std::string_view name, int index) const;

    bool m_ready = false;
    std::map<std::string, std::vector<std::int32_t>, std::less<>> m_frameTable;
};

CSpriteDataInfoMgr* GetSpriteDataInfoMgr();
