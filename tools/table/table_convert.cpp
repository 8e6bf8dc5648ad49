// Converts the entry-queue table of a game folder between its workbook and binary forms,
// through the table manager:
//   ttable_convert <game folder> to-binary [code page]     Data\Table\EntryQueue.xls -> EntryQueue.bex
//   ttable_convert <game folder> to-workbook [code page]   Data\Table\EntryQueue.bex -> EntryQueue.xls
// The binary file's texts are in the service code page (949 unless given).
// The workbook keeps its three header rows; when there is none yet, one is made with a row
// of field names. Any failed step ends the program with status 1 and writes nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_queue_binary.h"
#include "foundation/replacing_file_write.h"
#include "platform/win32/code_page.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"
#include "platform/xls/basic_excel.h"
#include "tables/xls/table_mng.h"

namespace {

const char* const kFieldNames[] = {
    "id",         "name",       "displayName", "teamSizeA", "teamSizeB",   "extraByte1",
    "extraByte2", "extraByte3", "extraByte4",  "limitKind", "limitValue1", "limitValue2",
    "infoText1",  "infoText2",  "infoText3",   "infoText4", "imageFile",
};

int Fail(const char* what) {
    std::fprintf(stderr, "ttable_convert: %s\n", what);
    CTableMng::DestroyInstance();
    return 1;
}

// A workbook holding only the header rows, for a table that had none.
bool MakeHeaderWorkbook() {
    CreateDirectoryA("Data", nullptr);
    CreateDirectoryA("Data\\Table", nullptr);
    YExcel::BasicExcel book;
    book.New(1);
    YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    for (std::size_t col = 0; col < std::size(kFieldNames); ++col) {
        sheet->Cell(0, col)->SetString(kFieldNames[col]);
    }
    sheet->Cell(CTableMng::kHeaderRows - 1, 0); // the header rows are there even when empty
    return book.SaveAs(CTableMng::kWorkbookPath);
}

} // namespace

int main(int argc, char** argv) {
    const bool known =
        argc >= 3 && (std::strcmp(argv[2], "to-binary") == 0 || std::strcmp(argv[2], "to-workbook") == 0);
    const UINT codePage = argc == 4 ? static_cast<UINT>(std::strtoul(argv[3], nullptr, 10)) : 949;
    if (!known || argc > 4 || !platform::IsKnownCodePage(codePage)) {
        std::fprintf(stderr, "usage: ttable_convert <game folder> to-binary|to-workbook [code page]\n");
        return 2;
    }
    platform::SetServiceCodePage(codePage);
    if (!SetCurrentDirectoryA(argv[1])) {
        return Fail("no such game folder");
    }
    // The boxes have been written to standard error; nobody is there to click them.
    platform::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });

    const bool toBinary = std::strcmp(argv[2], "to-binary") == 0;
    g_loadTableFromBinary = toBinary ? 0 : 1;
    // Creating the instance loads the table once; its boxes are shown once.
    if (!CTableMng::CreateInstance() || !CTableMng::GetInstance()->Loaded()) {
        return Fail(toBinary ? "the workbook did not load" : "the binary file did not load");
    }
    const CTableMng::Table& table = CTableMng::GetInstance()->GetTable();
    if (toBinary) {
        std::vector<SEntryQueueRecord> records;
        for (const auto& [id, record] : table) {
            records.push_back(*record);
        }
        if (!WriteFileReplacing(CTableMng::kBinaryPath, WriteEntryQueueBinary(records))) {
            return Fail("the binary file could not be written");
        }
    } else {
        if (GetFileAttributesA(CTableMng::kWorkbookPath) == INVALID_FILE_ATTRIBUTES && !MakeHeaderWorkbook()) {
            return Fail("the header workbook could not be made");
        }
        if (!CTableMng::SaveToWorkbook()) {
            return Fail("the workbook could not be written");
        }
    }
    std::printf("%zu entries\n", table.size());
    CTableMng::DestroyInstance();
    return 0;
}
