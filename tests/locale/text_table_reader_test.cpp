/*
 * Pins down how CTextTableReader cuts a file under "data" into fields ended by '#'. Read writes a
 * text into a temporary folder, which is also the current folder, reads it back and copies the
 * fields into values that a table of cases can compare. The other tests call ReadFields directly
 * to check a missing file, the life of earlier fields and the choice of the language folder.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/text_table_reader.h"
#include "support/temp_dir.h"

namespace {

using Fields = std::vector<std::optional<std::string>>;

class TextTableReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetClientInfo(); }
    void TearDown() override { ResetClientInfo(); }

    // Reads `text` as "data\t.txt" in `mode`; null fields become nullopt.
    Fields Read(const std::string& text, int mode) {
        m_dir.Write("data/t.txt", text);
        std::vector<char*> fields;
        EXPECT_TRUE(m_reader.ReadFields(fields, "t.txt", mode));
        Fields result;
        for (char* field : fields) {
            result.push_back(field != nullptr ? std::optional<std::string>(field) : std::nullopt);
        }
        return result;
    }

    testsupport::TempDir m_dir;
    // Declared after m_dir because its initializer uses that path; members are destroyed in
    // reverse order, so m_cwd ends before the folder object does.
    testsupport::ScopedCurrentDir m_cwd{m_dir.Path()};
    CTextTableReader m_reader;
};

struct ModeCase {
    const char* name;
    std::string text;
    int mode;
    Fields expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class TextTableModes : public TextTableReaderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TextTableModes, SplitsAsTheModeSays) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(Read(c.text, c.mode), c.expected) << c.name;
}

const auto kNull = std::nullopt;

// Text between the last '#' and the line end is a tail. Modes 1, 2 and 3 keep a tail before CR LF,
// modes 0 and 4 drop it, and a lone LF loses it even in mode 1. Mode 2 puts a null after a field
// ended by '#' but not after a tail, so "a#b" gives a, null, b. A "//" where a field would start
// skips the rest of the line. Mode 4 turns the escapes into characters; mode 0 keeps them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTableModes,
    ::testing::Values(
        ModeCase{"pair mode 0", "a#b#\r\n", 0, {"a", "b"}}, ModeCase{"pair mode 1", "a#b#\r\n", 1, {"a", "b"}},
        ModeCase{"pair mode 2", "a#b#\r\n", 2, {"a", kNull, "b", kNull}}, ModeCase{"tail mode 0", "a#b\r\n", 0, {"a"}},
        ModeCase{"tail mode 4", "a#b\r\n", 4, {"a"}}, ModeCase{"tail mode 1", "a#b\r\n", 1, {"a", "b"}},
        ModeCase{"tail mode 3", "a#b\r\n", 3, {"a", "b"}}, ModeCase{"tail mode 2", "a#b\r\n", 2, {"a", kNull, "b"}},
        ModeCase{"empty fields 0", "##", 0, {"", ""}}, ModeCase{"empty fields 2", "##", 2, {"", kNull, "", kNull}},
        ModeCase{"comment line", "//note#x#\r\n", 0, {}}, ModeCase{"comment line 1", "//note#x#\r\n", 1, {}},
        ModeCase{"comment after field", "a#//note#x\r\n", 0, {"a"}},
        ModeCase{"comment after field 1", "a#//note#x\r\n", 1, {"a"}},
        ModeCase{"LF only loses tails", "a#b\nc#", 1, {"a", "c"}}, ModeCase{"empty file", "", 0, {}},
        ModeCase{"no trailing mark", "a", 0, {}},
        ModeCase{"escapes mode 4", "x\\ny#q\\\"z#c\\r#", 4, {"x\ny", "q\"z", "c\r"}},
        ModeCase{"escapes kept mode 0", "x\\ny#", 0, {"x\\ny"}},
        ModeCase{"fields across lines", "k#\r\nv#\r\n", 0, {"k", "v"}}));

TEST_F(TextTableReaderTest, MissingFileGivesFalseAndNoFields) {
    // Starts with one stale entry to show that a failed read also empties the vector.
    std::vector<char*> fields{nullptr};
    EXPECT_FALSE(m_reader.ReadFields(fields, "missing.txt", 0));
    EXPECT_TRUE(fields.empty());
}

TEST_F(TextTableReaderTest, FieldsOfAnEarlierFileStayReadable) {
    m_dir.Write("data/one.txt", "first#");
    m_dir.Write("data/two.txt", "second#");
    std::vector<char*> one;
    std::vector<char*> two;
    ASSERT_TRUE(m_reader.ReadFields(one, "one.txt", 0));
    ASSERT_TRUE(m_reader.ReadFields(two, "two.txt", 0));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_STREQ(one[0], "first");
    EXPECT_STREQ(two[0], "second");
}

TEST_F(TextTableReaderTest, TheLanguageFolderCopyWins) {
    m_dir.Write("data/t.txt", "plain#");
    m_dir.Write("data/english/t.txt", "localized#");
    std::vector<char*> fields;
    ASSERT_TRUE(m_reader.ReadFields(fields, "t.txt", 0));
    EXPECT_STREQ(fields[0], "plain"); // no language object yet

    g_clientInfo.ServiceType = 1;
    SetLanguageByServiceType();
    // Can be set only after SetLanguageByServiceType, which supplies the CurrentLanguage object.
    g_clientInfo.CurrentLanguage->LanguageFolder = "english\\";
    ASSERT_TRUE(m_reader.ReadFields(fields, "t.txt", 0));
    EXPECT_STREQ(fields[0], "localized");
}

} // namespace
