// The package item test log: dated files under "PackageItemTest" in the start folder, never
// overwritten, with names the item table gives made plain file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "gamedata/item_text_tables.h"
#include "packets/notices/misc_notice_packets.h"
#include "platform/win32/win_time.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PacketBuilder;

// Sends 0xA31 packets through a dispatch harness and compares the files that appear below a start
// folder. The fixture points g_programFolder at that folder and gives item names, because the file
// is named after the package and each row after its item. Expected file names contain Today(), so
// two tests compare the day before and after and skip if it changed. An SEntry is one row of the
// packet, written as item, value, count.
struct SEntry {
    std::uint32_t item;
    std::uint16_t value;
    std::uint32_t count;
};

// Writes the package id once and then the rows back to back. With no entries the packet ends after
// the id, which is still a valid log with nothing in it.
std::vector<BYTE> PackageLog(std::uint32_t package, const std::vector<SEntry>& entries) {
    PacketBuilder packet(0xA31, true);
    packet.U32(package);
    for (const SEntry& e : entries) {
        packet.U32(e.item).U16(e.value).U32(e.count);
    }
    return packet.Build();
}

// Binary mode keeps line ends as they are on disk, so the comparison with kLog is byte for byte. A
// file that can't be opened reads as an empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under the folder, relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    // The iterator throws if the folder is missing, so callers must have created it first.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // generic_string gives forward slashes on every platform, which is why the expected
            // names are written with "/".
            files.insert(fs::relative(entry.path(), folder).generic_string());
        }
    }
    return files;
}

// Month and day aren't padded: month 3 and day 5 give "_3_5)", not "_03_05)".
std::string Today() {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return "(" + std::to_string(today.wYear) + "_" + std::to_string(today.wMonth) + "_" + std::to_string(today.wDay) +
           ")";
}

class PackageItemLog : public ::testing::Test {
protected:
    void SetUp() override {
        m_start = fs::current_path() / "start";
        fs::create_directories(m_start);
        g_programFolder = m_start.string();
        ResetItemTextTables();
        g_itemDescTable[7001].identifiedDisplayName = "Velmora Crate";
        g_itemDescTable[501].identifiedDisplayName = "Ostrand Tonic";
        g_itemDescTable[502].identifiedDisplayName = "Tove Bread";
        // Combines parent steps, both kinds of slash and a colon, for the test that the name can't
        // lead out of the log folder.
        g_itemDescTable[7002].identifiedDisplayName = "..\\..\\outside/crate:x";
    }
    // The start folder and the item table are globals, so they are emptied for the tests that
    // follow.
    void TearDown() override {
        g_programFolder.clear();
        ResetItemTextTables();
    }
    // Arrive only delivers the bytes; Dispatch runs the handler. The tests look at the disk right
    // after Feed returns.
    void Feed(const std::vector<BYTE>& bytes) {
        m_h.Arrive(bytes);
        m_h.Dispatch();
    }

    testsupport::DispatchHarness m_h;
    fs::path m_start;
};

// The count 0xFFFFFFFF is printed as signed -1, while the 16-bit value stays unsigned at 65535.
// The total in the last line is the sum of the counts: 10 + (-1) = 9.
const std::string kLog = "============================START============================\n"
                         "Ostrand Tonic\t\t\t10\t(3)\n"
                         "Tove Bread\t\t\t-1\t(65535)\n"
                         "============================END============================\n"
                         "Unpacked 9 Packages\n";

TEST_F(PackageItemLog, TwiceOnOneDayWritesTheDatedFileThenTheNumberedOne) {
    const std::string day = Today();
    Feed(PackageLog(7001, {{501, 3, 10}, {502, 65535, 0xFFFFFFFF}}));
    // The second packet finds the dated name taken and goes to "_1". It has no rows, so its log is
    // just the two rulers and a total of 0.
    Feed(PackageLog(7001, {}));
    if (Today() != day) {
        GTEST_SKIP() << "the day changed during the test";
    }
    const fs::path folder = m_start / "PackageItemTest";
    EXPECT_EQ(FilesUnder(m_start), (std::set<std::string>{"PackageItemTest/Velmora Crate" + day + ".txt",
                                                          "PackageItemTest/Velmora Crate" + day + "_1.txt"}));
    EXPECT_EQ(ReadFile(folder / ("Velmora Crate" + day + ".txt")), kLog);
    EXPECT_EQ(ReadFile(folder / ("Velmora Crate" + day + "_1.txt")),
              "============================START============================\n"
              "============================END============================\n"
              "Unpacked 0 Packages\n");
}

TEST_F(PackageItemLog, APackageNameWithAPathStaysInsideTheLogFolder) {
    const std::string day = Today();
    Feed(PackageLog(7002, {{501, 3, 10}}));
    if (Today() != day) {
        GTEST_SKIP() << "the day changed during the test";
    }
    // Each backslash, slash and colon becomes an underscore while the dots stay, so the parent
    // steps turn into ordinary characters of a single file name.
    EXPECT_EQ(FilesUnder(m_start), (std::set<std::string>{"PackageItemTest/.._.._outside_crate_x" + day + ".txt"}));
    EXPECT_FALSE(fs::exists(fs::current_path() / "outside"));
}

TEST_F(PackageItemLog, NothingIsWrittenWhereTheFolderCannotBeMade) {
    // The log folder's name is taken by a file.
    std::ofstream(m_start / "PackageItemTest") << "not a folder";
    Feed(PackageLog(7001, {{501, 3, 10}}));
    // The file in the way remains the only entry: the failure to make the folder ends the logging
    // without a substitute place.
    EXPECT_EQ(FilesUnder(m_start), (std::set<std::string>{"PackageItemTest"}));
    // Without a start folder nothing is written at all.
    fs::remove(m_start / "PackageItemTest");
    // The blocking file is gone by now, so the empty start folder is the only thing left that can
    // stop the log.
    g_programFolder.clear();
    Feed(PackageLog(7001, {{501, 3, 10}}));
    EXPECT_TRUE(FilesUnder(m_start).empty());
}

TEST_F(PackageItemLog, ALongStartFolderIsKeptWhole) {
    fs::path deep = m_start;
    // Each step adds 16 characters, 15 of name and a separator, until the path is longer than 200.
    // The log's own folder and file name come on top of that.
    while (deep.string().size() <= 200) {
        deep /= "velmora_ostrand";
    }
    fs::create_directories(deep);
    g_programFolder = deep.string();
    Feed(PackageLog(7001, {{501, 3, 10}}));
    EXPECT_TRUE(fs::is_regular_file(deep / "PackageItemTest" / ("Velmora Crate" + Today() + ".txt")));
}

TEST_F(PackageItemLog, TheSearchForAFreeNameIsBounded) {
    const fs::path folder = m_start / "PackageItemTest";
    fs::create_directories(folder);
    const std::string dated = "Velmora Crate" + Today();
    std::ofstream(folder / (dated + ".txt")) << "kept";
    // Together with the plain dated file this takes 1000 names, the last being "_999". The packet
    // must then give up instead of trying "_1000" or writing over one of them.
    for (int number = 1; number <= 999; ++number) {
        std::ofstream(folder / (dated + "_" + std::to_string(number) + ".txt")) << "kept";
    }
    Feed(PackageLog(7001, {{501, 3, 10}}));
    EXPECT_EQ(FilesUnder(folder).size(), 1000u) << "no file past the last numbered name";
    EXPECT_EQ(ReadFile(folder / (dated + ".txt")), "kept") << "a file there already is never overwritten";
}

TEST(PackageLogName, NamesBecomePlainFileNames) {
    struct Case {
        std::string name, safe;
    };
    // Separators, reserved characters and control characters, 0x7F among them, each become one
    // underscore. ".." stays as it is because it holds none of these. An empty name becomes "_" so
    // that something remains, and 150 characters are cut to 100.
    const std::vector<Case> cases = {
        {"Velmora Crate", "Velmora Crate"},
        {"..", ".."},
        {"..\\..\\x", ".._.._x"},
        {"/etc/passwd", "_etc_passwd"},
        {"C:crate", "C_crate"},
        {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
        {std::string("tab\there\nnew\x7F", 13), "tab_here_new_"},
        {"", "_"},
        {std::string(150, 'v'), std::string(100, 'v')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePackageLogName(c.name), c.safe) << c.name;
    }
}

} // namespace
