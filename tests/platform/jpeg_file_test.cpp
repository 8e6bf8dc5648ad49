// JPEG pictures encoded in memory and written to files, read back by the decoder and by
// ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/jpeg/jpeg_file.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// 16 x 8 of blue, green, red rows 4 bytes longer than the picture: a soft gradient.
std::vector<std::uint8_t> GradientRows() {
    std::vector<std::uint8_t> bgr;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Blue climbs by 8 per column from 40 to 160 and green by 10 per row from 60 to 130,
            // so swapped axes or channels would show up.
            bgr.push_back(static_cast<std::uint8_t>(40 + x * 8));
            bgr.push_back(static_cast<std::uint8_t>(60 + y * 10));
            bgr.push_back(200);
        }
        // A row is 16 * 3 + 4 = 52 bytes, the stride the tests pass. An encoder that took rows as
        // packed would read this filler as picture.
        bgr.insert(bgr.end(), 4, 0xEE);
    }
    return bgr;
}

TEST(JpegFile, EncodedPicturesDecodeCloseToWhatWasGiven) {
    const std::vector<std::uint8_t> bgr = GradientRows();
    std::string bytes;
    ASSERT_TRUE(platform::jpeg::EncodeBgr(bgr.data(), 16, 8, 52, &bytes, 95));
    ASSERT_GT(bytes.size(), 100u);
    // A JPEG stream opens with the bytes FF D8. The cast matters because a signed char would
    // compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    platform::jpeg::Image image;
    ASSERT_TRUE(platform::jpeg::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &image));
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Decoded pixels are packed without padding, with blue in the low byte. JPEG is lossy,
            // so each channel may be off by 12.
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y * 16 + x)];
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 40 + x * 8, 12) << x << "," << y;
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 60 + y * 10, 12) << x << "," << y;
            EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 12) << x << "," << y;
        }
    }
}

TEST(JpegFile, FilesHoldTheEncodedBytesAndBadInputIsRefused) {
    testsupport::TempDir dir;
    const std::vector<std::uint8_t> bgr = GradientRows();
    std::string bytes;
    ASSERT_TRUE(platform::jpeg::EncodeBgr(bgr.data(), 16, 8, 52, &bytes));
    ASSERT_TRUE(platform::jpeg::WriteBgrFile(dir.File("a.jpg"), bgr.data(), 16, 8, 52));
    // Both calls use the same defaults, so the file must match the memory encoding byte for byte.
    EXPECT_EQ(dir.Read("a.jpg"), bytes);
    testsupport::MagickImage magick;
    // A second, independent decoder shows the file is readable outside this library.
    ASSERT_TRUE(testsupport::MagickDecode(dir, dir.File("a.jpg"), &magick));
    EXPECT_EQ(magick.width, 16);

    // Missing folders are not created; the write just fails.
    EXPECT_FALSE(platform::jpeg::WriteBgrFile(dir.File("no/such/folder/a.jpg"), bgr.data(), 16, 8, 52));
    std::string out = "kept";
    // A row needs 16 * 3 = 48 bytes, so a stride of 47 is one too few.
    EXPECT_FALSE(platform::jpeg::EncodeBgr(bgr.data(), 16, 8, 47, &out)) << "rows shorter than the picture";
    EXPECT_FALSE(platform::jpeg::EncodeBgr(bgr.data(), 0, 8, 52, &out));
    EXPECT_FALSE(platform::jpeg::EncodeBgr(nullptr, 16, 8, 52, &out));
    // A refused call leaves the caller's output untouched.
    EXPECT_EQ(out, "kept");
}

} // namespace
