// The table tool, run as a program on a game folder: a spreadsheet program's workbook into
// the binary file, our binary file into a workbook, and a damaged workbook refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry_queue_binary.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

// How often `what` stands in `text`.
std::size_t Count(const std::string& text, const std::string& what) {
    // Matches do not overlap, since the search goes on behind the last one: "aa" stands once in
    // "aaa". The text looked for must not be empty, or the position would never move on.
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Runs the converter as a separate process on the fixture's temporary folder, then looks at its
// exit code, its output and the files it left.
class TableConvertTest : public TableTest {
protected:
    // The direction and extra go into the command unquoted and without a space between them, so
    // extra has to bring its own, as " 1252" does. The redirections overwrite out.txt and err.txt,
    // so both hold the output of the latest run alone.
    int Run(const std::string& direction, const std::string& extra = "") {
        const std::string command = std::string("\"") + TESSARAN_TABLE_CONVERT + "\" \"" + m_dir.Path() + "\" " +
                                    direction + extra + " > \"" + m_dir.File("out.txt") + "\" 2> \"" +
                                    m_dir.File("err.txt") + "\"";
        const int status = std::system(command.c_str());
        // -1 stands for a program that did not exit by itself, for example one ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(TableConvertTest, ASpreadsheetProgramsWorkbookBecomesTheBinaryFile) {
    // Relative paths work here because the fixture has made the temporary folder the current one.
    std::filesystem::create_directories("Data/Table");
    std::filesystem::copy_file(std::string(TESSARAN_FIXTURE_DIR) + "/xls/entry_queue_sheet.xls",
                               "Data/Table/EntryQueue.xls");
    ASSERT_EQ(Run("to-binary"), 0) << m_dir.Read("err.txt");
    EXPECT_EQ(m_dir.Read("out.txt"), "43 entries\n");
    // The repeated id was reported on the way, once: the table is loaded once.
    EXPECT_EQ(Count(m_dir.Read("err.txt"), "Row [7]"), 1u);
    // The repeated id raises this message as well, although the run succeeds with exit code 0.
    EXPECT_EQ(Count(m_dir.Read("err.txt"), "EntryQueue.xls Load Fail"), 1u);
    // A count of 4 bytes, then 43 entries of fixed size.
    EXPECT_EQ(m_dir.Read("Data/Table/EntryQueue.bex").size(), 4u + 43u * CTableMng::kBinaryEntrySize);

    ASSERT_TRUE(CTableMng::CreateInstance()); // the switch selects the binary file
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ASSERT_EQ(CTableMng::GetInstance()->GetTable().size(), 43u);
    const SEntryQueueRecord* ashen = CTableMng::Find(7);
    ASSERT_NE(ashen, nullptr);
    EXPECT_EQ(ashen->name, "Ashen Vale");
    EXPECT_EQ(ashen->displayName, "\xC0\xED\xBA\xFB\x20\xB0\xF1\xC2\xA5\xB1\xE2"); // 잿빛 골짜기
    EXPECT_EQ(ashen->teamSizeA, 10u);
    EXPECT_EQ(ashen->teamSizeB, 12u);
    EXPECT_EQ(ashen->extraByte4, 4);
    EXPECT_EQ(ashen->limitKind, 5);
    EXPECT_EQ(ashen->limitValue2, 99u);
    EXPECT_EQ(ashen->infoText2, "Caf? cr?me rules"); // no such letters in code page 949
    EXPECT_EQ(ashen->imageFile, "ashen.bmp");
    const SEntryQueueRecord* copper = CTableMng::Find(12); // id 12.9
    ASSERT_NE(copper, nullptr);
    // A byte column keeps the low 8 bits: 300 becomes 44.
    EXPECT_EQ(copper->extraByte1, 300 & 0xFF);
    EXPECT_EQ(copper->infoText1, "");
    // This id is above 2147483647, the largest signed 32-bit value, and must come through
    // unsigned.
    ASSERT_NE(CTableMng::Find(3000000000u), nullptr);
    EXPECT_EQ(CTableMng::Find(3000000000u)->displayName, "\xB8\xD5\x20\xC5\xBE"); // 먼 탑
    EXPECT_EQ(CTableMng::Find(139)->name, "Drill 39");
}

TEST_F(TableConvertTest, TheCodePageArgumentChoosesTheTextsBytes) {
    std::filesystem::create_directories("Data/Table");
    std::filesystem::copy_file(std::string(TESSARAN_FIXTURE_DIR) + "/xls/entry_queue_sheet.xls",
                               "Data/Table/EntryQueue.xls");
    // The argument acts on the tool's own process; this one stays at code page 949. The loaded
    // text still holds the bytes of 1252, as the binary load hands them on unconverted.
    ASSERT_EQ(Run("to-binary", " 1252"), 0) << m_dir.Read("err.txt");
    ASSERT_TRUE(CTableMng::CreateInstance());
    ASSERT_NE(CTableMng::Find(7), nullptr);
    EXPECT_EQ(CTableMng::Find(7)->infoText2, "Caf\xE9 cr\xE8me rules");
}

TEST_F(TableConvertTest, OurBinaryFileBecomesAWorkbookWithHeaderRows) {
    const std::vector<SEntryQueueRecord> records = {SampleRecord(21, 1), SampleRecord(6, 2), SampleRecord(13, 3)};
    m_dir.Write("Data/Table/EntryQueue.bex", WriteEntryQueueBinary(records));
    ASSERT_EQ(Run("to-workbook"), 0) << m_dir.Read("err.txt");
    EXPECT_EQ(m_dir.Read("out.txt"), "3 entries\n");

    const Rows rows = ReadWorkbook("Data/Table/EntryQueue.xls");
    // Three header rows and three entries. The entries come out by id, 6, 13, 21, not in the order
    // of the binary file.
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(rows[0].size(), 17u);
    EXPECT_EQ(rows[0][0].wide, u"id");
    EXPECT_EQ(rows[0][16].wide, u"imageFile");
    EXPECT_EQ(rows[3][0].integer, 6);
    EXPECT_EQ(rows[4][0].integer, 13);
    EXPECT_EQ(rows[5][0].integer, 21);

    // Creating the instance loads the binary file; the workbook load then replaces that table, so
    // the comparison below is about the workbook.
    ASSERT_TRUE(CTableMng::CreateInstance());
    ASSERT_TRUE(CTableMng::LoadFromWorkbook());
    for (const SEntryQueueRecord& r : records) {
        ASSERT_NE(CTableMng::Find(r.id), nullptr);
        ExpectSameRecord(*CTableMng::Find(r.id), r);
    }

    // Converting again keeps the header rows the workbook has by then.
    m_dir.Write("Data/Table/EntryQueue.bex", WriteEntryQueueBinary({SampleRecord(2, 4)}));
    ASSERT_EQ(Run("to-workbook"), 0) << m_dir.Read("err.txt");
    const Rows again = ReadWorkbook("Data/Table/EntryQueue.xls");
    // Three header rows and the one new entry: the rows of the former three entries are gone.
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0][1].wide, u"name");
    EXPECT_EQ(again[3][0].integer, 2);
}

TEST_F(TableConvertTest, AWorkbookThatDoesNotLoadWritesNothing) {
    m_dir.Write("Data/Table/EntryQueue.xls", std::string(2000, 'x'));
    // 1 is the exit code for a table that does not load, 2 the one for an unknown direction.
    EXPECT_EQ(Run("to-binary"), 1);
    EXPECT_FALSE(std::filesystem::exists("Data/Table/EntryQueue.bex"));
    EXPECT_EQ(Count(m_dir.Read("err.txt"), "EntryQueue.xls Load Fail"), 1u);
    EXPECT_EQ(Run("to-workbook"), 1); // no binary file either
    EXPECT_EQ(Count(m_dir.Read("err.txt"), "[Load Failed] Data\\Table\\EntryQueue.bex"), 1u);
    EXPECT_EQ(Run("sideways"), 2);
}

} // namespace
} // namespace tabletest
