/*
 * Keeps entry queue records in one table keyed by id, fills it from a workbook or a binary file,
 * and can write it back to the workbook. kColumns describes the fields once, and the row reader,
 * the binary reader and the row writer all walk it, so they agree on the order. The methods work
 * on the single instance in g_tableMng, so CreateInstance has to come first. Reload picks the
 * loader; each loader empties the table and then hands its records to Add, which refuses a
 * repeated id.
 */
#include "tables/xls/table_mng.h"

#include <array>
#include <string>

#include "packets/dispatch/server_message.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/code_page.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"
#include "platform/xls/basic_excel.h"

// Nonzero selects the binary file, 0 the workbook. It is looked at on each Reload, so a change
// takes effect with the next one.
BYTE g_loadTableFromBinary = 1;

namespace {

// Owned here: set by CreateInstance, and null again after DestroyInstance.
CTableMng* g_tableMng = nullptr;

// One field of an entry: its workbook column is its place in kColumns, and the binary file
// holds the fields in the same order.
struct Column {
    enum class Kind { Integer, Byte, Text };
    Kind kind;
    // Just the member pointer that matches kind is set. The others stay null and must not be
    // applied to a record, so check kind first.
    std::uint32_t SEntryQueueRecord::*integer = nullptr;
    BYTE SEntryQueueRecord::*byte = nullptr;
    std::string SEntryQueueRecord::*text = nullptr;
};

// These helpers fill Column by position, so its members must stay in the order kind, integer,
// byte, text.
constexpr Column Integer(std::uint32_t SEntryQueueRecord::*field) { return {Column::Kind::Integer, field}; }
constexpr Column Byte(BYTE SEntryQueueRecord::*field) { return {Column::Kind::Byte, nullptr, field}; }
constexpr Column Text(std::string SEntryQueueRecord::*field) { return {Column::Kind::Text, nullptr, nullptr, field}; }

// The order is the file format: moving a line changes both the workbook column and the place in
// the binary entry. limitKind, for example, is the tenth field and so lies in column index 9.
const std::array<Column, 17> kColumns = {
    Integer(&SEntryQueueRecord::id),          Text(&SEntryQueueRecord::name),
    Text(&SEntryQueueRecord::displayName),    Integer(&SEntryQueueRecord::teamSizeA),
    Integer(&SEntryQueueRecord::teamSizeB),   Byte(&SEntryQueueRecord::extraByte1),
    Byte(&SEntryQueueRecord::extraByte2),     Byte(&SEntryQueueRecord::extraByte3),
    Byte(&SEntryQueueRecord::extraByte4),     Byte(&SEntryQueueRecord::limitKind),
    Integer(&SEntryQueueRecord::limitValue1), Integer(&SEntryQueueRecord::limitValue2),
    Text(&SEntryQueueRecord::infoText1),      Text(&SEntryQueueRecord::infoText2),
    Text(&SEntryQueueRecord::infoText3),      Text(&SEntryQueueRecord::infoText4),
    Text(&SEntryQueueRecord::imageFile),
};

void ShowWorkbookLoadFailure() {
    MessageBoxA(nullptr, "Data\\Table\\EntryQueue.xls Load Fail", "Load Failed", MB_ICONWARNING);
}

// A text cell in the service code page: a narrow text as it is, a wide one converted; any
// other cell gives no text.
std::string CellText(YExcel::BasicExcelCell* cell) {
    if (cell == nullptr) {
        return {};
    }
    std::string text;
    if (const char* narrow = cell->GetString()) {
        text = narrow;
    } else if (const WCHAR* wide = cell->GetWString()) {
        text = platform::FromWide(wide);
    }
    // The same limit is applied in ReadEntry, so a text is held to one size whichever file it came
    // from.
    return CutLine(text, SEntryQueueRecord::kTextBytes);
}

void ReadRow(YExcel::BasicExcelWorksheet& sheet, std::size_t row, SEntryQueueRecord& record) {
    for (std::size_t col = 0; col < kColumns.size(); ++col) {
        const Column& column = kColumns[col];
        YExcel::BasicExcelCell* cell = sheet.Cell(row, col);
        if (column.kind == Column::Kind::Text) {
            record.*column.text = CellText(cell);
            continue;
        }
        // A cell that does not exist counts as 0. A negative number wraps, so -1 becomes
        // 4294967295.
        const auto value = static_cast<std::uint32_t>(cell != nullptr ? cell->GetInteger() : 0);
        if (column.kind == Column::Kind::Integer) {
            record.*column.integer = value;
        } else {
            // Only the low byte is kept: 300 in the cell becomes 44.
            record.*column.byte = static_cast<BYTE>(value & 0xFF);
        }
    }
}

// One entry of the binary file; texts end at their first zero byte inside the field.
SEntryQueueRecord ReadEntry(CByteReader& reader) {
    // The reads have to follow kColumns without a gap, since the entry carries no field markers
    // and each read begins where the previous one ended.
    SEntryQueueRecord record;
    for (const Column& column : kColumns) {
        switch (column.kind) {
        case Column::Kind::Integer: record.*column.integer = reader.U32(); break;
        case Column::Kind::Byte: record.*column.byte = reader.U8(); break;
        case Column::Kind::Text: {
            std::string text;
            reader.FixedString(text, CTableMng::kBinaryTextSize);
            record.*column.text = CutLine(text, SEntryQueueRecord::kTextBytes);
            break;
        }
        }
    }
    return record;
}

// Reads up to `size` bytes; fewer only where the file ends.
std::size_t ReadUpTo(HANDLE file, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        // ReadFile may deliver less than asked for, hence the loop. A failed read and the end of
        // the file both stop it, and the caller sees just the number of bytes obtained.
        if (ReadFile(file, buffer + done, static_cast<DWORD>(size - done), &got, nullptr) == 0 || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void CopyHeaderCell(YExcel::BasicExcelCell* from, YExcel::BasicExcelCell* to) {
    if (from == nullptr || to == nullptr) {
        return;
    }
    // The value is copied through the accessor of its own type, so header numbers stay numbers and
    // wide texts stay wide.
    switch (from->Type()) {
    case YExcel::BasicExcelCell::STRING: to->SetString(from->GetString()); break;
    case YExcel::BasicExcelCell::WSTRING: to->SetWString(from->GetWString()); break;
    case YExcel::BasicExcelCell::INT: to->SetInteger(from->GetInteger()); break;
    case YExcel::BasicExcelCell::DOUBLE: to->SetDouble(from->GetDouble()); break;
    default: break; // empty cells stay empty
    }
}

bool WriteRow(YExcel::BasicExcelWorksheet& sheet, std::size_t row, const SEntryQueueRecord& record) {
    for (std::size_t col = 0; col < kColumns.size(); ++col) {
        const Column& column = kColumns[col];
        YExcel::BasicExcelCell* cell = sheet.Cell(row, col);
        if (cell == nullptr) {
            return false;
        }
        switch (column.kind) {
        // Values above 2147483647 go into the signed cell as negative numbers; the cast in ReadRow
        // turns them back.
        case Column::Kind::Integer: cell->SetInteger(static_cast<int>(record.*column.integer)); break;
        case Column::Kind::Byte: cell->SetInteger(record.*column.byte); break;
        case Column::Kind::Text: cell->SetWString(platform::ToWide(record.*column.text).c_str()); break;
        }
    }
    return true;
}

} // namespace

CTableMng::~CTableMng() = default;

// Replaces an existing instance, which makes record pointers from the old table invalid. It
// returns true even when the load fails; the outcome of the load is kept in m_loaded.
bool CTableMng::CreateInstance() {
    DestroyInstance();
    // The instance must be in place before Reload, because the loaders and Add reach the table
    // through g_tableMng.
    g_tableMng = new CTableMng();
    Reload();
    return true;
}

CTableMng* CTableMng::GetInstance() { return g_tableMng; }

void CTableMng::DestroyInstance() {
    if (g_tableMng == nullptr) {
        return;
    }
    Clear();
    delete g_tableMng;
    // Without this reset the null checks in the other methods would let a deleted instance
    // through.
    g_tableMng = nullptr;
}

// The loaders clear the table before they open their file, so a failed reload does not bring the
// former entries back, and pointers obtained from Find before it are no longer valid.
bool CTableMng::Reload() {
    if (g_tableMng == nullptr) {
        return false;
    }
    g_tableMng->m_loaded = g_loadTableFromBinary != 0 ? LoadFromBinary() : LoadFromWorkbook();
    return g_tableMng->m_loaded;
}

bool CTableMng::LoadFromWorkbook() {
    if (g_tableMng == nullptr) {
        return false;
    }
    Clear();
    YExcel::BasicExcel book;
    // A damaged workbook still gives the rows read before the damage; they load, and the
    // load fails.
    const bool opened = book.Load(kWorkbookPath);
    if (!opened) {
        ShowWorkbookLoadFailure();
    }
    YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    if (sheet == nullptr) {
        return false;
    }
    const std::size_t rows = sheet->GetTotalRows();
    for (std::size_t row = kHeaderRows; row < rows; ++row) {
        YExcel::BasicExcelCell* idCell = sheet->Cell(row, 0);
        // The id is tested before a record is made, so the workbook loader never stores an entry
        // under id 0, whereas the binary loader can.
        if (idCell == nullptr || idCell->GetInteger() == 0) {
            continue; // blank rows and rows without an id
        }
        auto record = std::make_unique<SEntryQueueRecord>();
        ReadRow(*sheet, row, *record);
        const std::uint32_t id = record->id;
        // On a repeated id the first row stays. The user is told, the remaining rows still load,
        // and the return value does not change.
        if (!Add(id, record)) {
            // Row indexes start at 0 but a spreadsheet numbers its rows from 1, so index 4 is
            // reported as "Row [5]".
            const std::string caption = "Row [" + std::to_string(row + 1) + "]";
            MessageBoxA(nullptr, "EntryQueue Map Key is already Exist!!!", caption.c_str(), MB_OK);
            ShowWorkbookLoadFailure();
        }
    }
    return opened;
}

bool CTableMng::LoadFromBinary() {
    if (g_tableMng == nullptr) {
        return false;
    }
    Clear();
    HANDLE file =
        CreateFileA(kBinaryPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        MessageBoxA(nullptr, kBinaryPath, "Load Failed", MB_ICONWARNING);
        return false;
    }
    // Zeroed first, so an empty file gives a count of 0 and loads as an empty table with success.
    char countBytes[4] = {};
    ReadUpTo(file, countBytes, sizeof(countBytes));
    CByteReader countReader(countBytes, sizeof(countBytes));
    const std::uint32_t count = countReader.U32();
    // What the file does not supply stays zero: an entry it holds only in part keeps its
    // bytes and zeros after them. Past the file's end every entry is all zeros, so the first
    // of them is kept under id 0 and the rest would only repeat it.
    std::string entry(kBinaryEntrySize, '\0');
    for (std::uint32_t i = 0; i < count; ++i) {
        // Refilled with zeros each time; otherwise a short read would leave the end of the
        // previous entry behind the new bytes.
        entry.assign(kBinaryEntrySize, '\0');
        const std::size_t got = ReadUpTo(file, entry.data(), entry.size());
        CByteReader reader(entry.data(), entry.size());
        auto record = std::make_unique<SEntryQueueRecord>(ReadEntry(reader));
        const std::uint32_t id = record->id;
        Add(id, record); // a repeated id keeps the first entry
        // Also bounds the loop when the count is too large. With a count of 5 and two entries in
        // the file, the third pass reads nothing, offers the all-zero entry to the table and
        // stops.
        if (got == 0) {
            break;
        }
    }
    CloseHandle(file);
    return true;
}

// The table keeps ownership of the record. The pointer holds until the table is cleared, reloaded
// or destroyed, so look it up again after a Reload.
SEntryQueueRecord* CTableMng::Find(std::uint32_t id) {
    if (g_tableMng == nullptr) {
        return nullptr;
    }
    auto it = g_tableMng->m_table.find(id);
    return it != g_tableMng->m_table.end() ? it->second.get() : nullptr;
}

// The record is passed by reference so that a refusal leaves it with the caller; on success it is
// moved out and the caller's pointer is empty.
bool CTableMng::Add(std::uint32_t id, std::unique_ptr<SEntryQueueRecord>& record) {
    if (g_tableMng == nullptr || record == nullptr) {
        return false;
    }
    // Emplacing the key alone makes an empty slot without touching the record, which is moved in
    // once the id is known to be new.
    auto [it, added] = g_tableMng->m_table.try_emplace(id);
    if (!added) {
        return false;
    }
    it->second = std::move(record);
    return true;
}

void CTableMng::Clear() {
    if (g_tableMng != nullptr) {
        g_tableMng->m_table.clear();
    }
}

// Builds a new workbook from the header rows of the present one and the entries of the table, then
// swaps it in. The present workbook must therefore exist and load without error, and only its
// first sheet is consulted.
bool CTableMng::SaveToWorkbook() {
    if (g_tableMng == nullptr) {
        return false;
    }
    YExcel::BasicExcel old;
    // Stricter than LoadFromWorkbook, which goes on with a damaged file: here a partial header
    // would replace the real one.
    if (!old.Load(kWorkbookPath)) {
        return false;
    }
    YExcel::BasicExcelWorksheet* from = old.GetWorksheet(0);
    if (from == nullptr) {
        return false;
    }
    YExcel::BasicExcel book;
    book.New(1);
    YExcel::BasicExcelWorksheet* to = book.GetWorksheet(0);
    if (to == nullptr) {
        return false;
    }
    const std::size_t cols = from->GetTotalCols();
    for (std::size_t row = 0; row < kHeaderRows; ++row) {
        for (std::size_t col = 0; col < cols; ++col) {
            CopyHeaderCell(from->Cell(row, col), to->Cell(row, col));
        }
    }
    // Entries start right below the header, where LoadFromWorkbook begins to read.
    std::size_t row = kHeaderRows;
    for (const auto& [id, record] : g_tableMng->m_table) {
        // More entries than a worksheet has rows: nothing is written rather than some.
        if (!WriteRow(*to, row++, *record)) {
            return false;
        }
    }
    // Saving under a temporary name first leaves the present workbook untouched if the save fails
    // halfway.
    const std::string temporary = std::string(kWorkbookPath) + ".tmp";
    if (!book.SaveAs(temporary.c_str())) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    // The flag is needed because the target normally exists, and the move would fail on it
    // otherwise. If the move fails, the temporary file is removed and the old workbook remains.
    if (MoveFileExA(temporary.c_str(), kWorkbookPath, MOVEFILE_REPLACE_EXISTING) == 0) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}
