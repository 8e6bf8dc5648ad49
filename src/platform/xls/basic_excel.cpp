/*
 * Holds a workbook in memory as sheets of typed cells and converts it to and from SheetData, the
 * plain form shared with the file reader and the BIFF8 writer. Load goes from file to SheetData to
 * cells; SaveAs goes from cells to SheetData to a BIFF8 stream, wraps that in a compound file and
 * writes it to disk. Cells are stored sparsely by row, and the Cell method is what makes room for
 * them. The workbook owns its worksheets, so Load and New end the life of any worksheet or cell
 * pointer handed out before.
 */
#include "platform/xls/basic_excel.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/win32/code_page.h"
#include "platform/win32/path_map.h"
#include "platform/xls/biff8_writer.h"
#include "platform/xls/compound_file.h"
#include "platform/xls/workbook_reader.h"

namespace YExcel {

namespace {

using platform::xls::SheetCell;
using platform::xls::SheetData;

// Both conversions below clamp to this; returned as an int it reads as -1.
constexpr std::uint32_t kU32Max = 0xFFFFFFFFu;

// The unsigned decimal number at the start of a text, after blanks and a plus sign.
template <class Char> int LeadingNumber(const std::basic_string<Char>& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    if (i < text.size() && text[i] == '+') {
        ++i;
    }
    std::uint64_t value = 0;
    // A minus sign is no digit, so "-5" gives 0, while "12abc" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Clamping at each digit keeps the 64-bit product from overflowing however long the text
        // is. Once at the limit it stays there: "4294967296" ends as 4294967295.
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[i] - '0'), kU32Max);
    }
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

// Converting a double that doesn't fit the target integer type is undefined, so the ranges are
// sorted out first and each cast gets a value it can hold.
int CutTowardsZero(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (whole >= static_cast<double>(kU32Max)) {
        return static_cast<int>(kU32Max);
    }
    if (whole > static_cast<double>(INT_MAX)) {
        // Goes through unsigned to keep the low 32 bits: 3000000000.0 comes back as -1294967296.
        return static_cast<int>(static_cast<std::uint32_t>(whole));
    }
    return static_cast<int>(whole);
}

} // namespace

int BasicExcelCell::GetInteger() const {
    switch (m_type) {
    case INT: return m_integer;
    case DOUBLE: return CutTowardsZero(m_double);
    case STRING: return LeadingNumber(m_text);
    case WSTRING: return LeadingNumber(m_wide);
    default: return 0;
    }
}

// Text isn't parsed here, so a cell with the text "12" gives 12 from GetInteger but 0.0 from this.
double BasicExcelCell::GetDouble() const {
    switch (m_type) {
    case INT: return static_cast<double>(m_integer);
    case DOUBLE: return m_double;
    default: return 0.0;
    }
}

// The pointer is into the cell and lasts until the cell is set again, moved or destroyed. Text
// that came from Load is wide, so it gives null here.
const char* BasicExcelCell::GetString() const { return m_type == STRING ? m_text.c_str() : nullptr; }

const WCHAR* BasicExcelCell::GetWString() const { return m_type == WSTRING ? m_wide.c_str() : nullptr; }

// The setters start from a blank cell, so no value or text of an earlier type stays behind.
void BasicExcelCell::SetInteger(int value) {
    *this = BasicExcelCell();
    m_type = INT;
    m_integer = value;
}

void BasicExcelCell::SetDouble(double value) {
    *this = BasicExcelCell();
    m_type = DOUBLE;
    m_double = value;
}

// The text must not point into this same cell, because the reset comes before it is read.
void BasicExcelCell::SetString(const char* text) {
    *this = BasicExcelCell();
    if (text != nullptr && text[0] != '\0') {
        m_type = STRING;
        m_text = text;
    }
}

void BasicExcelCell::SetWString(const WCHAR* text) {
    *this = BasicExcelCell();
    if (text != nullptr && text[0] != u'\0') {
        m_type = WSTRING;
        m_wide = text;
    }
}

// Even a look-up grows the sheet and raises its totals: Cell(9, 2) on an empty sheet makes 10 rows
// and 3 columns. The pointer holds until the same row is lengthened, which may move its cells.
BasicExcelCell* BasicExcelWorksheet::Cell(std::size_t row, std::size_t col) {
    if (row >= kMaxRows || col >= kMaxCols) {
        return nullptr;
    }
    if (row >= m_cells.size()) {
        m_cells.resize(row + 1);
    }
    std::vector<BasicExcelCell>& cells = m_cells[row];
    if (col >= cells.size()) {
        cells.resize(col + 1);
    }
    // max is needed because Load can set totals beyond the stored cells, and a cell inside them
    // must not shrink the sheet.
    m_rows = std::max(m_rows, row + 1);
    m_cols = std::max(m_cols, col + 1);
    return &cells[col];
}

BasicExcel::BasicExcel() = default;
BasicExcel::~BasicExcel() = default;

// The old sheets are dropped before the name is checked, so a failed load doesn't bring them back.
bool BasicExcel::Load(const char* filename) {
    m_sheets.clear();
    if (filename == nullptr || filename[0] == '\0') {
        return false;
    }
    std::vector<SheetData> sheets;
    // The result is kept rather than tested here, so sheets read before a failure are still taken
    // over below.
    const bool ok = platform::xls::ReadWorkbookFile(platform::MapPath(filename), sheets);
    for (const SheetData& data : sheets) {
        auto sheet = std::make_unique<BasicExcelWorksheet>();
        sheet->m_name = data.name;
        for (const SheetCell& from : data.cells) {
            BasicExcelCell* cell = sheet->Cell(from.row, from.col);
            // Cells beyond the sheet limits are skipped and the rest of the sheet still loads.
            if (cell == nullptr) {
                continue;
            }
            switch (from.kind) {
            case SheetCell::Kind::Integer: cell->SetInteger(static_cast<int>(from.integer)); break;
            case SheetCell::Kind::Number: cell->SetDouble(from.number); break;
            case SheetCell::Kind::Text: cell->SetWString(from.text.c_str()); break;
            }
        }
        // The file may declare more rows than it has cells for. The totals follow the larger
        // number, capped at the limit, and no cells are made for the extra rows.
        sheet->m_rows =
            std::max<std::size_t>(sheet->m_rows, std::min<std::size_t>(data.rows, BasicExcelWorksheet::kMaxRows));
        sheet->m_cols =
            std::max<std::size_t>(sheet->m_cols, std::min<std::size_t>(data.cols, BasicExcelWorksheet::kMaxCols));
        m_sheets.push_back(std::move(sheet));
    }
    return ok;
}

// Zero or a negative count leaves the workbook without sheets.
void BasicExcel::New(int sheets) {
    m_sheets.clear();
    for (int i = 0; i < sheets; ++i) {
        auto sheet = std::make_unique<BasicExcelWorksheet>();
        const std::string name = "Sheet" + std::to_string(i + 1);
        // The name is plain ASCII, so widening it char by char gives correct UTF-16.
        sheet->m_name.assign(name.begin(), name.end());
        m_sheets.push_back(std::move(sheet));
    }
}

// The sheets are held by unique_ptr, so the returned pointer stays good when the list of sheets
// grows.
BasicExcelWorksheet* BasicExcel::GetWorksheet(std::size_t sheetIndex) {
    return sheetIndex < m_sheets.size() ? m_sheets[sheetIndex].get() : nullptr;
}

bool BasicExcel::SaveAs(const char* filename) {
    if (filename == nullptr || filename[0] == '\0') {
        return false;
    }
    std::vector<SheetData> sheets;
    for (const auto& sheet : m_sheets) {
        SheetData data;
        data.name = sheet->m_name;
        // Rows need 32 bits because a full sheet has 65,536 of them, one more than 16 bits hold;
        // the row index of a cell, at most 65,535, does fit.
        data.rows = static_cast<std::uint32_t>(sheet->m_rows);
        data.cols = static_cast<std::uint16_t>(sheet->m_cols);
        for (std::size_t r = 0; r < sheet->m_cells.size(); ++r) {
            for (std::size_t c = 0; c < sheet->m_cells[r].size(); ++c) {
                const BasicExcelCell& cell = sheet->m_cells[r][c];
                SheetCell out;
                out.row = static_cast<std::uint16_t>(r);
                out.col = static_cast<std::uint16_t>(c);
                switch (cell.m_type) {
                case BasicExcelCell::INT:
                    out.kind = SheetCell::Kind::Integer;
                    // Negative values become large unsigned ones: -1 is saved as 4294967295, which
                    // GetInteger turns back into -1 after loading.
                    out.integer = static_cast<std::uint32_t>(cell.m_integer);
                    break;
                case BasicExcelCell::DOUBLE:
                    out.kind = SheetCell::Kind::Number;
                    out.number = cell.m_double;
                    break;
                case BasicExcelCell::STRING:
                    out.kind = SheetCell::Kind::Text;
                    out.text = platform::ToWide(cell.m_text);
                    break;
                case BasicExcelCell::WSTRING:
                    out.kind = SheetCell::Kind::Text;
                    out.text = cell.m_wide;
                    break;
                // Inside the switch, continue moves on to the next column, so cells that were made
                // but never set don't reach the file.
                default: continue;
                }
                // Catches narrow text whose wide form comes out empty.
                if (out.kind == SheetCell::Kind::Text && out.text.empty()) {
                    continue;
                }
                data.cells.push_back(std::move(out));
            }
        }
        sheets.push_back(std::move(data));
    }
    // The whole file is built in memory first. If that fails, an existing file is left alone,
    // because only fopen with "wb" empties it.
    std::string file;
    if (!platform::xls::MakeCompoundFile("Workbook", platform::xls::WriteBiff8Workbook(sheets), file)) {
        return false;
    }
    std::FILE* out = std::fopen(platform::MapPath(filename).c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts too, since buffered data may only reach the disk, and fail, at that point.
    return std::fclose(out) == 0 && written;
}

} // namespace YExcel
