// The workbook reader on any file: the kit's load (FreeXL, then the rows before a break in the
// records), the cells read in every way, then the entry-queue table's workbook load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz_support.h"
#include "platform/xls/basic_excel.h"
#include "tables/xls/table_mng.h"

namespace {

// The places of a sheet read, at most: a sheet may declare 16,777,216 of them.
constexpr std::size_t kPlacesWalked = 1 << 16;

double ReadEveryWay(YExcel::BasicExcelCell* cell) {
    double sum = cell->Type() + cell->GetInteger() + cell->GetDouble();
    if (const char* text = cell->GetString()) {
        sum += static_cast<double>(std::strlen(text));
    }
    if (const WCHAR* wide = cell->GetWString()) {
        sum += wide[0];
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzsupport::WriteInput("start", nullptr, 0); // makes and enters the data folder
        std::filesystem::create_directories("data/Table");
        g_loadTableFromBinary = 0;
        return CTableMng::CreateInstance();
    }();
    fuzzsupport::WriteInput("Table/EntryQueue.xls", data, size);
    double sum = ready ? 1.0 : 0.0;
    YExcel::BasicExcel book;
    sum += book.Load("data\\Table\\EntryQueue.xls") ? 1.0 : 0.0;
    for (std::size_t s = 0; YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(s); ++s) {
        // Reading a place grows the sheet to it: the first places row by row, then the last.
        const std::size_t rows = sheet->GetTotalRows();
        const std::size_t cols = sheet->GetTotalCols();
        const std::size_t places = std::min<std::size_t>(rows * cols, kPlacesWalked);
        for (std::size_t p = 0; p <= places && rows > 0 && cols > 0; ++p) {
            sum += ReadEveryWay(p < places ? sheet->Cell(p / cols, p % cols) : sheet->Cell(rows - 1, cols - 1));
        }
    }
    sum += CTableMng::LoadFromWorkbook() ? 1.0 : 0.0;
    sum += static_cast<double>(CTableMng::GetInstance()->GetTable().size());
    fuzzsupport::Keep(sum);
    return 0;
}
