/*
 * Supplies the table tests with workbooks and sample records. Tests describe a sheet as rows of
 * typed values; WriteWorkbook turns them into a file below the current folder and ReadWorkbook
 * turns a file back into the same form. SampleRecord, RecordRow and ExpectSameRecord belong
 * together: a record is made from a seed, laid out as a row, and compared after the load.
 */
#include "table_fixture.h"

#include <filesystem>

#include "platform/xls/basic_excel.h"

namespace tabletest {

// The rows mix narrow, integer, number and wide cells, and the last one is empty, so a rewrite has
// to keep the cell kinds and an empty row too.
Rows HeaderRows() {
    return {
        {N("Entry queue"), I(2024), D(1.5)},
        {W(u"id"), W(u"name"), W(u"displayName")},
        {},
    };
}

void WriteWorkbook(const Rows& rows) {
    std::filesystem::create_directories("Data/Table");
    YExcel::BasicExcel book;
    book.New(1);
    YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        sheet->Cell(r, 0); // an empty row still counts
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Value& v = rows[r][c];
            YExcel::BasicExcelCell* cell = sheet->Cell(r, c);
            switch (v.kind) {
            case Value::Kind::Empty: break;
            case Value::Kind::Int: cell->SetInteger(v.integer); break;
            case Value::Kind::Double: cell->SetDouble(v.number); break;
            case Value::Kind::Narrow: cell->SetString(v.narrow.c_str()); break;
            case Value::Kind::Wide: cell->SetWString(v.wide.c_str()); break;
            }
        }
    }
    // A failed assertion returns from this function only; the calling test goes on.
    ASSERT_TRUE(book.SaveAs(CTableMng::kWorkbookPath));
}

Rows ReadWorkbook(const std::string& path) {
    YExcel::BasicExcel book;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(book.Load(path.c_str()));
    Rows rows;
    YExcel::BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    if (sheet == nullptr) {
        ADD_FAILURE() << "no worksheet in " << path;
        return rows;
    }
    for (std::size_t r = 0; r < sheet->GetTotalRows(); ++r) {
        std::vector<Value> row;
        for (std::size_t c = 0; c < sheet->GetTotalCols(); ++c) {
            YExcel::BasicExcelCell* cell = sheet->Cell(r, c);
            switch (cell->Type()) {
            case YExcel::BasicExcelCell::INT: row.push_back(I(cell->GetInteger())); break;
            case YExcel::BasicExcelCell::DOUBLE: row.push_back(D(cell->GetDouble())); break;
            case YExcel::BasicExcelCell::STRING: row.push_back(N(cell->GetString())); break;
            case YExcel::BasicExcelCell::WSTRING: row.push_back(W(cell->GetWString())); break;
            default: row.push_back(E()); break;
            }
        }
        // The sheet reports one width for all its rows, so shorter rows end in empty cells. These
        // are dropped, while empty cells between filled ones stay and keep the column numbers
        // right. A row without content becomes an empty vector.
        while (!row.empty() && row.back().kind == Value::Kind::Empty) {
            row.pop_back();
        }
        rows.push_back(row);
    }
    return rows;
}

SEntryQueueRecord SampleRecord(std::uint32_t id, int seed) {
    const std::string tag = std::to_string(seed);
    SEntryQueueRecord r;
    r.id = id;
    r.name = "Field " + tag;
    r.displayName = "\xBA\xD3\xC0\xBA " + tag; // 붉은 + seed
    r.teamSizeA = 10u + static_cast<std::uint32_t>(seed);
    // An RK cell holds a signed integer of 30 bits, at most 536870911, so this value has to be
    // stored as a floating-point number.
    r.teamSizeB = 600000000u + static_cast<std::uint32_t>(seed); // above the RK limit
    r.extraByte1 = static_cast<BYTE>(seed);
    // This byte and the next have their top bit set, which shows a step that takes them as signed.
    r.extraByte2 = 0xFF;
    r.extraByte3 = 0x80;
    r.extraByte4 = 3;
    r.limitKind = 2;
    // Near the top of the unsigned range: seed 1 gives 4294967294.
    r.limitValue1 = 0xFFFFFFFFu - static_cast<std::uint32_t>(seed);
    r.limitValue2 = 150;
    r.infoText1 = "Hold the ford " + tag;
    r.infoText2 = "";
    r.infoText3 = "\xC7\xD1 " + tag; // 한
    // 259 bytes is the longest text the table keeps.
    r.infoText4 = std::string(259, 'q');
    r.imageFile = "field" + tag + ".bmp";
    return r;
}

std::vector<Value> RecordRow(const SEntryQueueRecord& r) {
    // An empty text becomes an empty cell. The others are converted with the current code page, so
    // it must be the one the record's bytes are written in, 949 for SampleRecord.
    auto text = [](const std::string& s) { return s.empty() ? E() : W(platform::ToWide(s)); };
    // Keeps the 32 bits and changes the sign: 4294967294 becomes -2.
    auto u32 = [](std::uint32_t v) { return I(static_cast<int>(v)); };
    // The order is the column order of the workbook, from id in column 0 to imageFile in column
    // 16.
    return {u32(r.id),          text(r.name),       text(r.displayName), u32(r.teamSizeA),  u32(r.teamSizeB),
            I(r.extraByte1),    I(r.extraByte2),    I(r.extraByte3),     I(r.extraByte4),   I(r.limitKind),
            u32(r.limitValue1), u32(r.limitValue2), text(r.infoText1),   text(r.infoText2), text(r.infoText3),
            text(r.infoText4),  text(r.imageFile)};
}

// Compares field by field, so a failure names each field that differs. A field added to the record
// has to be added here too, or its differences pass unnoticed.
void ExpectSameRecord(const SEntryQueueRecord& a, const SEntryQueueRecord& e) {
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.displayName, e.displayName);
    EXPECT_EQ(a.teamSizeA, e.teamSizeA);
    EXPECT_EQ(a.teamSizeB, e.teamSizeB);
    EXPECT_EQ(a.extraByte1, e.extraByte1);
    EXPECT_EQ(a.extraByte2, e.extraByte2);
    EXPECT_EQ(a.extraByte3, e.extraByte3);
    EXPECT_EQ(a.extraByte4, e.extraByte4);
    EXPECT_EQ(a.limitKind, e.limitKind);
    EXPECT_EQ(a.limitValue1, e.limitValue1);
    EXPECT_EQ(a.limitValue2, e.limitValue2);
    EXPECT_EQ(a.infoText1, e.infoText1);
    EXPECT_EQ(a.infoText2, e.infoText2);
    EXPECT_EQ(a.infoText3, e.infoText3);
    EXPECT_EQ(a.infoText4, e.infoText4);
    EXPECT_EQ(a.imageFile, e.imageFile);
}

// Gives the ids in the table's own order. No instance and an empty table both give an empty list,
// so a test that must tell them apart asks GetInstance.
std::vector<std::uint32_t> TableTest::Ids() const {
    std::vector<std::uint32_t> ids;
    if (CTableMng* table = CTableMng::GetInstance()) {
        for (const auto& [id, record] : table->GetTable()) {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace tabletest
