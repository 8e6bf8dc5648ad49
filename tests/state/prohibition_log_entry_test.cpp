// The prohibition log's export: the binary file in its layout and the readable lines.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/byte_reader.h"
#include "state/prohibition_log_entry.h"
#include "support/temp_dir.h"

namespace {

SProhibitionLogEntry Entry(int id, int minutes, const char* target) {
    SProhibitionLogEntry entry;
    entry.actorId = id;
    entry.actorId2 = id;
    entry.minutes = minutes;
    // Packed from the low byte up: day, month, then the year in the upper sixteen bits. Shifting
    // right by 16 gives 2026, and the second byte gives 12.
    entry.date = 14 + 12 * 256 + 2026 * 65536;
    // The same packing with second 5, minute 30 and hour 9; the text export prints them the other
    // way round, hour first.
    entry.time = 5 + 30 * 256 + 9 * 65536;
    std::strcpy(entry.accountName, "not Assigned AccountName");
    std::strcpy(entry.targetName, target);
    std::strcpy(entry.giverName, "Gm");
    return entry;
}

// The whole of a host file.
std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
    // yields an empty string, which the empty-log test relies on.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(ProhibitionLogExport, TheBinaryFileHoldsCountNamesWithTheirZerosAndTheNumbers) {
    const std::string bytes = BuildProhibitionLogFile({Entry(7, 30, "Bad"), Entry(8, 60, "Worse")});
    CByteReader reader(bytes.data(), bytes.size());
    std::uint32_t count = 0;
    ASSERT_TRUE(reader.U32(count));
    EXPECT_EQ(count, 2u);
    const char* targets[] = {"Bad", "Worse"};
    for (int i = 0; i < 2; ++i) {
        for (const std::string& expected :
             {std::string("not Assigned AccountName"), std::string(targets[i]), std::string("Gm")}) {
            std::uint32_t length = 0;
            ASSERT_TRUE(reader.U32(length));
            // The length counts the terminator, so "Bad" is stored with length 4.
            ASSERT_EQ(length, expected.size() + 1);
            // Filled with 'x' so that the closing zero can only have come from the file.
            std::string name(length, 'x');
            ASSERT_TRUE(reader.Bytes(name.data(), length));
            EXPECT_EQ(name, expected + '\0');
        }
        std::int32_t values[5] = {};
        for (std::int32_t& value : values) {
            ASSERT_TRUE(reader.I32(value));
        }
        // After the names come the two actor ids, the minutes, the date and the time. Ids 7 and 8
        // and minutes 30 and 60 differ between the entries, so a swapped or repeated entry fails
        // here.
        EXPECT_EQ(values[0], 7 + i);
        EXPECT_EQ(values[1], 7 + i);
        EXPECT_EQ(values[2], 30 * (i + 1));
        EXPECT_EQ(values[3], 14 + 12 * 256 + 2026 * 65536);
        EXPECT_EQ(values[4], 5 + 30 * 256 + 9 * 65536);
    }
    // Nothing may follow the last entry. The count takes 4 bytes, the first entry 64 (names with
    // their lengths 29 + 8 + 7, numbers 20) and the second 66, which makes 134.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ProhibitionLogExport, EachEntryIsOneLineWithThreeZeroBytesAndTheUnpackedDate) {
    const std::string text = BuildProhibitionLogText({Entry(7, 30, "Bad"), Entry(8, 60, "Worse")});
    // "분채금" "년" "월" "일" "시" "분" "초"
    const std::string first = std::string("not Assigned AccountName") + '\0' + " - Bad" + '\0' + " - Gm" + '\0' +
                              " - 7 - 7 - 30\xBA\xD0\xC3\xA4\xB1\xDD\t2026\xB3\xE2 12\xBF\xF9 14\xC0\xCF\t"
                              "9\xBD\xC3 30\xBA\xD0 5\xC3\xCA\r\n";
    ASSERT_GE(text.size(), first.size());
    EXPECT_EQ(text.substr(0, first.size()), first);
    std::size_t lines = 0;
    std::size_t zeros = 0;
    for (char ch : text) {
        lines += ch == '\n' ? 1 : 0;
        zeros += ch == '\0' ? 1 : 0;
    }
    EXPECT_EQ(lines, 2u);
    // Three names an entry each keep their zero, so two entries give 6.
    EXPECT_EQ(zeros, 6u);
}

TEST(ProhibitionLogExport, NamesFillingTheirFieldAreCutAtThirtyOneBytes) {
    SProhibitionLogEntry entry = Entry(1, 1, "x");
    std::memset(entry.targetName, 'T', sizeof(entry.targetName)); // no terminator
    const std::string text = BuildProhibitionLogText({entry});
    // The two searches work together: 31 letters and a zero would also match the tail of a longer
    // run, and the second search rules out such a run.
    EXPECT_NE(text.find(std::string(31, 'T') + '\0'), std::string::npos);
    EXPECT_EQ(text.find(std::string(32, 'T')), std::string::npos);
}

TEST(ProhibitionLogExport, BothFilesAreWrittenIntoTheFolderAndAnEmptyLogWritesNone) {
    testsupport::TempDir dir;
    // An empty log still counts as success.
    ASSERT_TRUE(ExportProhibitionLog({}, dir.Path()));
    EXPECT_TRUE(ReadAll(dir.Path() + "/ProhibitionLog.gd").empty());
    const std::vector<SProhibitionLogEntry> log = {Entry(7, 30, "Bad")};
    ASSERT_TRUE(ExportProhibitionLog(log, dir.Path()));
    EXPECT_EQ(ReadAll(dir.Path() + "/ProhibitionLog.gd"), BuildProhibitionLogFile(log));
    EXPECT_EQ(ReadAll(dir.Path() + "/ProhibitionLog.txt"), BuildProhibitionLogText(log));
}

} // namespace
