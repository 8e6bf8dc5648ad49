/*
 * Tests the ground reader by writing a ground described in memory to a file, loading it and
 * comparing what comes back. SampleGround and Lightmap compute their contents from simple
 * formulas, and ExpectSample computes them again for the comparison. Many tests spoil one field of
 * that sample and check whether the whole load fails or just the part concerned is lost. Others
 * work directly on the packed five-bit planes from which lightmaps are built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "graphics/format_test_fixture.h"
#include "graphics/formats/gnd_res.h"
#include "support/gnd_writer.h"

using formattest::FormatTest;
using testsupport::AddGndLightmap;
using testsupport::GndCell;
using testsupport::GndFile;
using testsupport::GndLightmap;
using testsupport::GndPlane;
using testsupport::GndSurface;
using testsupport::MakeFlatGnd;
using testsupport::PackGndPlane;
using testsupport::WriteGnd;

namespace {

class GndTest : public FormatTest {
protected:
    // Loads directly into the fixture's own object and not through the resource manager, so a test
    // sees the result of Load itself and no cached copy.
    bool LoadGnd(const GndFile& file) {
        WriteData("test.gnd", WriteGnd(file));
        return m_gnd.Load("test.gnd");
    }

    // A 3 x 2 ground with two textures, two lightmaps and distinct surfaces and cells.
    static GndFile SampleGround(std::uint8_t minor) {
        GndFile file;
        file.minor = minor;
        file.width = 3;
        file.height = 2;
        file.cellSize = 12.5f;
        file.nameLength = 80;
        file.textures = {"ground\\stone.bmp", "ground\\sand.bmp"};
        // Lightmap i of the file is made with seed i + 1. The comparisons further down depend on
        // this.
        AddGndLightmap(file, Lightmap(1));
        AddGndLightmap(file, Lightmap(2));
        // Four surfaces cover each pairing of two textures and two lightmaps: surface 3 has
        // texture 1, lightmap 1 and colour 0xFF000003.
        for (int i = 0; i < 4; ++i) {
            float f = float(i);
            file.surfaces.push_back(GndSurface{{f, f + 0.1f, f + 0.2f, f + 0.3f},
                                               {-f, -f - 0.1f, -f - 0.2f, -f - 0.3f},
                                               std::int16_t(i % 2),
                                               std::uint16_t(i / 2),
                                               0xFF000000u + std::uint32_t(i)});
        }
        // Cell 0 also names surface 3, the last one, and cell 5 names surface 4, one past the end.
        // Such an index must come back unchanged from a load.
        for (int i = 0; i < 6; ++i) {
            float f = float(i);
            file.cells.push_back(GndCell{{f, f * 2, f * 3, f * 4}, i % 4, i == 0 ? 3 : -1, i == 5 ? 4 : 1});
        }
        return file;
    }

    // A lightmap of multiples of 8 that differ per texel and per channel.
    static GndLightmap Lightmap(int seed) {
        // A plane keeps only the top five bits of a value, so anything but a multiple of 8 would
        // not survive the round trip. With seed 1 the first two values are 13 * 8 = 104 and 20 * 8
        // = 160.
        GndLightmap lightmap{};
        for (int i = 0; i < 256; ++i) {
            lightmap[std::size_t(i)] = std::uint8_t(((i * 7 + seed * 13) % 32) * 8);
        }
        return lightmap;
    }

    // Compares the loaded ground with the sample, field by field. A failed ASSERT leaves only this
    // method, and the calling test goes on.
    void ExpectSample(const GndFile& file) {
        EXPECT_EQ(m_gnd.GetMajor(), 1);
        EXPECT_EQ(m_gnd.GetMinor(), file.minor);
        EXPECT_EQ(m_gnd.GetWidth(), 3);
        EXPECT_EQ(m_gnd.GetHeight(), 2);
        EXPECT_EQ(m_gnd.GetCellSize(), 12.5f);
        ASSERT_EQ(m_gnd.GetTextureCount(), 2);
        EXPECT_STREQ(m_gnd.GetTextureName(0), "ground\\stone.bmp");
        EXPECT_STREQ(m_gnd.GetTextureName(1), "ground\\sand.bmp");
        EXPECT_EQ(m_gnd.GetTextureName(2), nullptr);
        ASSERT_EQ(m_gnd.GetLightmapCount(), 2);
        for (int i = 0; i < 2; ++i) {
            std::uint8_t lightmap[256];
            ASSERT_TRUE(m_gnd.GetLightmap(i, lightmap));
            GndLightmap expected = Lightmap(i + 1);
            EXPECT_EQ(std::memcmp(lightmap, expected.data(), 256), 0) << "lightmap " << i;
        }
        ASSERT_EQ(m_gnd.GetSurfaceCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const CGndSurface* s = m_gnd.GetSurface(i);
            ASSERT_NE(s, nullptr);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(s->u[k], file.surfaces[i].u[k]);
                EXPECT_EQ(s->v[k], file.surfaces[i].v[k]);
            }
            EXPECT_EQ(s->textureIndex, i % 2);
            EXPECT_EQ(s->lightmapIndex, i / 2);
            EXPECT_EQ(s->color, 0xFF000000u + std::uint32_t(i));
        }
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const CGndCell* cell = m_gnd.GetCell(column, row);
                // Cells are stored row by row: column 2 of row 1 is cell 2 + 3 * 1 = 5.
                const GndCell& expected = file.cells[std::size_t(column + 3 * row)];
                ASSERT_NE(cell, nullptr);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(cell->h[k], expected.h[k]);
                }
                EXPECT_EQ(cell->top, expected.top);
                EXPECT_EQ(cell->front, expected.front);
                EXPECT_EQ(cell->side, expected.side);
            }
        }
        // Column and row are checked separately. Column 3 of row 0 would give index 3, which is a
        // cell that exists, namely the first of row 1.
        EXPECT_EQ(m_gnd.GetCell(3, 0), nullptr);
        EXPECT_EQ(m_gnd.GetCell(0, 2), nullptr);
        EXPECT_EQ(m_gnd.GetCell(-1, 0), nullptr);
    }

    CGndRes m_gnd;
};

TEST_F(GndTest, RoundTripsEveryVersionFromOneSeven) {
    // The same object is loaded four times, so a load has to replace the tables of the one before.
    // If it added to them, the second round would find 8 surfaces and not 4.
    for (std::uint8_t minor : {7, 8, 9, 12}) {
        SCOPED_TRACE(int(minor));
        GndFile file = SampleGround(minor);
        ASSERT_TRUE(LoadGnd(file));
        ExpectSample(file);
    }
}

TEST_F(GndTest, VersionOneSixAndOtherMajorsFail) {
    // The pairs vary both parts of the version: a minor below 7 fails under major 1, and a minor
    // that is high enough does not help under major 0 or 2.
    for (auto version : {std::pair<int, int>{1, 6}, {1, 0}, {2, 7}, {0, 9}}) {
        GndFile file = SampleGround(7);
        file.major = std::uint8_t(version.first);
        file.minor = std::uint8_t(version.second);
        CGndRes gnd;
        WriteData("v.gnd", WriteGnd(file));
        EXPECT_FALSE(gnd.Load("v.gnd")) << version.first << "." << version.second;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(GndTest, WrongMagicOrMissingFileFailsWithoutMessage) {
    GndFile file = SampleGround(8);
    file.magic = "KWGM";
    EXPECT_FALSE(LoadGnd(file));
    CGndRes missing;
    EXPECT_FALSE(missing.Load("nothing.gnd"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(GndTest, PackedPlanesUnpackTopBitFirst) {
    std::uint8_t plane[40] = {};
    std::uint8_t values[64];
    // A plane packs 64 values of 5 bits into 40 bytes. 0xF8 is 11111000 in binary, so the first
    // value is 31, and it is unpacked as 31 * 8 = 248.
    plane[0] = 0xF8;
    CGndRes::UnpackPlane(plane, values);
    EXPECT_EQ(values[0], 248);
    for (int i = 1; i < 64; ++i) {
        EXPECT_EQ(values[i], 0) << i;
    }
    // The second value lies across two bytes: the low three bits of the first and the top two of
    // the next together make 11111, again 248.
    plane[0] = 0x07;
    plane[1] = 0xC0;
    CGndRes::UnpackPlane(plane, values);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 248);
    for (int i = 2; i < 64; ++i) {
        EXPECT_EQ(values[i], 0) << i;
    }
    std::memset(plane, 0, sizeof(plane));
    plane[39] = 0x1F; // the last value sits in the low five bits of the last byte
    CGndRes::UnpackPlane(plane, values);
    EXPECT_EQ(values[63], 248);
    EXPECT_EQ(values[62], 0);
}

TEST_F(GndTest, PlanePackingMatchesAnIndependentPackerBothWays) {
    // The fixed seed gives the same values in each run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::uint8_t values[64];
        for (std::uint8_t& v : values) {
            v = std::uint8_t(random() & 0xFF);
        }
        // The reference comes from a separate packer. If PackPlane were tested only against
        // UnpackPlane, a mistake made in both could cancel itself out.
        GndPlane reference = PackGndPlane(values);
        std::uint8_t packed[40];
        CGndRes::PackPlane(values, packed);
        ASSERT_EQ(std::memcmp(packed, reference.data(), 40), 0) << round;
        std::uint8_t unpacked[64];
        CGndRes::UnpackPlane(reference.data(), unpacked);
        for (int i = 0; i < 64; ++i) {
            // The random values use all eight bits, and the low three are lost in packing: 255
            // comes back as 248.
            EXPECT_EQ(unpacked[i], values[i] & 0xF8) << i;
            EXPECT_EQ(CGndRes::GetPlaneValue(reference.data(), i), values[i] & 0xF8) << i;
        }
    }
}

TEST_F(GndTest, SetPlaneValueChangesOnlyItsOwnBits) {
    std::uint8_t plane[40];
    std::memset(plane, 0xFF, sizeof(plane));
    // Values 7 apart start 35 bits apart, which shifts the position within a byte by 3 each time.
    // The ten steps so cover all eight possible starting bits, including those where a value
    // crosses into the next byte.
    for (int i = 0; i < 64; i += 7) {
        CGndRes::SetPlaneValue(plane, i, 0x07); // top five bits 0
        for (int j = 0; j < 64; ++j) {
            // After step i, the multiples of 7 up to i are zero and the rest must still be 248.
            bool cleared = j % 7 == 0 && j <= i;
            EXPECT_EQ(CGndRes::GetPlaneValue(plane, j), cleared ? 0 : 248) << i << " " << j;
        }
    }
}

TEST_F(GndTest, LightmapRecordsPickPlanesForIntensityAndColours) {
    GndFile file = SampleGround(9);
    // A record names four planes: the first for intensity, then one for each colour channel.
    // Lightmap 0 takes plane 2 for intensity and plane 0 for its colours; lightmap 1 takes planes
    // 1, 2, 3 and 0.
    file.lightmapRecords = {{2, 0, 0, 0}, {1, 2, 3, 0}};
    std::uint8_t columnValues[64];
    for (int i = 0; i < 64; ++i) {
        // A plane runs down the columns, while a lightmap runs along the rows. Texel 10, in column
        // 2 of row 1, therefore comes from value 2 * 8 + 1 = 17, which is 16 here and 8 in the row
        // plane.
        columnValues[i] = std::uint8_t((i / 8) * 8); // value i belongs to column i / 8
    }
    std::uint8_t rowValues[64];
    for (int i = 0; i < 64; ++i) {
        rowValues[i] = std::uint8_t((i % 8) * 8); // ... and to row i mod 8
    }
    std::uint8_t full[64];
    std::memset(full, 248, sizeof(full));
    // The order matters, as the records above refer to planes by position: zeros, columns, full,
    // rows.
    file.planes = {GndPlane{}, PackGndPlane(columnValues), PackGndPlane(full), PackGndPlane(rowValues)};
    ASSERT_TRUE(LoadGnd(file));
    std::uint8_t lightmap[256];
    ASSERT_TRUE(m_gnd.GetLightmap(0, lightmap));
    for (int texel = 0; texel < 64; ++texel) {
        EXPECT_EQ(lightmap[texel], 248);
        for (int c = 0; c < 3; ++c) {
            // The 64 intensities come first, followed by three colour bytes per texel, which makes
            // 64 + 3 * 64 = 256 bytes.
            EXPECT_EQ(lightmap[64 + 3 * texel + c], 0);
        }
    }
    ASSERT_TRUE(m_gnd.GetLightmap(1, lightmap));
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            int texel = column + 8 * row;
            EXPECT_EQ(lightmap[texel], column * 8) << texel;
            EXPECT_EQ(lightmap[64 + 3 * texel + 0], 248) << texel;
            EXPECT_EQ(lightmap[64 + 3 * texel + 1], row * 8) << texel;
            EXPECT_EQ(lightmap[64 + 3 * texel + 2], 0) << texel;
        }
    }
    EXPECT_FALSE(m_gnd.GetLightmap(2, lightmap));
    EXPECT_FALSE(m_gnd.GetLightmap(-1, lightmap));
    EXPECT_EQ(lightmap[0], 0);
}

TEST_F(GndTest, SurfaceIndicesOutsideTheTableMeanNoSurface) {
    GndFile file = SampleGround(8);
    file.cells[0].top = 4; // equals the surface count
    file.cells[1].top = -1;
    file.cells[2].top = 0x7FFFFFFF;
    // The load accepts such indices, and the cell keeps them. It is GetSurface that answers null,
    // so its result has to be checked before use.
    ASSERT_TRUE(LoadGnd(file));
    EXPECT_EQ(m_gnd.GetSurface(m_gnd.GetCell(0, 0)->top), nullptr);
    EXPECT_EQ(m_gnd.GetSurface(m_gnd.GetCell(1, 0)->top), nullptr);
    EXPECT_EQ(m_gnd.GetSurface(m_gnd.GetCell(2, 0)->top), nullptr);
    EXPECT_NE(m_gnd.GetSurface(m_gnd.GetCell(0, 1)->top), nullptr);
}

TEST_F(GndTest, TextureNamesFillingTheirFieldAreKeptWhole) {
    GndFile file = SampleGround(7);
    file.nameLength = 8;
    // The first name fills its 8 bytes and leaves no room for a closing zero, so the reader has to
    // end the string itself and not run on into "xy".
    file.textures = {"abcdefgh", "xy"};
    ASSERT_TRUE(LoadGnd(file));
    EXPECT_STREQ(m_gnd.GetTextureName(0), "abcdefgh");
    EXPECT_STREQ(m_gnd.GetTextureName(1), "xy");
}

TEST_F(GndTest, FilesEndingBeforeTheirDataFail) {
    for (std::uint8_t minor : {7, 9}) {
        std::string bytes = WriteGnd(SampleGround(minor));
        // Starts with an empty file and moves on in steps of 13 bytes, so that cuts fall in
        // different tables. The cut of just the last byte is tested on its own below.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 13) {
            WriteData("cut.gnd", bytes.substr(0, cut));
            CGndRes gnd;
            EXPECT_FALSE(gnd.Load("cut.gnd")) << int(minor) << " cut at " << cut;
        }
        WriteData("cut.gnd", bytes.substr(0, bytes.size() - 1));
        CGndRes gnd;
        EXPECT_FALSE(gnd.Load("cut.gnd"));
    }
}

TEST_F(GndTest, ABadSurfaceIndexLeavesOnlyThatSurfaceWithoutItsTextureOrLightmap) {
    struct Case {
        const char* what;
        int surface;        // the surface spoiled
        bool keepsTexture;  // whether its texture name is still found
        bool keepsLightmap; // whether its lightmap is still given
        void (*spoil)(GndFile&);
    } cases[] = {
        {"texture past the names", 3, false, true, [](GndFile& f) { f.surfaces[3].texture = 2; }},
        {"negative texture", 0, false, true, [](GndFile& f) { f.surfaces[0].texture = -1; }},
        {"lightmap past the table", 2, true, false, [](GndFile& f) { f.surfaces[2].lightmap = 2; }},
        {"largest lightmap index", 1, true, false, [](GndFile& f) { f.surfaces[1].lightmap = 0xFFFF; }},
        {"both", 2, false, false,
         [](GndFile& f) {
             f.surfaces[2].texture = 0x7FFF;
             f.surfaces[2].lightmap = 7;
         }},
    };
    for (std::uint8_t minor : {7, 9}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " in 1." << int(minor));
            GndFile file = SampleGround(minor);
            c.spoil(file);
            CGndRes gnd;
            WriteData("bad.gnd", WriteGnd(file));
            ASSERT_TRUE(gnd.Load("bad.gnd"));
            ASSERT_EQ(gnd.GetSurfaceCount(), 4);
            for (int i = 0; i < 4; ++i) {
                const CGndSurface* surface = gnd.GetSurface(i);
                ASSERT_NE(surface, nullptr);
                EXPECT_EQ(surface->color, 0xFF000000u + std::uint32_t(i)) << i;
                const bool spoiled = i == c.surface;
                // A surface that was not spoiled must keep its texture name, and the spoiled one
                // keeps it only if the case says so.
                EXPECT_EQ(gnd.GetTextureName(surface->textureIndex) != nullptr, !spoiled || c.keepsTexture) << i;
                std::uint8_t lightmap[256];
                // Filled with a value other than zero, so that the zeros expected after a refused
                // lightmap must have been written by GetLightmap.
                std::memset(lightmap, 0xAA, sizeof(lightmap));
                const bool given = gnd.GetLightmap(surface->lightmapIndex, lightmap);
                EXPECT_EQ(given, !spoiled || c.keepsLightmap) << i;
                if (given) {
                    GndLightmap expected = Lightmap(surface->lightmapIndex + 1);
                    EXPECT_EQ(std::memcmp(lightmap, expected.data(), 256), 0) << i;
                } else {
                    EXPECT_EQ(lightmap[0], 0);
                    EXPECT_EQ(lightmap[255], 0);
                }
            }
            // This is cell 5, whose top is 5 % 4 = 1. The value comes out right only if the bad
            // surface was read at its full length.
            EXPECT_EQ(gnd.GetCell(2, 1)->top, 1); // the cells after the surfaces are read too
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(GndTest, ALightmapNamingAMissingPlaneIsTheOnlyOneLost) {
    for (std::int32_t bad : {8, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(bad);
        GndFile file = SampleGround(9); // lightmap 0 uses planes 0-3, lightmap 1 planes 4-7
        // Only one of the four planes that lightmap 1 names is spoiled, but the whole lightmap is
        // refused. There are 8 planes, so 8 is the first number without one.
        file.lightmapRecords[1][2] = bad;
        CGndRes gnd;
        WriteData("bad.gnd", WriteGnd(file));
        ASSERT_TRUE(gnd.Load("bad.gnd"));
        std::uint8_t lightmap[256];
        ASSERT_TRUE(gnd.GetLightmap(0, lightmap));
        GndLightmap expected = Lightmap(1);
        EXPECT_EQ(std::memcmp(lightmap, expected.data(), 256), 0);
        std::memset(lightmap, 0xAA, sizeof(lightmap));
        EXPECT_FALSE(gnd.GetLightmap(1, lightmap));
        EXPECT_EQ(lightmap[0], 0);
        EXPECT_EQ(lightmap[255], 0);
        EXPECT_EQ(gnd.GetSurfaceCount(), 4);
    }
}

TEST_F(GndTest, SizesAndCountsThatCannotBeReadFail) {
    struct Case {
        const char* what;
        void (*spoil)(GndFile&);
    } cases[] = {
        {"negative width", [](GndFile& f) { f.width = -3; }},
        {"huge cells", [](GndFile& f) { f.width = f.height = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        GndFile file = SampleGround(9);
        c.spoil(file);
        CGndRes gnd;
        WriteData("bad.gnd", WriteGnd(file));
        EXPECT_FALSE(gnd.Load("bad.gnd")) << c.what;
    }
    // A negative name length (after magic, version, width, height, cell size and count).
    std::string bytes = WriteGnd(SampleGround(9));
    // The length starts at byte 4 + 2 + 4 + 4 + 4 + 4 = 22. Its highest byte comes last, so 0xFF
    // at offset 25 makes the number negative.
    bytes[22 + 3] = '\xFF';
    WriteData("bad.gnd", bytes);
    CGndRes gnd;
    EXPECT_FALSE(gnd.Load("bad.gnd"));
    // Names of no bytes cannot stand for any number of textures.
    GndFile empty = SampleGround(9);
    // A name of zero bytes takes no room in the file, so the size of the file sets no limit to the
    // number of names. Bytes 18 to 21 then hold a count of 0x7FFFFFFF, which has to be refused.
    empty.nameLength = 0;
    std::string vast = WriteGnd(empty);
    vast[18] = vast[19] = vast[20] = '\xFF';
    vast[21] = '\x7F';
    WriteData("vast.gnd", vast);
    EXPECT_FALSE(gnd.Load("vast.gnd"));
}

TEST_F(GndTest, ResetClearsTheTables) {
    ASSERT_TRUE(LoadGnd(SampleGround(8)));
    // After a reset the getters answer as for indices out of range, with null or false, so an
    // emptied ground can still be queried.
    m_gnd.Reset();
    EXPECT_EQ(m_gnd.GetTextureCount(), 0);
    EXPECT_EQ(m_gnd.GetSurfaceCount(), 0);
    EXPECT_EQ(m_gnd.GetCell(0, 0), nullptr);
    std::uint8_t lightmap[256];
    EXPECT_FALSE(m_gnd.GetLightmap(0, lightmap));
}

TEST_F(GndTest, TheFlatSampleGroundLoads) {
    GndFile file = MakeFlatGnd(8, 6, 9);
    ASSERT_TRUE(LoadGnd(file));
    EXPECT_EQ(m_gnd.GetSurfaceCount(), 48);
    // In a ground 8 cells wide, the last cell has index 7 + 8 * 5 = 47 and uses the last of the 48
    // surfaces, one for each cell.
    EXPECT_EQ(m_gnd.GetCell(7, 5)->top, 47);
}

} // namespace
