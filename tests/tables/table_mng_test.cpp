// The entry-queue table manager: the workbook and binary loads with their edge cases and
// boxes, the rewrite of the workbook, and the instance's life.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "entry_queue_binary.h"
#include "platform/xls/biff8_writer.h"
#include "platform/xls/compound_file.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using Box = testsupport::MessageBoxRecorder::Box;

// The two texts stand apart from the captions: a repeated id shows the first with the caption "Row
// [n]" and then the second with "Load Failed".
const char* const kDuplicateText = "EntryQueue Map Key is already Exist!!!";
const char* const kWorkbookFailText = "Data\\Table\\EntryQueue.xls Load Fail";

// Compares the recorded boxes in the order they were shown, each expected one given as text,
// caption and type. The size is asserted first, since the loop indexes both lists; on a mismatch
// the function returns before it.
void ExpectBoxes(const std::vector<Box>& boxes,
                 const std::vector<std::tuple<std::string, std::string, UINT>>& expected) {
    ASSERT_EQ(boxes.size(), expected.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].owner, nullptr);
        EXPECT_EQ(boxes[i].text, std::get<0>(expected[i]));
        EXPECT_EQ(boxes[i].caption, std::get<1>(expected[i]));
        EXPECT_EQ(boxes[i].type, std::get<2>(expected[i]));
    }
}

class TableMngTest : public TableTest {
protected:
    // An instance made with nothing to load; its boxes forgotten.
    void MakeTable() {
        // Creating an instance loads from the binary file unless the switch was changed. Where a
        // test has written no such file, that load shows a box, which Clear drops so that later
        // checks see the boxes of the test's own calls.
        ASSERT_TRUE(CTableMng::CreateInstance());
        m_boxes.Clear();
    }
};

// --- The workbook's edge cases -----------------------------------------------------------

struct WorkbookCase {
    // Put into the trace, so a failure names its case.
    const char* what;
    // In force while the workbook is written and loaded.
    UINT codePage;
    Rows entries; // below the header rows; null rows left out
    // When false, the header is cut to its first two rows, so the sheet ends before the first
    // entry row.
    bool headerRows = true;
    // The ids expected after the load, ascending as the table gives them, whatever the order of
    // the rows.
    std::vector<std::uint32_t> ids;
    std::function<void()> check; // more to hold against the loaded table
    // When false, the load must show no box at all.
    bool duplicateBoxes = false; // both boxes for row 6
};

// Entries start below three header rows, so the first entry is row 4 counted from 1. In the case
// with the repeated id the second 7 is the third entry, which makes it "Row [6]". The cells follow
// the column order of RecordRow, and cells left out at the end of a row count as empty. The checks
// run while the case's table is still loaded.
std::vector<WorkbookCase> WorkbookCases() {
    return {
        {"only the header rows", 949, {}, true, {}, nullptr, false},
        {"fewer rows than the header", 949, {}, false, {}, nullptr, false},
        {"ids that are empty, zero or text without digits are skipped",
         949,
         {{E(), N("a")}, {I(0), N("b")}, {W(u"x12"), N("c")}, {}, {I(5), N("d")}},
         true,
         {5},
         nullptr,
         false},
        {"a repeated id shows both boxes and keeps the first row",
         949,
         {{I(7), N("first")}, {I(8)}, {I(7), N("second")}},
         true,
         {7, 8},
         [] { EXPECT_EQ(CTableMng::Find(7)->name, "first"); },
         true},
        {"digits as text and a fraction are ids",
         949,
         {{W(u"12"), N("a")}, {D(13.9), N("b")}},
         true,
         {12, 13},
         nullptr,
         false},
        {"an id above the signed range", 949, {{D(3000000000.0)}}, true, {3000000000u}, nullptr, false},
        {"a wide name comes out in code page 949",
         949,
         {{I(1), W(u"\uBD89\uC740 \uC5B8\uB355")}},
         true,
         {1},
         [] { EXPECT_EQ(CTableMng::Find(1)->name, "\xBA\xD3\xC0\xBA\x20\xBE\xF0\xB4\xF6"); },
         false},
        {"a wide Latin name comes out in code page 1252",
         1252,
         {{I(1), W(u"Caf\u00E9")}},
         true,
         {1},
         [] { EXPECT_EQ(CTableMng::Find(1)->name, "Caf\xE9"); },
         false},
        {"a number in a text column leaves the text empty",
         949,
         {{I(1), I(55), D(2.5)}},
         true,
         {1},
         [] {
             // 55 and 2.5 stand in the name and displayName columns; they are not turned into "55"
             // and "2.5".
             EXPECT_EQ(CTableMng::Find(1)->name, "");
             EXPECT_EQ(CTableMng::Find(1)->displayName, "");
         },
         false},
        {"a long text is cut to 259 bytes on a whole character",
         949,
         {{I(1), W(std::u16string(200, u'\uD55C'))}},
         true,
         {1},
         [] {
             // Each of the 200 characters takes two bytes in code page 949, 400 in all. 129 of
             // them fill 258 bytes, and the 259th would hold just half of the next one, so it is
             // left out.
             EXPECT_EQ(CTableMng::Find(1)->name, [] {
                 std::string s;
                 for (int i = 0; i < 129; ++i) {
                     s += "\xC7\xD1";
                 }
                 return s;
             }());
         },
         false},
        {"integer columns read digits as text and cut fractions; bytes keep their low 8 bits",
         949,
         {{I(1), E(), E(), W(u"44 players"), D(-2.5), I(0x1FF), I(-1), D(300.7), W(u"258"), I(256), I(-1),
           D(4294967295.0)}},
         true,
         {1},
         [] {
             // The row gives the columns from teamSizeA on as "44 players", -2.5, 0x1FF, -1,
             // 300.7, "258", 256, -1 and 4294967295.0. A text is read up to its first character
             // that is no digit, and a fraction is cut towards zero.
             const SEntryQueueRecord* r = CTableMng::Find(1);
             EXPECT_EQ(r->teamSizeA, 44u);
             // -2.5 is cut to -2 and kept as the unsigned 4294967294.
             EXPECT_EQ(r->teamSizeB, static_cast<std::uint32_t>(-2));
             EXPECT_EQ(r->extraByte1, 0xFF);
             EXPECT_EQ(r->extraByte2, 0xFF);
             // 300.7 is cut to 300, whose low 8 bits are 44.
             EXPECT_EQ(r->extraByte3, 300 & 0xFF);
             // 258 is 0x102, which leaves 2.
             EXPECT_EQ(r->extraByte4, 258 & 0xFF);
             // 256 is 0x100, so its low byte is 0.
             EXPECT_EQ(r->limitKind, 0);
             // The integer -1 and the number 4294967295.0 in the next column end as the same 32
             // bits.
             EXPECT_EQ(r->limitValue1, 0xFFFFFFFFu);
             EXPECT_EQ(r->limitValue2, 0xFFFFFFFFu);
         },
         false},
    };
}

TEST_F(TableMngTest, WorkbookEdgeCases) {
    for (const WorkbookCase& c : WorkbookCases()) {
        SCOPED_TRACE(c.what);
        // Ends with the loop body, which brings back the fixture's code page before the next case.
        ScopedCodePage codePage(c.codePage);
        Rows rows = HeaderRows();
        if (!c.headerRows) {
            rows.resize(2);
        }
        rows.insert(rows.end(), c.entries.begin(), c.entries.end());
        // Each case overwrites the workbook of the one before, and MakeTable then gives it a new
        // instance and an empty list of boxes.
        WriteWorkbook(rows);
        MakeTable();
        // Even a sheet without entries, or with a repeated id, counts as loaded.
        EXPECT_TRUE(CTableMng::LoadFromWorkbook());
        EXPECT_EQ(Ids(), c.ids);
        if (c.duplicateBoxes) {
            ExpectBoxes(m_boxes.Boxes(),
                        {{kDuplicateText, "Row [6]", MB_OK}, {kWorkbookFailText, "Load Failed", MB_ICONWARNING}});
        } else {
            EXPECT_TRUE(m_boxes.Boxes().empty());
        }
        if (c.check) {
            c.check();
        }
    }
}

TEST_F(TableMngTest, WorkbookRowsFillEveryField) {
    // The ids fall, 40 and then 3, so the check below also shows that the table orders them.
    const SEntryQueueRecord first = SampleRecord(40, 1);
    const SEntryQueueRecord second = SampleRecord(3, 2);
    Rows rows = HeaderRows();
    rows.push_back(RecordRow(first));
    rows.push_back(RecordRow(second));
    WriteWorkbook(rows);
    MakeTable();
    ASSERT_TRUE(CTableMng::LoadFromWorkbook());
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{3, 40}));
    ExpectSameRecord(*CTableMng::Find(40), first);
    ExpectSameRecord(*CTableMng::Find(3), second);
}

TEST_F(TableMngTest, AMissingWorkbookShowsTheLoadBoxAndEmptiesTheTable) {
    MakeTable();
    auto record = std::make_unique<SEntryQueueRecord>(SampleRecord(9, 9));
    // The entry is there so that the failed load has something to remove.
    ASSERT_TRUE(CTableMng::Add(9, record));
    EXPECT_FALSE(CTableMng::LoadFromWorkbook());
    EXPECT_TRUE(Ids().empty());
    ExpectBoxes(m_boxes.Boxes(), {{kWorkbookFailText, "Load Failed", MB_ICONWARNING}});
}

TEST_F(TableMngTest, ADamagedWorkbookFailsWithTheLoadBoxAndKeepsTheRowsReadBeforeTheDamage) {
    platform::xls::SheetData sheet;
    sheet.name = u"Sheet1";
    sheet.rows = 8;
    sheet.cols = 2;
    for (std::uint16_t r = 3; r < 8; ++r) {
        // The ids are 103 to 107, each 100 plus its row number counted from 0, so the ids left
        // after the load tell which rows were read.
        sheet.cells.push_back({r, 0, platform::xls::SheetCell::Kind::Integer, 100u + r, 0.0, {}});
        sheet.cells.push_back({r, 1, platform::xls::SheetCell::Kind::Text, 0, 0.0, u"entry"});
    }
    std::string stream = platform::xls::WriteBiff8Workbook({sheet});
    // Cut inside the text cell of row 6: rows 3 to 5 are whole.
    const std::string rk = std::string("\x7E\x02\x0A\x00\x06\x00", 6);
    // The bytes looked for are the start of the integer cell in row 6: record type 0x027E, length
    // 10, row 6, all little-endian. The explicit length of 6 is needed because the pattern
    // contains zero bytes.
    const std::size_t row6 = stream.find(rk);
    ASSERT_NE(row6, std::string::npos);
    // The integer cell takes 14 bytes, a header of 4 and a body of 10. Six more bytes keep the
    // header of the text cell behind it and just 2 bytes of its body.
    stream.resize(row6 + 14 + 6);
    std::string file;
    // The compound file around the stream is whole; the damage lies in the workbook stream inside
    // it.
    ASSERT_TRUE(platform::xls::MakeCompoundFile("Workbook", stream, file));
    m_dir.Write("Data/Table/EntryQueue.xls", file);
    MakeTable();
    EXPECT_FALSE(CTableMng::LoadFromWorkbook());
    // Row 6 is missing although its id cell was complete: a row enters the table when all of it
    // could be read.
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{103, 104, 105}));
    EXPECT_EQ(CTableMng::Find(105)->name, "entry");
    ExpectBoxes(m_boxes.Boxes(), {{kWorkbookFailText, "Load Failed", MB_ICONWARNING}});
}

// --- Rewriting the workbook --------------------------------------------------------------

TEST_F(TableMngTest, TheRewriteKeepsTheHeaderRowsAndWritesTheEntriesByIdDroppingOldRows) {
    // The ids are out of order in the sheet, 30, 4, 17, and 9 is added later, so the rewrite has
    // to sort them.
    const SEntryQueueRecord a = SampleRecord(30, 1);
    const SEntryQueueRecord b = SampleRecord(4, 2);
    const SEntryQueueRecord c = SampleRecord(17, 3);
    Rows rows = HeaderRows();
    rows.push_back(RecordRow(a));
    rows.push_back(RecordRow(b));
    // This row, the empty one and the trailing note have no usable id. They never become entries,
    // so the rewrite has nothing to write for them.
    rows.push_back({I(0), N("a row without id")});
    rows.push_back(RecordRow(c));
    rows.push_back({});
    rows.push_back({E(), N("trailing note")});
    WriteWorkbook(rows);
    MakeTable();
    ASSERT_TRUE(CTableMng::LoadFromWorkbook());
    const SEntryQueueRecord added = SampleRecord(9, 4);
    auto record = std::make_unique<SEntryQueueRecord>(added);
    ASSERT_TRUE(CTableMng::Add(9, record));

    ASSERT_TRUE(CTableMng::SaveToWorkbook());
    // The save goes through a temporary file, which must be gone after a success.
    EXPECT_FALSE(std::filesystem::exists("Data/Table/EntryQueue.xls.tmp"));
    const Rows written = ReadWorkbook("Data/Table/EntryQueue.xls");
    // Three header rows and four entries; the sheet had nine rows before.
    ASSERT_EQ(written.size(), 7u);
    // The header rows as they were: a narrow text reads back as wide text.
    ASSERT_EQ(written[0].size(), 3u);
    EXPECT_EQ(written[0][0].wide, u"Entry queue");
    EXPECT_EQ(written[0][1].kind, Value::Kind::Int);
    EXPECT_EQ(written[0][1].integer, 2024);
    EXPECT_EQ(written[0][2].number, 1.5);
    EXPECT_EQ(written[1][2].wide, u"displayName");
    // The empty third header row still takes its place, so the entries start at index 3.
    EXPECT_TRUE(written[2].empty());
    // Ascending ids: 4, 9, 17, 30.
    const std::vector<const SEntryQueueRecord*> order = {&b, &added, &c, &a};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::vector<Value> expected = RecordRow(*order[i]);
        const std::vector<Value>& row = written[3 + i];
        ASSERT_LE(row.size(), expected.size());
        for (std::size_t col = 0; col < expected.size(); ++col) {
            // ReadWorkbook drops empty cells at the end of a row, so a column past its end is
            // compared as an empty cell.
            const Value actual = col < row.size() ? row[col] : E();
            SCOPED_TRACE("entry " + std::to_string(i) + " column " + std::to_string(col));
            if (expected[col].kind == Value::Kind::Int) {
                // Integers above the RK limit come back as numbers of the same 32 bits.
                const double value = actual.kind == Value::Kind::Int ? actual.integer : actual.number;
                // A value such as 4294967294 is expected as the int -2 but may be read as the
                // number 4294967294.0. Going through a 64-bit integer, which holds both, brings
                // them to the same unsigned 32 bits.
                EXPECT_EQ(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)),
                          static_cast<std::uint32_t>(expected[col].integer));
            } else {
                EXPECT_EQ(actual.kind, expected[col].kind);
                EXPECT_EQ(actual.wide, expected[col].wide);
            }
        }
    }
    // What was written loads as the table that wrote it.
    ASSERT_TRUE(CTableMng::LoadFromWorkbook());
    // Loading replaces the table, so these ids come from the file just written.
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{4, 9, 17, 30}));
    ExpectSameRecord(*CTableMng::Find(9), added);
    ExpectSameRecord(*CTableMng::Find(30), a);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TableMngTest, AFailedSaveLeavesTheFileAndTheTableAsTheyWere) {
    Rows rows = HeaderRows();
    rows.push_back(RecordRow(SampleRecord(5, 1)));
    WriteWorkbook(rows);
    // The raw bytes, to show later that the failed save did not touch the file.
    const std::string before = m_dir.Read("Data/Table/EntryQueue.xls");
    MakeTable();
    ASSERT_TRUE(CTableMng::LoadFromWorkbook());
    auto record = std::make_unique<SEntryQueueRecord>(SampleRecord(6, 2));
    // An entry the workbook does not have: it must stay in the table although it could not be
    // saved.
    ASSERT_TRUE(CTableMng::Add(6, record));

    // The temporary file's place is taken by a folder: the new workbook cannot be written.
    std::filesystem::create_directories("Data/Table/EntryQueue.xls.tmp/inside");
    EXPECT_FALSE(CTableMng::SaveToWorkbook());
    EXPECT_EQ(m_dir.Read("Data/Table/EntryQueue.xls"), before);
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{5, 6}));
    // Taken away so that the next save can fail for one reason alone, the missing workbook.
    std::filesystem::remove_all("Data/Table/EntryQueue.xls.tmp");

    // Without an old workbook there are no header rows to keep: nothing is written.
    std::filesystem::remove("Data/Table/EntryQueue.xls");
    EXPECT_FALSE(CTableMng::SaveToWorkbook());
    EXPECT_FALSE(std::filesystem::exists("Data/Table/EntryQueue.xls"));
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{5, 6}));
    // A failed save reports through its return value and shows no box, unlike a failed load.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// --- The binary file ---------------------------------------------------------------------

std::string WithCount(std::string bytes, std::uint32_t count) {
    // Replaces the count in the first four bytes, lowest byte first: 6 becomes 06 00 00 00. The
    // text must hold at least four bytes.
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    }
    return bytes;
}

struct BinaryCase {
    const char* what;
    // A function, so that the bytes are made when the case runs.
    std::function<std::string()> bytes;
    std::vector<std::uint32_t> ids;
};

TEST_F(TableMngTest, BinaryFileCases) {
    const std::vector<SEntryQueueRecord> three = {SampleRecord(8, 1), SampleRecord(2, 2), SampleRecord(5, 3)};
    // 4 bytes of count and three entries of 1845 bytes, 5539 in all. The cases that cut off 100
    // bytes stay inside the last field, the 260 bytes of imageFile, so the third entry keeps its
    // id 5. A count above the number of entries held adds entries of zeros; they share the id 0,
    // so one of them remains.
    const std::string whole = WriteEntryQueueBinary(three);
    const std::vector<BinaryCase> cases = {
        {"as our writer wrote it", [&] { return whole; }, {2, 5, 8}},
        // Past the file's end the entries are all zeros: the first is kept under id 0.
        {"more entries announced than held", [&] { return WithCount(whole, 6); }, {0, 2, 5, 8}},
        {"a count of 0xFFFFFFFF", [&] { return WithCount(whole, 0xFFFFFFFFu); }, {0, 2, 5, 8}},
        {"the last entry cut short", [&] { return whole.substr(0, whole.size() - 100); }, {2, 5, 8}},
        {"an entry cut short, more announced",
         [&] { return WithCount(whole.substr(0, whole.size() - 100), 5); },
         {0, 2, 5, 8}},
        {"fewer entries announced than held", [&] { return WithCount(whole, 1); }, {8}},
        {"a repeated id keeps the first entry",
         [&] {
             // Both entries have id 4 and differ in their seed, so the fields tell which one was
             // kept; that is checked at the end of the test.
             return WriteEntryQueueBinary({SampleRecord(4, 1), SampleRecord(4, 2)});
         },
         {4}},
        {"a count and nothing else", [&] { return WithCount(std::string(4, '\0'), 3); }, {0}},
        {"a count cut short", [&] { return std::string("\x02\x00", 2); }, {0}},
        {"an empty file", [&] { return std::string(); }, {}},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.Write("Data/Table/EntryQueue.bex", c.bytes());
        // The instance loads the file when it is made, and the call below loads it a second time;
        // the expected ids hold after both.
        MakeTable();
        EXPECT_TRUE(CTableMng::LoadFromBinary());
        EXPECT_EQ(Ids(), c.ids);
        // Short files and repeated ids are accepted without a box here, while a repeated id in the
        // workbook shows two.
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }
    // The cases compared ids alone; from here on the fields are compared as well.
    m_dir.Write("Data/Table/EntryQueue.bex", whole);
    ASSERT_TRUE(CTableMng::LoadFromBinary());
    for (const SEntryQueueRecord& r : three) {
        ExpectSameRecord(*CTableMng::Find(r.id), r);
    }
    m_dir.Write("Data/Table/EntryQueue.bex", WriteEntryQueueBinary({SampleRecord(4, 1), SampleRecord(4, 2)}));
    ASSERT_TRUE(CTableMng::LoadFromBinary());
    // Seed 1 belongs to the first of the two entries.
    ExpectSameRecord(*CTableMng::Find(4), SampleRecord(4, 1));
}

TEST_F(TableMngTest, ABinaryEntryCutShortKeepsItsBytesAndZerosAfterThem) {
    const SEntryQueueRecord last = SampleRecord(5, 3);
    const std::string whole = WriteEntryQueueBinary({SampleRecord(8, 1), last});
    // Where the second entry starts: behind the count and one entry, at byte 1849.
    const std::size_t entry = 4 + 1845;
    // The offset inside an entry: id 4, two texts of 260, two team sizes of 4, five single bytes
    // and two limit values of 4 make 545.
    const std::size_t infoText1 = 545;
    // The file ends three bytes into the second entry's infoText1 and announces a third.
    m_dir.Write("Data/Table/EntryQueue.bex", WithCount(whole.substr(0, entry + infoText1 + 3), 3));
    MakeTable();
    ASSERT_TRUE(CTableMng::LoadFromBinary());
    // The 0 is the announced third entry, of which the file holds nothing.
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{0, 5, 8}));
    SEntryQueueRecord expected = last;
    // The three bytes left of "Hold the ford 3". The fields before it are whole, and those behind
    // it read as empty; infoText2 is empty in the sample already.
    expected.infoText1 = "Hol";
    expected.infoText3.clear();
    expected.infoText4.clear();
    expected.imageFile.clear();
    ExpectSameRecord(*CTableMng::Find(5), expected);
    // An entry of zeros equals a default record: numbers 0 and texts empty.
    ExpectSameRecord(*CTableMng::Find(0), SEntryQueueRecord());
    ExpectSameRecord(*CTableMng::Find(8), SampleRecord(8, 1));

    // Cut inside the id, the entry keeps the id's first byte.
    m_dir.Write("Data/Table/EntryQueue.bex", WithCount(whole.substr(0, entry + 1), 2));
    ASSERT_TRUE(CTableMng::LoadFromBinary());
    // The id 5 is stored as 05 00 00 00, so its first byte and zeros for the rest still give 5. An
    // id above 255 would come out changed.
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{5, 8}));
    EXPECT_EQ(CTableMng::Find(5)->name, "");
}

TEST_F(TableMngTest, BinaryTextsEndAtTheirFirstZeroInsideTheField) {
    std::string bytes = WriteEntryQueueBinary({SampleRecord(1, 1)});
    // Behind the count and the id, 4 bytes each.
    const std::size_t name = 4 + 4;
    // The last field of the entry: 1585 + 260 = 1845.
    const std::size_t imageFile = 4 + 1585;
    // A name with bytes after its zero, an image name filling its field without one.
    bytes.replace(name, 12, std::string("abc\0leftover", 12));
    // As many bytes go in as come out, here and for the name, so the other fields keep their
    // offsets.
    bytes.replace(imageFile, 260, std::string(260, 'z'));
    m_dir.Write("Data/Table/EntryQueue.bex", bytes);
    MakeTable();
    ASSERT_TRUE(CTableMng::LoadFromBinary());
    const SEntryQueueRecord* r = CTableMng::Find(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "abc");
    // 259 of the 260 bytes are used even when no zero ends the field.
    EXPECT_EQ(r->imageFile, std::string(259, 'z'));
    // The neighbour of the name field is unchanged, so nothing ran over into it.
    EXPECT_EQ(r->displayName, SampleRecord(1, 1).displayName);
}

TEST_F(TableMngTest, AMissingBinaryFileShowsItsBox) {
    MakeTable();
    EXPECT_FALSE(CTableMng::LoadFromBinary());
    // The text of the box is the bare path, without the "Load Fail" that the workbook's box adds.
    ExpectBoxes(m_boxes.Boxes(), {{"Data\\Table\\EntryQueue.bex", "Load Failed", MB_ICONWARNING}});
}

// --- The instance ------------------------------------------------------------------------

TEST_F(TableMngTest, WithoutAnInstanceEveryOperationAnswersFalseOrNull) {
    ASSERT_EQ(CTableMng::GetInstance(), nullptr);
    // Both files are there, so the loads below fail for want of an instance and not of a file.
    WriteWorkbook(HeaderRows());
    m_dir.Write("Data/Table/EntryQueue.bex", WriteEntryQueueBinary({SampleRecord(1, 1)}));
    auto record = std::make_unique<SEntryQueueRecord>();
    EXPECT_FALSE(CTableMng::Reload());
    EXPECT_FALSE(CTableMng::LoadFromWorkbook());
    EXPECT_FALSE(CTableMng::LoadFromBinary());
    EXPECT_FALSE(CTableMng::SaveToWorkbook());
    EXPECT_FALSE(CTableMng::Add(1, record));
    // A refused record stays with the caller.
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(CTableMng::Find(1), nullptr);
    // Neither call returns anything; without an instance they have to come back without effect,
    // and a second DestroyInstance is allowed.
    CTableMng::Clear();
    CTableMng::DestroyInstance();
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TableMngTest, CreatingLoadsFromTheSourceTheSwitchSelects) {
    Rows rows = HeaderRows();
    // The workbook holds id 70 and the binary file id 80, so the id in the table tells which file
    // was read.
    rows.push_back(RecordRow(SampleRecord(70, 1)));
    WriteWorkbook(rows);
    m_dir.Write("Data/Table/EntryQueue.bex", WriteEntryQueueBinary({SampleRecord(80, 1)}));

    // The start value is the binary file; the fixture sets it back after each test, as this one
    // changes it.
    EXPECT_EQ(g_loadTableFromBinary, 1);
    ASSERT_TRUE(CTableMng::CreateInstance());
    CTableMng* first = CTableMng::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{80}));

    g_loadTableFromBinary = 0;
    // Reload asks the switch again and replaces the table of the same instance: 80 is gone, not
    // joined by 70.
    EXPECT_TRUE(CTableMng::Reload());
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{70}));

    // Creating again makes a fresh instance; a failed load still gives one.
    std::filesystem::remove("Data/Table/EntryQueue.xls");
    ASSERT_TRUE(CTableMng::CreateInstance());
    ASSERT_NE(CTableMng::GetInstance(), nullptr);
    EXPECT_TRUE(Ids().empty());
    // The list was not cleared in this test, so exactly one box also shows that the two earlier
    // loads raised none.
    ExpectBoxes(m_boxes.Boxes(), {{kWorkbookFailText, "Load Failed", MB_ICONWARNING}});

    CTableMng::DestroyInstance();
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
}

TEST_F(TableMngTest, AddTakesARecordOnlyForAFreeId) {
    MakeTable();
    auto first = std::make_unique<SEntryQueueRecord>(SampleRecord(3, 1));
    // Taken before the call, because Add empties the caller's pointer when it accepts the record.
    const SEntryQueueRecord* kept = first.get();
    ASSERT_TRUE(CTableMng::Add(3, first));
    EXPECT_EQ(first, nullptr);
    // The same address: the table took over the record itself and made no copy.
    EXPECT_EQ(CTableMng::Find(3), kept);
    auto second = std::make_unique<SEntryQueueRecord>(SampleRecord(3, 2));
    // A taken id is refused even though the record differs, and the entry already there stays.
    EXPECT_FALSE(CTableMng::Add(3, second));
    ASSERT_NE(second, nullptr); // the caller keeps it
    EXPECT_EQ(CTableMng::Find(3), kept);
    EXPECT_EQ(CTableMng::Find(4), nullptr);
    // Removes the entries and leaves the instance; kept must not be followed after this.
    CTableMng::Clear();
    EXPECT_EQ(CTableMng::Find(3), nullptr);
    EXPECT_NE(CTableMng::GetInstance(), nullptr);
}

} // namespace
} // namespace tabletest
