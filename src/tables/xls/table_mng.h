// The entry-queue table: the battleground entries by id, loaded from the workbook
// "Data\Table\EntryQueue.xls" or from its binary form "Data\Table\EntryQueue.bex", and
// written back into the workbook. Nothing in the client makes it; the table tool does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/win32/win_types.h"
#include "ui/windows/social/entry_queue_mgr.h"

// Where the table comes from: non-zero the binary file, zero the workbook.
extern BYTE g_loadTableFromBinary;

class CTableMng {
public:
    using Table = std::map<std::uint32_t, std::unique_ptr<SEntryQueueRecord>>;

    virtual ~CTableMng();

    // Replaces any instance with a new one and loads it from the selected source. True
    // whenever the instance was made, whatever the load gave.
    static bool CreateInstance();
    static CTableMng* GetInstance();
    // Clears the table, deletes the instance and clears the pointer.
    static void DestroyInstance();

    // The operations below work on the one instance; without one they answer false or null.

    // Loads again from the selected source.
    static bool Reload();
    // Each empties the table, then loads. A failed load keeps the entries read before it.
    static bool LoadFromWorkbook();
    static bool LoadFromBinary();
    static SEntryQueueRecord* Find(std::uint32_t id);
    // False, the caller keeping the record, when the id is present; otherwise the table
    // takes the record.
    static bool Add(std::uint32_t id, std::unique_ptr<SEntryQueueRecord>& record);
    static void Clear();
    // Rewrites the workbook: its three header rows, then the entries by ascending id. The
    // new file replaces the old one only once it is whole; a failed save leaves both the
    // file and the table as they were.
    static bool SaveToWorkbook();

    // The entries by ascending id.
    const Table& GetTable() const { return m_table; }
    // What the last load through `CreateInstance` or `Reload` answered.
    bool Loaded() const { return m_loaded; }

    static constexpr const char* kWorkbookPath = "Data\\Table\\EntryQueue.xls";
    static constexpr const char* kBinaryPath = "Data\\Table\\EntryQueue.bex";
    // Header rows of the workbook's first worksheet; the entries start below them.
    static constexpr std::size_t kHeaderRows = 3;
    // Size of one entry of the binary file, and of each of its text fields.
    static constexpr std::size_t kBinaryEntrySize = 1845;
    static constexpr std::size_t kBinaryTextSize = 260;

private:
    CTableMng() = default;

    Table m_table;
    bool m_loaded = false;
};
