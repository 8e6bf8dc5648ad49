// Workbooks: loading an entry-queue workbook of many thousand rows through the workbook kit,
// and the same through the table manager, which also turns every text into the code page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/xls/basic_excel.h"
#include "tables/xls/table_mng.h"

namespace {

// A game folder under /tmp holding "Data/Table/EntryQueue.xls" with three header rows and
// `rows` entries of 17 columns; removed at exit.
class WorkbookFolder {
public:
    explicit WorkbookFolder(int rows) {
        // mkdtemp fills in the X's inside this buffer, so the string must be writable and
        // afterwards holds the folder's real name.
        std::string pattern = "/tmp/tessaran-bench-xls-XXXXXX";
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::create_directories(m_path + "/Data/Table");
        YExcel::BasicExcel book;
        book.New(1);
        YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
        sheet->Cell(0, 0)->SetString("Entry queue");
        for (int r = 0; r < rows; ++r) {
            // Entries start at row index 3. Of the rows above them only the title cell is written.
            const std::size_t row = static_cast<std::size_t>(r) + 3;
            // The letter repeats every 26 entries and the dots below every 7, so a text column
            // holds at most 182 different strings however many rows are asked for. Entry r = 8
            // gives "Field notes I." with one dot.
            const std::u16string tag = u" " + std::u16string(1, static_cast<char16_t>(u'A' + r % 26));
            for (std::size_t col = 0; col < 17; ++col) {
                YExcel::BasicExcelCell* cell = sheet->Cell(row, col);
                // Columns 1, 2 and 12 to 16 are text, with Korean in column 2; the other ten are
                // integers. Column 0 counts entries from 1, and r = 7 in column 3 gives 9 + 2 =
                // 11.
                if (col == 1 || col == 2 || col >= 12) {
                    const std::u16string text = (col == 2 ? u"\uC794\uC2B9 \uACE8\uC9DC\uAE30" : u"Field notes") + tag +
                                                std::u16string(static_cast<std::size_t>(r % 7), u'.');
                    cell->SetWString(text.c_str());
                } else {
                    cell->SetInteger(col == 0 ? r + 1 : static_cast<int>(col * 3 + static_cast<std::size_t>(r % 5)));
                }
            }
        }
        m_file = m_path + "/Data/Table/EntryQueue.xls";
        book.SaveAs(m_file.c_str());
    }
    ~WorkbookFolder() {
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    const std::string& File() const { return m_file; }

private:
    std::string m_path;
    std::string m_file;
};

void BM_WorkbookLoad(benchmark::State& state) {
    WorkbookFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new book for each pass keeps loads independent; its destruction falls inside the
        // timing, while writing the workbook does not.
        YExcel::BasicExcel book;
        const bool loaded = book.Load(folder.File().c_str());
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(book.GetWorksheet(0)->GetTotalRows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorkbookLoad)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_EntryQueueTableFromWorkbook(benchmark::State& state) {
    WorkbookFolder folder(static_cast<int>(state.range(0)));
    const std::string previous = std::filesystem::current_path().string();
    // LoadFromWorkbook is given no path, so the working directory has to be the generated folder
    // while it runs.
    std::filesystem::current_path(folder.Path());
    g_loadTableFromBinary = 0;
    CTableMng::CreateInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTableMng::LoadFromWorkbook());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CTableMng::DestroyInstance();
    g_loadTableFromBinary = 1;
    // Leaves the folder before its destructor deletes it at the end of the scope.
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_EntryQueueTableFromWorkbook)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
