// CEmblemRes: a compressed 24 x 24 bitmap inflates into the emblem; anything else
// becomes a white emblem, which still loads.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data_folder.h"
#include "graphics/formats/emblem_res.h"
#include "image_writer.h"
#include "support/message_box_recorder.h"

namespace {

using testsupport::DataFolder;
using testsupport::MessageBoxRecorder;

// The multiplication wraps and scatters the index over 32 bits, and the shift leaves 24 of them
// for the colour, so pixel 1 is 0xFF9E3779. Neighbours differ, which makes a flipped or shifted
// image show up, and alpha is always full.
std::vector<DWORD> Pattern(int side) {
    std::vector<DWORD> pixels;
    for (int i = 0; i < side * side; ++i) {
        pixels.push_back(0xFF000000u | static_cast<DWORD>(i * 2654435761u >> 8));
    }
    return pixels;
}

// Blank means 24 x 24 = 576 pixels of opaque white, not an empty bitmap.
bool IsBlank(const CEmblemRes& emblem) {
    const CBitmapRes& b = emblem.m_bitmap;
    return b.m_width == 24 && b.m_height == 24 && b.m_data == std::vector<DWORD>(576, 0xFFFFFFFF);
}

class EmblemResTest : public ::testing::Test {
protected:
    // Writes an emblem beside the data folder, where the emblem type's folder points.
    void Write(const std::string& name, const std::string& bytes) { m_data.Dir().Write("_tmpEmblem/" + name, bytes); }

    DataFolder m_data;
    MessageBoxRecorder m_boxes;
};

TEST_F(EmblemResTest, ACompressed24By24BitmapInflatesIntoTheEmblem) {
    const std::vector<DWORD> pixels = Pattern(24);
    Write("guild_7.ebm", WriteEbm(WriteBmp24(24, 24, pixels)));
    // The manager is given the bare file name and has to find the folder and the class for it; the
    // cast fails if another type was made.
    auto* emblem = dynamic_cast<CEmblemRes*>(CResMgr::GetInstance().Get("guild_7.ebm"));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->m_bitmap.m_width, 24);
    EXPECT_EQ(emblem->m_bitmap.m_height, 24);
    EXPECT_EQ(emblem->m_bitmap.m_data, pixels);

    std::vector<DWORD> palette(256);
    std::vector<BYTE> indices(576);
    for (int i = 0; i < 576; ++i) {
        // The indices repeat every 7 pixels, which does not divide the row of 24, so the second
        // row starts at index 24 % 7 = 3. A wrong row length would pick another palette entry.
        indices[static_cast<std::size_t>(i)] = static_cast<BYTE>(i % 7);
    }
    for (int i = 0; i < 7; ++i) {
        palette[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<DWORD>(i * 0x203040);
    }
    CEmblemRes eightBit;
    const std::string bmp8 = WriteBmp8(24, 24, indices, palette);
    // The bytes are a valid emblem but the size is given as 0, so the size alone decides that
    // there is nothing to inflate.
    eightBit.LoadFromData(reinterpret_cast<const BYTE*>(WriteEbm(bmp8).data()), 0); // empty input: blank
    EXPECT_TRUE(IsBlank(eightBit));
    const std::string ebm8 = WriteEbm(bmp8);
    eightBit.LoadFromData(reinterpret_cast<const BYTE*>(ebm8.data()), static_cast<DWORD>(ebm8.size()));
    EXPECT_EQ(eightBit.m_bitmap.GetPixel(3, 0), palette[3]);
    EXPECT_EQ(eightBit.m_bitmap.GetPixel(0, 1), palette[24 % 7]);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(EmblemResTest, BadContentGivesAWhiteEmblemThatStillLoads) {
    // A fixed seed gives the same noise on each run.
    std::mt19937 random(11);
    std::string noise(9000, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    // An inflated image of exactly 8,192 bytes, and one larger than the buffer.
    const std::string full(8192, 'x');
    const std::string larger(9000, 'x');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"16 x 16 bitmap", WriteEbm(WriteBmp24(16, 16, Pattern(16)))},
        {"not compressed", WriteBmp24(24, 24, Pattern(24))},
        {"cut short", WriteEbm(WriteBmp24(24, 24, Pattern(24))).substr(0, 100)},
        {"inflates to 8192 bytes", WriteEbm(full)},
        {"inflates past 8192 bytes", WriteEbm(larger)},
        {"file past 8192 bytes", noise},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("odd.ebm", c.bytes);
        // A new emblem for each case keeps an earlier blank result from hiding a failure to fill
        // it.
        CEmblemRes emblem;
        // Bad content still counts as loaded; only a file that does not exist makes Load fail, as
        // checked after the loop.
        EXPECT_TRUE(emblem.Load("..\\_tmpEmblem\\odd.ebm"));
        EXPECT_TRUE(IsBlank(emblem));
    }
    CEmblemRes missing;
    EXPECT_FALSE(missing.Load("..\\_tmpEmblem\\none.ebm"));
    EXPECT_TRUE(m_boxes.Boxes().empty()); // emblems never show a message
    // The error handler is also called directly, to show that it stays silent itself.
    missing.OnLoadError("..\\_tmpEmblem\\none.ebm");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace
