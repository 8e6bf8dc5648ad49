#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "net/connection.h"
#include "net/packet_length_rows.h"
#include "net/packet_length_table.h"
#include "support/packet_catalogue.h"

namespace {

using packet_length_rows::kRows1;
using packet_length_rows::kRows2;
using packet_length_rows::kRuns;

bool InRuns(int id) {
    for (const SPacketIdRun& run : kRuns) {
        if (id >= run.first && id <= run.last) {
            return true;
        }
    }
    return false;
}

std::vector<SPacketLengthRow> AllRows() {
    std::vector<SPacketLengthRow> rows(std::begin(kRows2), std::end(kRows2));
    rows.insert(rows.end(), std::begin(kRows1), std::end(kRows1));
    return rows;
}

struct TellingRow {
    int id;
    int kind;
    int value;
    int flag;
};

TEST(PacketLengthTable, TellingRowsHaveTheirValues) {
    const TellingRow rows[] = {
        {0x64, 1, 55, 0},    {0x73, 1, 11, 1},  {0x2EB, 1, 13, 1}, {0x8D, 0, 8, 1},
        {0x8E, 0, 4, 1},     {0x1C7, 1, 2, 1},  {0x1DB, 1, 2, 0},  {0x1DC, 0, 4, 0},
        {0x1DD, 1, 47, 0},   {0x275, 1, 37, 0}, {0x2B0, 1, 85, 0}, {0x436, 1, 19, 0},
        {0x9C5, 1, 1042, 0}, {0xB01, 1, 56, 0}, {0xB12, 1, 2, -1}, {0xBA9, 0, 8, 1},
    };
    for (const TellingRow& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(g_packetLengthTable.Find(row.id) != nullptr);
        const auto info = g_packetLengthTable.GetLengthInfo(row.id);
        EXPECT_EQ(info.first, row.kind);
        EXPECT_EQ(info.second, row.value);
        EXPECT_EQ(g_packetLengthTable.GetFlag(row.id), row.flag);
        EXPECT_EQ(IsFixedLengthPacket(row.id), row.kind == 1);
    }
}

TEST(PacketLengthTable, IdsOutsideTheTableAreUnknown) {
    // Below, above, in gaps of the runs, and the three ids the system names but the table lacks.
    for (int id :
         {-1, 0, 0x63, 0x8F, 0xAD, 0x158, 0x2BF, 0x2C0, 0x8AE, 0x370, 0x7D6, 0xB81, 0xBAA, 0xFFFF, 0x7FFFFFFF}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(InRuns(id));
        EXPECT_EQ(g_packetLengthTable.Find(id), nullptr);
        EXPECT_EQ(g_packetLengthTable.GetLengthInfo(id), (std::pair<int, int>{-1, 4}));
        EXPECT_EQ(g_packetLengthTable.GetFlag(id), 0);
        EXPECT_FALSE(IsFixedLengthPacket(id));
    }
}

TEST(PacketLengthTable, RunsHoldEveryRowAndNothingOutsideThemIsKnown) {
    int listed = 0;
    for (int id = 0; id <= 0x1000; ++id) {
        const bool inRun = InRuns(id);
        if (!inRun) {
            EXPECT_EQ(g_packetLengthTable.Find(id), nullptr) << id;
            EXPECT_EQ(g_packetLengthTable.GetLengthInfo(id), (std::pair<int, int>{-1, 4})) << id;
        }
        listed += inRun ? 1 : 0;
    }
    EXPECT_EQ(listed, 1579);
    EXPECT_TRUE(InRuns(0x64));
    EXPECT_TRUE(InRuns(0xBA9));
}

TEST(PacketLengthTable, RowsAreUniqueAndAnsweredAsWritten) {
    std::set<int> seen;
    for (const SPacketLengthRow& row : AllRows()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(seen.insert(row.id).second) << "id twice";
        const CPacketLengthInfo* info = g_packetLengthTable.Find(row.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->length, row.length);
        EXPECT_EQ(info->minimumLength, row.minimumLength);
        const auto lookup = g_packetLengthTable.GetLengthInfo(row.id);
        if (row.length == -1) {
            EXPECT_EQ(lookup, (std::pair<int, int>{0, row.minimumLength})); // never -1 for a variable id
        } else {
            EXPECT_EQ(lookup, (std::pair<int, int>{1, row.length}));
        }
    }
}

TEST(PacketLengthTable, ListedIdsWithoutARowAreAnsweredAsUnknown) {
    int unfilled = 0;
    for (const SPacketIdRun& run : kRuns) {
        for (int id = run.first; id <= run.last; ++id) {
            if (g_packetLengthTable.Find(id) == nullptr) {
                ++unfilled;
                EXPECT_EQ(g_packetLengthTable.GetLengthInfo(id), (std::pair<int, int>{-1, 4})) << id;
                EXPECT_EQ(g_packetLengthTable.GetFlag(id), 0) << id;
            }
        }
    }
    EXPECT_EQ(unfilled + static_cast<int>(AllRows().size()), 1579);
}

TEST(PacketLengthTable, BuildSizes) {
    EXPECT_EQ(CConnection::GetPacketSize(0x2BF), 12);
    EXPECT_EQ(CConnection::GetPacketSize(0x2C0), 4);
    EXPECT_EQ(CConnection::GetPacketSize(0x8AE), 4);  // not in the table
    EXPECT_EQ(CConnection::GetPacketSize(0x8D), 8);   // variable: its minimum
    EXPECT_EQ(CConnection::GetPacketSize(0x436), 19); // fixed: its length
    EXPECT_EQ(CConnection::GetPacketSize(0x1DB), 2);  // a bare id
    EXPECT_EQ(CConnection::GetPacketSize(0x9C5), 1042);
}

struct CatalogueRow {
    std::string kind;
    std::string length;
};

TEST(PacketLengthTable, RowsAgreeWithThePacketCatalogue) {
    const std::filesystem::path path = testsupport::FindPacketCatalogue(TESSARAN_SOURCE_DIR);
    if (path.empty()) {
        ASSERT_FALSE(testsupport::PacketCatalogueRequired()) << "packet catalogue missing beside the source tree";
        GTEST_SKIP() << "packet catalogue not found beside the source tree";
    }
    std::multimap<int, CatalogueRow> catalogue;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, direction, kind, length;
        std::getline(fields, id, '\t');
        std::getline(fields, direction, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, length, '\t');
        catalogue.insert({std::stoi(id, nullptr, 16), {kind, length}});
    }
    ASSERT_GT(catalogue.size(), 900u);

    // Every row we wrote matches one of the catalogue's rows for its id.
    for (const SPacketLengthRow& row : AllRows()) {
        auto range = catalogue.equal_range(row.id);
        ASSERT_NE(range.first, range.second) << "row " << row.id << " has no catalogue entry";
        bool matched = false;
        for (auto it = range.first; it != range.second; ++it) {
            const CatalogueRow& entry = it->second;
            if (row.length == -1) {
                matched =
                    matched ||
                    (entry.kind == "variable" &&
                     (entry.length.empty() ? row.minimumLength == 4 : std::stoi(entry.length) == row.minimumLength));
            } else {
                matched = matched ||
                          (entry.kind == "fixed" && !entry.length.empty() && std::stoi(entry.length) == row.length);
            }
        }
        EXPECT_TRUE(matched) << "row " << row.id << " differs from the catalogue";
    }
    // Every catalogued id inside the runs has a row.
    for (const auto& [id, entry] : catalogue) {
        if (InRuns(id)) {
            EXPECT_TRUE(g_packetLengthTable.Find(id) != nullptr) << "catalogued id " << id << " has no row";
        }
    }
}

} // namespace
