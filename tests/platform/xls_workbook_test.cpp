// The workbook kit: cell reading and writing, files written by us read back by FreeXL and by
// an independent reader (xlrd), files made by a spreadsheet program, and damaged files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/byte_reader.h"
#include "platform/win32/code_page.h"
#include "platform/xls/basic_excel.h"
#include "platform/xls/biff8_writer.h"
#include "platform/xls/compound_file.h"
#include "support/temp_dir.h"

// AddressSanitizer's build (g++ names it by a macro, clang by a feature).
#if defined(__SANITIZE_ADDRESS__)
#define TESSARAN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARAN_TEST_ASAN 1
#endif
#endif
#ifndef TESSARAN_TEST_ASAN
// Set to 0 rather than left undefined, so that the #if further down has a value to test in both
// builds. It picks one of two versions of the memory test.
#define TESSARAN_TEST_ASAN 0
#endif

namespace {

using YExcel::BasicExcel;
using YExcel::BasicExcelCell;
using YExcel::BasicExcelWorksheet;

const std::string kFixtures = std::string(TESSARAN_FIXTURE_DIR) + "/xls/";

// Switches the service code page for the life of the object and puts back what GetACP reported
// before. A failed ASSERT returns early from a test, and the destructor still runs then, so later
// tests don't inherit the page.
class ScopedCodePage {
public:
    explicit ScopedCodePage(UINT codePage) : m_previous(GetACP()) { platform::SetServiceCodePage(codePage); }
    ~ScopedCodePage() { platform::SetServiceCodePage(m_previous); }

private:
    UINT m_previous;
};

std::string Utf8(const std::u16string& wide) { return platform::FromWide(wide, CP_UTF8); }

// The records of a workbook stream: type and offset of each.
std::vector<std::pair<std::uint16_t, std::size_t>> Records(const std::string& stream) {
    // Each record is a 4-byte header, type then length, followed by that many data bytes. The
    // offset kept is the header's, so callers find the data at offset + 4. A record at 0 with
    // length 16 puts the next one at 20. A last record whose data is cut short is left out of the
    // list.
    std::vector<std::pair<std::uint16_t, std::size_t>> records;
    CByteReader reader(stream.data(), stream.size());
    while (reader.Remaining() >= 4) {
        const std::size_t at = reader.Position();
        const std::uint16_t type = reader.U16();
        const std::uint16_t length = reader.U16();
        if (!reader.Skip(length)) {
            break;
        }
        records.emplace_back(type, at);
    }
    return records;
}

// Failures here are only recorded, not fatal: the caller goes on with whatever was read, perhaps
// an empty stream, and the test is marked as failed.
std::string StreamOf(const std::string& path) {
    std::string stream;
    bool whole = false;
    EXPECT_TRUE(platform::xls::ReadCompoundStream(path, "Workbook", stream, whole));
    EXPECT_TRUE(whole);
    return stream;
}

// --- Reading cells -----------------------------------------------------------------------

struct IntegerCase {
    const char* what;
    BasicExcelCell cell;
    int expected;
};

// This and the three helpers below build a filled cell in a single expression, so the case table
// can hold cells directly.
BasicExcelCell IntCell(int v) {
    BasicExcelCell c;
    c.SetInteger(v);
    return c;
}
BasicExcelCell DoubleCell(double v) {
    BasicExcelCell c;
    c.SetDouble(v);
    return c;
}
BasicExcelCell TextCell(const char* v) {
    BasicExcelCell c;
    c.SetString(v);
    return c;
}
BasicExcelCell WideCell(const char16_t* v) {
    BasicExcelCell c;
    c.SetWString(v);
    return c;
}

TEST(WorkbookCell, ReadsEveryKindAsAnInteger) {
    // Results above INT_MAX keep their 32 bits: 3000000000.0 comes back as -1294967296, and 1e20,
    // clamped to 0xFFFFFFFF, as -1. Downwards the clamp is INT_MIN instead. Text is read as
    // leading digits after blanks and an optional plus, so "-5" stops at its first character and
    // gives 0.
    const std::vector<IntegerCase> cases = {
        {"integer", IntCell(-7), -7},
        {"fraction cut towards zero", DoubleCell(12.9), 12},
        {"negative fraction cut towards zero", DoubleCell(-12.9), -12},
        {"above the signed range keeps the unsigned bits", DoubleCell(3000000000.0), static_cast<int>(3000000000u)},
        {"beyond 32 bits is clamped", DoubleCell(1e20), static_cast<int>(0xFFFFFFFFu)},
        {"below the signed range is clamped", DoubleCell(-1e20), INT_MIN},
        {"not a number", DoubleCell(std::nan("")), 0},
        {"digit text", TextCell("12"), 12},
        {"leading blanks, a plus sign and trailing words", TextCell("  +34 apples"), 34},
        {"text without leading digits", TextCell("abc7"), 0},
        {"a minus sign is no digit", TextCell("-5"), 0},
        {"digits above the signed range", TextCell("4000000000"), static_cast<int>(4000000000u)},
        {"digits beyond 32 bits are clamped", TextCell("99999999999"), static_cast<int>(0xFFFFFFFFu)},
        {"wide digit text", WideCell(u"\u00A0") /* no digits */, 0},
        {"wide digits", WideCell(u"77\uD55C"), 77},
        {"empty cell", BasicExcelCell(), 0},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(c.cell.GetInteger(), c.expected) << c.what;
    }
}

TEST(WorkbookCell, TypesAndTextsFollowWhatWasSet) {
    // One cell is reused throughout, so each setter is also checked for replacing what the one
    // before it left. The getter of a text kind the cell doesn't hold returns null, while
    // GetDouble on text returns 0.0.
    BasicExcelCell cell;
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
    cell.SetString("abc");
    EXPECT_EQ(cell.Type(), BasicExcelCell::STRING);
    EXPECT_STREQ(cell.GetString(), "abc");
    EXPECT_EQ(cell.GetWString(), nullptr);
    EXPECT_EQ(cell.GetDouble(), 0.0);
    cell.SetWString(u"\uD55C");
    EXPECT_EQ(cell.Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(cell.GetString(), nullptr);
    EXPECT_EQ(std::u16string(cell.GetWString()), u"\uD55C");
    cell.SetDouble(2.5);
    EXPECT_EQ(cell.Type(), BasicExcelCell::DOUBLE);
    EXPECT_EQ(cell.GetWString(), nullptr);
    EXPECT_EQ(cell.GetDouble(), 2.5);
    // An integer can be read through GetDouble as well, unlike the two text kinds, which don't
    // convert into each other.
    cell.SetInteger(9);
    EXPECT_EQ(cell.GetDouble(), 9.0);
    // Empty text empties the cell, whatever it held.
    cell.SetString("");
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
    cell.SetWString(u"x");
    cell.SetWString(nullptr);
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
}

TEST(WorkbookSheet, GrowsToHoldACellAndRefusesBeyondItsLimits) {
    BasicExcel book;
    EXPECT_EQ(book.GetWorksheet(0), nullptr);
    book.New(2);
    ASSERT_NE(book.GetWorksheet(1), nullptr);
    EXPECT_EQ(book.GetWorksheet(2), nullptr);
    BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    EXPECT_EQ(sheet->GetTotalRows(), 0u);
    EXPECT_EQ(sheet->GetTotalCols(), 0u);
    // Asking for a cell is enough to grow the sheet: row 4, column 2 makes it 5 rows by 3 columns,
    // though nothing is set. Other tests depend on this and compare sizes before they ask for
    // cells.
    ASSERT_NE(sheet->Cell(4, 2), nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 5u);
    EXPECT_EQ(sheet->GetTotalCols(), 3u);
    // The highest indexes allowed, 65,535 and 255. One step further in either direction gives
    // null, and the totals stay at 65,536 by 256.
    EXPECT_NE(sheet->Cell(65535, 255), nullptr);
    EXPECT_EQ(sheet->Cell(65536, 0), nullptr);
    EXPECT_EQ(sheet->Cell(0, 256), nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 65536u);
    EXPECT_EQ(sheet->GetTotalCols(), 256u);
}

// --- Our files, read back ----------------------------------------------------------------

// A cell of a random table: what was set and what a reader must find.
struct Expected {
    // UNDEFINED stands for a place left empty. Such places are kept in the table too, so that the
    // tests can check that nothing turns up there.
    int type = BasicExcelCell::UNDEFINED; // as read back
    double number = 0.0;
    int integer = 0;
    std::u16string text;
};

// Each of the four ranges is drawn a quarter of the time. None contains a zero or a surrogate: the
// Hangul range ends at 0xAC00 + 11171 = 0xD7A3, just below 0xD800, and the last one at 0x9DFF. So
// every character is one UTF-16 unit and c_str() never ends a text early.
char16_t RandomChar(std::mt19937& random) {
    switch (random() % 4) {
    case 0: return static_cast<char16_t>(u'a' + random() % 26);
    case 1: return static_cast<char16_t>(0xC0 + random() % 0x40);    // Latin-1 letters
    case 2: return static_cast<char16_t>(0xAC00 + random() % 11172); // Hangul syllables
    default: return static_cast<char16_t>(0x4E00 + random() % 0x5000);
    }
}

std::u16string RandomText(std::mt19937& random, bool latin1) {
    // One text in ten has 1,000 to 3,999 characters, the others 1 to 40. The length is never 0,
    // because setting an empty text empties the cell and the expected type would then be wrong.
    const std::size_t length = random() % 10 == 0 ? 1000 + random() % 3000 : 1 + random() % 40;
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
        char16_t c = RandomChar(random);
        // With latin1 set, anything above 0xFF becomes a capital letter, so the whole text fits in
        // one byte per character. For example 0xAC00 is 44032, which leaves 14 when divided by 26
        // and becomes 'O'.
        text += latin1 && c > 0xFF ? static_cast<char16_t>(u'A' + c % 26) : c;
    }
    return text;
}

using Cells = std::map<std::tuple<std::size_t, std::size_t, std::size_t>, Expected>;

// Fills a workbook at random: integers on both sides of the RK limit, fractions, narrow texts
// in code page 949 and wide texts, some of them long enough to cross record boundaries.
Cells FillRandom(BasicExcel& book, std::mt19937& random) {
    Cells expected;
    const int sheets = 1 + static_cast<int>(random() % 3);
    book.New(sheets);
    for (int s = 0; s < sheets; ++s) {
        BasicExcelWorksheet* sheet = book.GetWorksheet(static_cast<std::size_t>(s));
        const std::size_t rows = 1 + random() % 120;
        const std::size_t cols = 1 + random() % 12;
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < cols; ++c) {
                // The cell is asked for even if it will stay empty, so the sheet grows to the full
                // rows by cols. The comparison with xlrd's row and column counts uses these
                // totals.
                BasicExcelCell* cell = sheet->Cell(r, c);
                Expected e;
                switch (random() % 6) {
                case 0: break; // empty
                case 1: {
                    // The values sit on both sides of two borders: 500,000,000, where the record
                    // kind changes, and 0x7FFFFFFF, where an int turns negative. The eighth is
                    // random.
                    const std::uint32_t pick[] = {
                        0,           1,           500000000u,  500000001u,
                        0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, static_cast<std::uint32_t>(random())};
                    const int value = static_cast<int>(pick[random() % 8]);
                    cell->SetInteger(value);
                    e.integer = value;
                    // Files hold integers as unsigned numbers, so a negative one reads back as a
                    // large double: -1 is expected as 4294967295.0. GetInteger turns it into -1
                    // again, which is why both fields are filled.
                    e.number = static_cast<double>(static_cast<std::uint32_t>(value));
                    e.type =
                        static_cast<std::uint32_t>(value) <= 500000000u ? BasicExcelCell::INT : BasicExcelCell::DOUBLE;
                    break;
                }
                case 2: {
                    // Gives multiples of 1/1024 from -2097151.75 to just under 2097152.25. A
                    // double holds each of them exactly, so the tests can compare with plain
                    // equality. Values that happen to be whole are still expected back as DOUBLE.
                    const double value = (static_cast<double>(random()) - 2147483648.0) / 1024.0 + 0.25;
                    cell->SetDouble(value);
                    e.type = BasicExcelCell::DOUBLE;
                    e.number = value;
                    // Taken from the cell before it is saved, so the test compares reading before
                    // and after the file. The rule for cutting fractions is checked in the cell
                    // tests.
                    e.integer = cell->GetInteger();
                    break;
                }
                case 3: {
                    // The expected text is made from the converted bytes, not from the random
                    // text, because characters that code page 949 lacks don't survive the first
                    // conversion. Narrow cells come back from a file as wide ones, hence WSTRING.
                    // The tests that call this set the service code page to 949 first.
                    const std::string narrow = platform::FromWide(RandomText(random, false), 949);
                    cell->SetString(narrow.c_str());
                    e.type = BasicExcelCell::WSTRING;
                    e.text = platform::ToWide(narrow, 949);
                    break;
                }
                default: {
                    // Half of the wide texts hold only characters up to 0xFF, so texts that need
                    // one byte per character are written beside those that need two.
                    const std::u16string wide = RandomText(random, random() % 2 == 0);
                    cell->SetWString(wide.c_str());
                    e.type = BasicExcelCell::WSTRING;
                    e.text = wide;
                    break;
                }
                }
                expected[{static_cast<std::size_t>(s), r, c}] = e;
            }
        }
    }
    return expected;
}

TEST(WorkbookFile, RandomTablesReadBackAsWritten) {
    ScopedCodePage codePage(949);
    testsupport::TempDir dir;
    // Fixed seeds give the same tables on every run, and the messages name the seed, so a failing
    // table can be built again.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        BasicExcel book;
        const Cells expected = FillRandom(book, random);
        const std::string path = dir.File("random" + std::to_string(seed) + ".xls");
        ASSERT_TRUE(book.SaveAs(path.c_str())) << seed;

        BasicExcel back;
        ASSERT_TRUE(back.Load(path.c_str())) << seed;
        for (const auto& [place, e] : expected) {
            const auto [s, r, c] = place;
            BasicExcelWorksheet* sheet = back.GetWorksheet(s);
            ASSERT_NE(sheet, nullptr);
            const BasicExcelCell* cell = sheet->Cell(r, c);
            // The type is checked first and is fatal, since it decides which getter is meaningful
            // below. GetWString would give null for a cell that holds no wide text.
            ASSERT_EQ(cell->Type(), e.type) << "seed " << seed << " at " << s << "/" << r << "/" << c;
            switch (e.type) {
            case BasicExcelCell::INT: EXPECT_EQ(cell->GetInteger(), e.integer); break;
            case BasicExcelCell::DOUBLE:
                EXPECT_EQ(cell->GetDouble(), e.number);
                EXPECT_EQ(cell->GetInteger(), e.integer);
                break;
            case BasicExcelCell::WSTRING: EXPECT_EQ(std::u16string(cell->GetWString()), e.text); break;
            default: break;
            }
        }
    }
}

TEST(WorkbookFile, LongTextsCrossIntoContinueRecords) {
    testsupport::TempDir dir;
    BasicExcel book;
    book.New(1);
    // At one byte per character this takes 9,000 bytes, and the Hangul text takes 10,000 at two
    // bytes each. A BIFF8 record holds at most 8,224 bytes of data, so 19,000 bytes can't fit in
    // the string table record and one CONTINUE record, 16,448 together. At least two CONTINUE
    // records must follow.
    const std::u16string latin(9000, u'\u00E9');
    const std::u16string wide(5000, u'\uD55C');
    book.GetWorksheet(0)->Cell(0, 0)->SetWString(latin.c_str());
    book.GetWorksheet(0)->Cell(1, 0)->SetWString(wide.c_str());
    const std::string path = dir.File("long.xls");
    ASSERT_TRUE(book.SaveAs(path.c_str()));
    int continues = 0;
    for (const auto& [type, at] : Records(StreamOf(path))) {
        continues += type == 0x003C ? 1 : 0;
    }
    EXPECT_GE(continues, 2);
    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    EXPECT_EQ(std::u16string(back.GetWorksheet(0)->Cell(0, 0)->GetWString()), latin);
    EXPECT_EQ(std::u16string(back.GetWorksheet(0)->Cell(1, 0)->GetWString()), wide);
}

TEST(WorkbookFile, IntegersAreWrittenAsNumberRecordsNeverAsText) {
    testsupport::TempDir dir;
    BasicExcel book;
    book.New(1);
    // Two values within the limit, which is inclusive, and three above it once taken as unsigned:
    // 500000001, -5 as 4294967291, and 3000000000.
    const int values[] = {5, 500000000, 500000001, -5, static_cast<int>(3000000000u)};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        book.GetWorksheet(0)->Cell(i, 0)->SetInteger(values[i]);
    }
    const std::string path = dir.File("integers.xls");
    ASSERT_TRUE(book.SaveAs(path.c_str()));
    std::map<std::uint16_t, int> kinds;
    for (const auto& [type, at] : Records(StreamOf(path))) {
        ++kinds[type];
    }
    EXPECT_EQ(kinds[0x027E], 2); // RK: 5 and 500,000,000
    EXPECT_EQ(kinds[0x0203], 3); // NUMBER: the three above the limit, taken as unsigned
    // Looking up a type that never occurred adds it to the map with a count of 0, so this passes
    // when there is no such record.
    EXPECT_EQ(kinds[0x00FD], 0); // no text cells
    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const BasicExcelCell* cell = back.GetWorksheet(0)->Cell(i, 0);
        // Either numeric type will do here, because values above the limit come back as DOUBLE.
        // GetInteger must still return the original int for all five, negative ones included.
        EXPECT_TRUE(cell->Type() == BasicExcelCell::INT || cell->Type() == BasicExcelCell::DOUBLE) << i;
        EXPECT_EQ(cell->GetInteger(), values[i]) << i;
    }
    EXPECT_EQ(back.GetWorksheet(0)->Cell(3, 0)->GetDouble(), 4294967291.0);
}

// What xlrd finds: (sheet, row, col) -> (kind, value).
struct XlrdFile {
    std::map<std::size_t, std::tuple<std::string, std::size_t, std::size_t>> sheets; // name, rows, cols
    std::map<std::tuple<std::size_t, std::size_t, std::size_t>, std::pair<std::string, std::string>> cells;
};

// Runs the Python script on the workbook, sends its output to a file in the test's own directory
// and parses that. Any exit status other than 0 gives nullopt, so a missing interpreter or module
// looks the same as a workbook that can't be read.
std::optional<XlrdFile> ReadWithXlrd(const std::string& path, const testsupport::TempDir& dir) {
    const std::string out = dir.File("xlrd.txt");
    const std::string command = std::string("/usr/bin/python3 \"") + TESSARAN_SOURCE_DIR +
                                "/tests/platform/xlrd_cells.py\" \"" + path + "\" > \"" + out + "\"";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    XlrdFile file;
    std::istringstream lines(dir.Read("xlrd.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Cuts at no more than four tabs, so a cell's text may contain tabs itself. "0, 2, 1,
        // text, hello" with tabs between gives the parts 0, 2, 1 and text, and start is left at
        // "hello".
        for (std::size_t tab = line.find('\t'); parts.size() < 4; tab = line.find('\t', start)) {
            parts.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        const std::string rest = start <= line.size() ? line.substr(start) : std::string();
        // A sheet line carries the word "sheet", index, name, rows and columns, and a cell line
        // carries sheet, row, column, kind and value. Lines with fewer than four parts are passed
        // over, but a field that should be a number and isn't makes stoul throw.
        if (parts.size() == 4 && parts[0] == "sheet") {
            file.sheets[std::stoul(parts[1])] = {parts[2], std::stoul(parts[3]), std::stoul(rest)};
        } else if (parts.size() == 4) {
            file.cells[{std::stoul(parts[0]), std::stoul(parts[1]), std::stoul(parts[2])}] = {parts[3], rest};
        }
    }
    return file;
}

TEST(WorkbookFile, AnIndependentReaderReadsOurFiles) {
    ScopedCodePage codePage(949);
    testsupport::TempDir dir;
    for (unsigned seed = 11; seed <= 13; ++seed) {
        std::mt19937 random(seed);
        BasicExcel book;
        const Cells expected = FillRandom(book, random);
        const std::string path = dir.File("independent.xls");
        ASSERT_TRUE(book.SaveAs(path.c_str()));
        const std::optional<XlrdFile> read = ReadWithXlrd(path, dir);
        ASSERT_TRUE(read.has_value()) << "python3-xlrd could not read " << path;
        std::size_t filled = 0;
        for (const auto& [place, e] : expected) {
            const auto [s, r, c] = place;
            if (e.type == BasicExcelCell::UNDEFINED) {
                // An empty place must be absent from xlrd's output altogether, not listed as an
                // empty text.
                EXPECT_EQ(read->cells.count(place), 0u);
                continue;
            }
            ++filled;
            auto found = read->cells.find(place);
            ASSERT_NE(found, read->cells.end()) << s << "/" << r << "/" << c;
            if (e.type == BasicExcelCell::WSTRING) {
                EXPECT_EQ(found->second.first, "text");
                EXPECT_EQ(found->second.second, Utf8(e.text));
            } else {
                EXPECT_EQ(found->second.first, "number");
                EXPECT_EQ(std::stod(found->second.second), e.number);
            }
        }
        // The loop above only looks up places that are expected. Comparing the counts also catches
        // cells that xlrd found and nobody wrote.
        EXPECT_EQ(read->cells.size(), filled);
        // GetWorksheet returns null past the last sheet, which ends the loop. The names Sheet1,
        // Sheet2 and so on are the ones New gave, since the test sets none.
        for (std::size_t s = 0; book.GetWorksheet(s) != nullptr; ++s) {
            ASSERT_EQ(read->sheets.count(s), 1u);
            EXPECT_EQ(std::get<0>(read->sheets.at(s)), "Sheet" + std::to_string(s + 1));
            EXPECT_EQ(std::get<1>(read->sheets.at(s)), book.GetWorksheet(s)->GetTotalRows());
            EXPECT_EQ(std::get<2>(read->sheets.at(s)), book.GetWorksheet(s)->GetTotalCols());
        }
    }
}

// --- Files made by a spreadsheet program -----------------------------------------------

TEST(WorkbookFile, ReadsEveryCellKindOfASpreadsheetProgramsFile) {
    BasicExcel book;
    ASSERT_TRUE(book.Load((kFixtures + "cell_kinds.xls").c_str()));
    BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(book.GetWorksheet(1), nullptr);
    // The sizes are compared before any cell is asked for. Cell grows the sheet to hold the place
    // it is given, which would hide a table that was read too small.
    EXPECT_EQ(sheet->GetTotalRows(), 2u);
    EXPECT_EQ(sheet->GetTotalCols(), 6u);
    // Digits stored as text stay text in type, yet GetInteger still reads their value.
    BasicExcelCell* digits = sheet->Cell(0, 0);
    EXPECT_EQ(digits->Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(digits->GetInteger(), 12);
    EXPECT_EQ(sheet->Cell(0, 1)->Type(), BasicExcelCell::DOUBLE);
    EXPECT_EQ(sheet->Cell(0, 1)->GetDouble(), 12.9);
    EXPECT_EQ(sheet->Cell(0, 1)->GetInteger(), 12);
    EXPECT_EQ(sheet->Cell(0, 2)->GetInteger(), -5);
    // A date reads as its text.
    ASSERT_EQ(sheet->Cell(0, 3)->Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(std::u16string(sheet->Cell(0, 3)->GetWString()), u"2024-03-05");
    EXPECT_EQ(sheet->Cell(0, 4)->GetInteger(), 34);
    EXPECT_EQ(sheet->Cell(1, 0)->Type(), BasicExcelCell::UNDEFINED);
    ASSERT_EQ(sheet->Cell(1, 5)->Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(std::u16string(sheet->Cell(1, 5)->GetWString()), u"\uBD89\uC740 \uC5B8\uB355"); // 붉은 언덕
}

TEST(WorkbookFile, ReadsSharedStringsASpreadsheetProgramSplitOverContinueRecords) {
    const std::string path = kFixtures + "entry_queue_sheet.xls";
    // The fixture's shared strings do run over into CONTINUE records.
    const auto records = Records(StreamOf(path));
    // Without a CONTINUE record straight after the shared string table, the texts below would be
    // read without crossing a border and the test would prove nothing. That is why the check is
    // fatal.
    bool continued = false;
    for (std::size_t i = 1; i < records.size(); ++i) {
        continued = continued || (records[i].first == 0x003C && records[i - 1].first == 0x00FC);
    }
    ASSERT_TRUE(continued);

    BasicExcel book;
    ASSERT_TRUE(book.Load(path.c_str()));
    BasicExcelWorksheet* sheet = book.GetWorksheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 48u);
    EXPECT_EQ(sheet->GetTotalCols(), 17u);
    EXPECT_EQ(std::u16string(sheet->Cell(1, 16)->GetWString()), u"imageFile");
    EXPECT_EQ(sheet->Cell(3, 0)->GetInteger(), 7);
    EXPECT_EQ(std::u16string(sheet->Cell(3, 2)->GetWString()), u"\uC7BF\uBE5B \uACE8\uC9DC\uAE30"); // 잿빛 골짜기
    EXPECT_EQ(std::u16string(sheet->Cell(3, 13)->GetWString()), u"Caf\u00E9 cr\u00E8me rules");
    EXPECT_EQ(sheet->Cell(4, 0)->GetInteger(), 12);
    EXPECT_EQ(sheet->Cell(5, 0)->Type(), BasicExcelCell::UNDEFINED);
    // Compared as unsigned because GetInteger hands the value back as the int with the same bits,
    // -1294967296.
    EXPECT_EQ(static_cast<std::uint32_t>(sheet->Cell(7, 0)->GetInteger()), 3000000000u);
    for (std::size_t i = 0; i < 40; ++i) {
        char line[128];
        std::snprintf(line, sizeof(line),
                      "Line %02zu of the long briefing of the valley: keep the banners dry and the bridges whole. ", i);
        // The line is plain ASCII, so copying char by char into 16-bit units gives the right text,
        // with its trailing blank. Column 13 holds the same text reversed, and rows 8 to 47 make
        // up the rest of the 48 rows.
        const std::u16string wide(line, line + std::char_traits<char>::length(line));
        ASSERT_EQ(std::u16string(sheet->Cell(8 + i, 12)->GetWString()), wide) << i;
        ASSERT_EQ(std::u16string(sheet->Cell(8 + i, 13)->GetWString()), std::u16string(wide.rbegin(), wide.rend()));
    }
}

// --- Damaged files -----------------------------------------------------------------------

// A one-sheet workbook stream: a header row, then rows 1 to 5 holding (row, "text row").
std::string FiveRowStream() {
    platform::xls::SheetData sheet;
    sheet.name = u"Sheet1";
    sheet.rows = 6;
    sheet.cols = 2;
    // Each row's number is added before its text. The damage cases below use this order: damage to
    // a row's text record leaves that row's number in place.
    for (std::uint16_t r = 0; r < 6; ++r) {
        platform::xls::SheetCell number;
        number.row = r;
        number.kind = platform::xls::SheetCell::Kind::Integer;
        number.integer = r;
        platform::xls::SheetCell text;
        text.row = r;
        text.col = 1;
        text.kind = platform::xls::SheetCell::Kind::Text;
        // "text row " is nine characters long, so the digit that names the row sits at index 9,
        // where the damage test looks for it.
        text.text = u"text row " + std::u16string(1, static_cast<char16_t>(u'0' + r));
        sheet.cells.push_back(number);
        sheet.cells.push_back(text);
    }
    return platform::xls::WriteBiff8Workbook({sheet});
}

// The offset of the first record of the stream whose type is `type` and whose first two
// data bytes are `row`.
std::size_t CellRecordAt(const std::string& stream, std::uint16_t type, std::uint16_t row) {
    for (const auto& [t, at] : Records(stream)) {
        // The row number is at +4 and +5, low byte first, right after the 4-byte header. The high
        // byte has to be 0, so only rows below 256 can be found. If there is no match the test is
        // marked as failed and 0 is returned, so the caller goes on with the start of the stream.
        if (t == type && static_cast<std::uint8_t>(stream[at + 4]) == row && stream[at + 5] == 0) {
            return at;
        }
    }
    ADD_FAILURE() << "no record " << type << " on row " << row;
    return 0;
}

void WriteWorkbookStream(const std::string& path, const std::string& stream) {
    std::string file;
    // Only the workbook stream carries the damage; the compound file around it is built anew and
    // complete. A failed ASSERT leaves just this helper, not the test that called it, which then
    // goes on to load whatever is at the path.
    ASSERT_TRUE(platform::xls::MakeCompoundFile("Workbook", stream, file));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
}

struct DamageCase {
    const char* what;
    // Takes the stream by value, so a case may edit its copy and return it. The lambdas below
    // capture nothing, which lets them convert to this plain function pointer.
    std::string (*damage)(std::string stream);
    // Rows are counted from 0, so this is also the index of the first row dropped. A half-read row
    // doesn't count: cutting row 4's text keeps rows 0 to 3, although its number was complete.
    // With row 5's header cut, both cells of row 4 are there, yet 4 is expected too: no row number
    // is left to show that row 4 had ended.
    std::size_t rowsKept; // whole rows of cells read before the damage
};

const DamageCase kDamageCases[] = {
    {"a record cut in the middle", [](std::string s) { return s.substr(0, CellRecordAt(s, 0x00FD, 4) + 7); }, 4},
    {"a record longer than the stream",
     [](std::string s) {
         const std::size_t at = CellRecordAt(s, 0x027E, 3);
         // The length lies at +2 and +3, low byte first, so 0x00 and 0x10 make 0x1000. The stream
         // then ends 36 data bytes after the header, far short of that.
         s[at + 2] = static_cast<char>(0x00);
         s[at + 3] = static_cast<char>(0x10); // 4,096 bytes
         return s.substr(0, at + 40);
     },
     3},
    {"a record header cut short", [](std::string s) { return s.substr(0, CellRecordAt(s, 0x027E, 5) + 2); }, 4},
    {"a cell outside the sheet's size",
     [](std::string s) {
         // The column follows the header and the two row bytes, so its low byte is at +6. The
         // record itself stays well formed; only the place it names lies outside the sheet.
         s[CellRecordAt(s, 0x00FD, 4) + 6] = 9; // column 9 of a two-column sheet
         return s;
     },
     4},
};

TEST(WorkbookFile, ADamagedFileFailsAndKeepsTheWholeRowsBeforeTheDamage) {
    testsupport::TempDir dir;
    for (const DamageCase& c : kDamageCases) {
        const std::string path = dir.File("damaged.xls");
        WriteWorkbookStream(path, c.damage(FiveRowStream()));
        BasicExcel book;
        // Load reports the failure and still leaves a sheet behind, so a caller has to go by the
        // result and not by whether there is a sheet.
        EXPECT_FALSE(book.Load(path.c_str())) << c.what;
        BasicExcelWorksheet* sheet = book.GetWorksheet(0);
        ASSERT_NE(sheet, nullptr) << c.what;
        // The size is that of the rows kept, not the six rows the stream declares. It has to be
        // compared before the loop, because Cell could grow the sheet.
        EXPECT_EQ(sheet->GetTotalRows(), c.rowsKept) << c.what;
        for (std::size_t r = 0; r < c.rowsKept; ++r) {
            EXPECT_EQ(sheet->Cell(r, 0)->GetInteger(), static_cast<int>(r)) << c.what;
            ASSERT_NE(sheet->Cell(r, 1)->GetWString(), nullptr) << c.what << " row " << r;
            EXPECT_EQ(sheet->Cell(r, 1)->GetWString()[9], static_cast<char16_t>(u'0' + r)) << c.what;
        }
    }
}

TEST(WorkbookFile, FilesThatAreNoWorkbookFailWithNothingRead) {
    testsupport::TempDir dir;
    const std::string whole = FiveRowStream();
    std::string sst = whole;
    for (const auto& [type, at] : Records(sst)) {
        if (type == 0x00FC) {
            // The table's data starts at +4 with the total count, and the count of unique strings
            // follows at +8. Four 0xFF bytes make it claim 4,294,967,295 strings where there are
            // six.
            sst[at + 8] = sst[at + 9] = sst[at + 10] = sst[at + 11] = static_cast<char>(0xFF); // unique strings
        }
    }
    std::string longText = whole;
    for (const auto& [type, at] : Records(longText)) {
        if (type == 0x00FC) {
            // After the two 4-byte counts the first string starts at +12 with its length in
            // characters. It now claims 65,535 for a text of ten.
            longText[at + 12] = longText[at + 13] = static_cast<char>(0xFF); // the first text's length
        }
    }
    WriteWorkbookStream(dir.File("long_text.xls"), longText);
    std::string container;
    ASSERT_TRUE(platform::xls::MakeCompoundFile("Workbook", whole, container));
    dir.Write("cut_container.xls", container.substr(0, container.size() / 2));
    dir.Write("noise.xls", std::string(3000, '\x5A'));
    dir.Write("empty.xls", "");
    WriteWorkbookStream(dir.File("string_count.xls"), sst);
    for (const char* name :
         {"cut_container.xls", "noise.xls", "empty.xls", "string_count.xls", "long_text.xls", "missing.xls"}) {
        BasicExcel book;
        // The book gets a sheet first, so the null check below shows that a failed Load also drops
        // what the book held before. The last name in the list, missing.xls, is never written and
        // covers a file that doesn't exist.
        book.New(1);
        EXPECT_FALSE(book.Load(dir.File(name).c_str())) << name;
        EXPECT_EQ(book.GetWorksheet(0), nullptr) << name;
    }
}

// Ten sheets that each declare the largest size a sheet may have, 65,536 rows by 256
// columns, and hold three cells: two corners and one row in the middle.
std::string WholeSheetsStream() {
    std::vector<platform::xls::SheetData> sheets(10);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        platform::xls::SheetData& sheet = sheets[i];
        sheet.name = u"Sheet" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        // Ten sheets of this size declare 167,772,160 places for only thirty cells.
        sheet.rows = 65'536;
        sheet.cols = 256;
        for (const auto& [row, col] : {std::pair<std::uint16_t, std::uint16_t>{0, 0}, {30'000, 17}, {65'535, 255}}) {
            platform::xls::SheetCell cell;
            cell.row = row;
            cell.col = col;
            // Row and column add up to 65,790 at most, less than the step of 100,000 between
            // sheets, so no value occurs twice and a cell read from the wrong sheet shows. Sheet 3
            // holds 300000, 330017 and 365790.
            cell.integer = static_cast<std::uint32_t>(i * 100'000 + row + col);
            sheet.cells.push_back(cell);
        }
    }
    return platform::xls::WriteBiff8Workbook(sheets);
}

// Reads the ten whole sheets and checks their sizes and cells: 0, or 11 no load, 12 sheet
// sizes, 13 cells.
int ReadWholeSheets(const std::string& path) {
    BasicExcel book;
    if (!book.Load(path.c_str())) {
        return 11;
    }
    for (std::size_t i = 0; i < 10; ++i) {
        BasicExcelWorksheet* sheet = book.GetWorksheet(i);
        // The sizes come first here as well, since the calls to Cell below could grow a sheet that
        // was read too small.
        if (sheet == nullptr || sheet->GetTotalRows() != 65'536 || sheet->GetTotalCols() != 256) {
            return 12;
        }
        const int base = static_cast<int>(i * 100'000);
        if (sheet->Cell(0, 0)->GetInteger() != base || sheet->Cell(30'000, 17)->GetInteger() != base + 30'017 ||
            sheet->Cell(65'535, 255)->GetInteger() != base + 65'790 || sheet->Cell(1, 0)->Type() != 0) {
            return 13;
        }
    }
    return 0;
}

// What the reading may take at most: the declared cells alone would need 2.6 GB.
constexpr std::size_t kWholeSheetsMemoryCap = 1ul << 30;

#if TESSARAN_TEST_ASAN

// AddressSanitizer needs terabytes of address space for its shadow, so an address-space
// cap cannot stand in for the memory taken: its allocator reports every allocation and
// release instead, and the peak of what the reading holds is kept.
extern "C" {
// Declared by hand with C linkage, so the signatures must match those of the sanitizer's runtime,
// which supplies both functions.
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

// The hooks stay installed once set, so this flag limits the count to the reading. It and the
// counters are atomic because the allocator may be called from any thread.
std::atomic<bool> g_countAllocations{false};
// Signed, because a block allocated before the count began may be released during it and take the
// sum below zero.
std::atomic<long long> g_heldBytes{0};
std::atomic<long long> g_peakHeldBytes{0};

// Runs inside the allocator, so it must not allocate anything itself, or it would be called again
// from within. Touching atomics only keeps to that.
void CountMalloc(const volatile void*, std::size_t size) {
    if (!g_countAllocations.load(std::memory_order_relaxed)) {
        return;
    }
    // fetch_add returns the sum before the addition, so the size is added once more to get what is
    // held now.
    const long long held = g_heldBytes.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peakHeldBytes.load();
    // When the exchange fails it loads the current peak into `peak`, so the loop ends either with
    // this value stored or with another thread having recorded one at least as high.
    while (held > peak && !g_peakHeldBytes.compare_exchange_weak(peak, held)) {
    }
}

void CountFree(const volatile void* pointer) {
    if (g_countAllocations.load(std::memory_order_relaxed) && pointer != nullptr) {
        // The hook is given only the pointer, so the size has to come from the allocator. It is
        // the same size CountMalloc added.
        g_heldBytes.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(pointer)));
    }
}

// Memory follows what a workbook holds, not the size its sheets declare: the peak of the
// allocator's count while it is read stays under 1 GiB.
TEST(WorkbookFile, MemoryFollowsTheCellsAWorkbookHoldsNotTheSizeItDeclares) {
    testsupport::TempDir dir;
    const std::string path = dir.File("whole_sheets.xls");
    WriteWorkbookStream(path, WholeSheetsStream());
    // Static, so that running the test repeatedly in one process installs the hooks once.
    // Installed twice, they would count every block double.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree) != 0;
    ASSERT_TRUE(hooked);
    g_heldBytes = 0;
    g_peakHeldBytes = 0;
    // Switched on only after the workbook is written and the counters are cleared, and off again
    // before the checks, so neither the writing nor the test's own messages count.
    g_countAllocations = true;
    const int code = ReadWholeSheets(path);
    g_countAllocations = false;
    EXPECT_EQ(code, 0) << "11: no load, 12: sheet sizes, 13: cells";
    // Without this, hooks that were never called would leave the peak at 0 and the limit below
    // would pass without measuring anything.
    EXPECT_GT(g_peakHeldBytes.load(), 0) << "the allocator reported the reading";
    EXPECT_LT(g_peakHeldBytes.load(), static_cast<long long>(kWholeSheetsMemoryCap));
}

#else

// Memory follows what a workbook holds, not the size its sheets declare: read in a child
// whose address space is capped at 1 GiB, where the declared cells alone would need 2.6 GB.
TEST(WorkbookFile, MemoryFollowsTheCellsAWorkbookHoldsNotTheSizeItDeclares) {
    testsupport::TempDir dir;
    const std::string path = dir.File("whole_sheets.xls");
    WriteWorkbookStream(path, WholeSheetsStream());
    // Empties the output buffers before the fork, as the child gets a copy of them and could
    // otherwise print the parent's pending text a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child alone, so the test process and the tests after this one keep their own
        // limit.
        const rlimit cap{kWholeSheetsMemoryCap, kWholeSheetsMemoryCap};
        if (setrlimit(RLIMIT_AS, &cap) != 0) {
            // _exit ends the child at once, without running the exit handlers copied from the
            // parent, and keeps it from going on with the remaining tests.
            _exit(10);
        }
        _exit(ReadWholeSheets(path));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Running into the cap may end the child through an uncaught bad_alloc, which aborts it. That
    // shows up as a signal and not as an exit code, so it is checked first.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no cap, 11: no load, 12: sheet sizes, 13: cells";
}

#endif

// Rows are handed to FreeXL compacted and come back under their own numbers, in the rows
// kept before a break as well.
TEST(WorkbookFile, SparseRowsComeBackInTheirPlaces) {
    testsupport::TempDir dir;
    platform::xls::SheetData sheet;
    sheet.name = u"Sheet1";
    sheet.rows = 60'001;
    sheet.cols = 9;
    // A null text marks a cell that holds its own row number as an integer. The used rows 2, 7,
    // 59,999 and 60,000 have wide gaps between them, so a row given back under its compacted
    // number would land far from its place.
    for (const auto& [row, col, text] : {std::tuple<std::uint16_t, std::uint16_t, const char16_t*>{2, 3, u"two"},
                                         {2, 4, u"two more"},
                                         {7, 0, nullptr},
                                         {59'999, 8, u"far"},
                                         {60'000, 1, nullptr}}) {
        platform::xls::SheetCell cell;
        cell.row = row;
        cell.col = col;
        if (text != nullptr) {
            cell.kind = platform::xls::SheetCell::Kind::Text;
            cell.text = text;
        } else {
            cell.integer = row;
        }
        sheet.cells.push_back(cell);
    }
    const std::string stream = platform::xls::WriteBiff8Workbook({sheet});
    const std::string path = dir.File("sparse.xls");
    WriteWorkbookStream(path, stream);
    BasicExcel book;
    ASSERT_TRUE(book.Load(path.c_str()));
    BasicExcelWorksheet* read = book.GetWorksheet(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTotalRows(), 60'001u);
    EXPECT_EQ(read->GetTotalCols(), 9u);
    EXPECT_EQ(std::u16string(read->Cell(2, 3)->GetWString()), u"two");
    EXPECT_EQ(std::u16string(read->Cell(2, 4)->GetWString()), u"two more");
    EXPECT_EQ(read->Cell(7, 0)->GetInteger(), 7);
    EXPECT_EQ(std::u16string(read->Cell(59'999, 8)->GetWString()), u"far");
    EXPECT_EQ(read->Cell(60'000, 1)->GetInteger(), 60'000);
    // Row 3 lies in the gap between rows 2 and 7 and has to stay empty.
    EXPECT_EQ(read->Cell(3, 0)->Type(), BasicExcelCell::UNDEFINED);

    // Cut inside the last cell's record: the rows before it keep their numbers.
    std::size_t lastRk = 0;
    for (const auto& [type, at] : Records(stream)) {
        // Ends on the last RK record, the integer in row 60,000, which is also the last cell added
        // to the sheet.
        lastRk = type == 0x027E ? at : lastRk;
    }
    // Keeps the 4-byte header and three data bytes, so the row number is still there but the cell
    // is incomplete. Row 59,999 before it must survive under its own number.
    WriteWorkbookStream(path, stream.substr(0, lastRk + 7));
    BasicExcel cut;
    EXPECT_FALSE(cut.Load(path.c_str()));
    ASSERT_NE(cut.GetWorksheet(0), nullptr);
    EXPECT_EQ(std::u16string(cut.GetWorksheet(0)->Cell(59'999, 8)->GetWString()), u"far");
    EXPECT_EQ(cut.GetWorksheet(0)->Cell(7, 0)->GetInteger(), 7);
}

// Inputs the fuzz target made from one of our workbooks, each of which crashed FreeXL when
// it read them unchecked: a damaged allocation table read differently by the two libraries, a
// cell record grown past its cell, flags of a shared text, an unknown record swallowing others.
TEST(WorkbookFile, InputsThatCrashedTheReaderFailSafely) {
    for (const char* name :
         {"allocation_table.xls", "cell_record_length.xls", "shared_text_flags.xls", "unknown_record.xls"}) {
        BasicExcel book;
        EXPECT_FALSE(book.Load((kFixtures + "damaged/" + name).c_str())) << name;
        // A sheet is optional here, since the damage may come before any row was complete. If
        // there is one, its first row must be intact.
        if (BasicExcelWorksheet* sheet = book.GetWorksheet(0)) {
            // What was kept are whole rows of the table: the header row first.
            ASSERT_NE(sheet->Cell(0, 0)->GetWString(), nullptr) << name;
            EXPECT_EQ(std::u16string(sheet->Cell(0, 0)->GetWString()), u"id") << name;
        }
    }
}

} // namespace
