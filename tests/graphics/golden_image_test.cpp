// The golden-image helper of the tests: PNG files it writes and reads (checked against
// ImageMagick), the comparison within a tolerance, the pictures written beside a fixture
// on a mismatch, and the update switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "image_writer.h"
#include "support/golden_image.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

using testsupport::GoldenOptions;
using testsupport::Picture;

// Pixels go in row by row, so pixel (x, y) sits at index y * width + x, as 0xAARRGGBB. Red and
// green grow with x and y but stay below 255: at width 16 the last column gives 15 * 255 / 16 =
// 239. A width or height of 0 gives no pixels, and the divisions are never reached.
Picture Gradient(int width, int height, bool translucent) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The alpha pattern wraps at 256: x = 7, y = 0 gives 259, which the mask turns into 3.
            // Neighbouring pixels thus differ strongly in alpha.
            const DWORD alpha = translucent ? static_cast<DWORD>((x * 37 + y * 11) & 0xFF) : 0xFF;
            picture.pixels.push_back(alpha << 24 | static_cast<DWORD>(x * 255 / width) << 16 |
                                     static_cast<DWORD>(y * 255 / height) << 8 | static_cast<DWORD>((x ^ y) & 0xFF));
        }
    }
    return picture;
}

// Sets TESSARAN_UPDATE_GOLDEN for the lifetime of the object.
class ScopedUpdate {
public:
    explicit ScopedUpdate(const char* value) {
        const char* old = std::getenv("TESSARAN_UPDATE_GOLDEN");
        m_had = old != nullptr;
        // The text is copied before setenv runs, since setenv may invalidate the pointer getenv
        // returned. A null pointer must not reach std::string, hence the test of m_had.
        m_old = m_had ? old : "";
        setenv("TESSARAN_UPDATE_GOLDEN", value, 1);
    }
    ~ScopedUpdate() {
        // An unset variable and one set to an empty text are different states, so m_had decides
        // here and not whether m_old is empty.
        if (m_had) {
            setenv("TESSARAN_UPDATE_GOLDEN", m_old.c_str(), 1);
        } else {
            unsetenv("TESSARAN_UPDATE_GOLDEN");
        }
    }

private:
    bool m_had;
    std::string m_old;
};

class GoldenImage : public ::testing::Test {
protected:
    // With the switch inherited from the shell, mismatches would rewrite the fixture and the
    // expected failures would not happen, so each test starts without it.
    void SetUp() override { unsetenv("TESSARAN_UPDATE_GOLDEN"); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir.File(name)); }

    testsupport::TempDir m_dir;
};

TEST_F(GoldenImage, PngFilesRoundTripAndImageMagickReadsThemAlike) {
    for (bool translucent : {false, true}) {
        for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{64, 48}}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << (translucent ? " translucent" : ""));
            const Picture picture = Gradient(w, h, translucent);
            // The same file name serves each size, so every pass after the first also has to
            // replace an older file completely.
            const std::string path = m_dir.File("round.png");
            ASSERT_TRUE(testsupport::WritePictureFile(path, picture));
            Picture back;
            ASSERT_TRUE(testsupport::ReadPictureFile(path, &back));
            EXPECT_EQ(back.width, w);
            EXPECT_EQ(back.height, h);
            EXPECT_EQ(back.pixels, picture.pixels);
            testsupport::MagickImage magick;
            ASSERT_TRUE(testsupport::MagickDecode(m_dir, path, &magick));
            // The sizes have to agree before the two pixel lists are compared channel by channel.
            ASSERT_EQ(magick.pixels.size(), picture.pixels.size());
            EXPECT_EQ(testsupport::MaxChannelDifference(magick.pixels, picture.pixels, true), 0);
        }
    }
}

TEST_F(GoldenImage, PngAndBmpFilesOfOtherWritersAreRead) {
    // ImageMagick picks its own row filters and compression.
    const std::string png =
        testsupport::MagickMake(m_dir, "-size 23x17 gradient:red-blue -depth 8", "magick.png", "png24");
    ASSERT_FALSE(png.empty());
    Picture picture;
    ASSERT_TRUE(testsupport::ReadPictureFile(png, &picture));
    testsupport::MagickImage expected;
    ASSERT_TRUE(testsupport::MagickDecode(m_dir, png, &expected));
    EXPECT_EQ(picture.width, 23);
    EXPECT_EQ(testsupport::MaxChannelDifference(expected.pixels, picture.pixels, true), 0);

    // The gradient is opaque because a 24-bit BMP stores no alpha: the reader has to fill in 0xFF
    // to match. Nine pixels take 27 bytes, so each row is padded to 28, which a reader ignoring
    // the padding would get wrong.
    const Picture gradient = Gradient(9, 4, false);
    m_dir.Write("fixture.bmp", WriteBmp24(9, 4, gradient.pixels));
    ASSERT_TRUE(testsupport::ReadPictureFile(m_dir.File("fixture.bmp"), &picture));
    EXPECT_EQ(picture.pixels, gradient.pixels);
}

TEST_F(GoldenImage, DamagedOrUnsupportedFilesAreRefused) {
    const std::string good = testsupport::EncodePng(Gradient(8, 8, false));
    Picture picture;
    // The untouched bytes must decode first; only then do the refusals below come from the damage.
    ASSERT_TRUE(testsupport::DecodePng(good, &picture));
    std::string badCrc = good;
    // Byte 20 is the top byte of the height, after the 8-byte signature, length, type and width.
    // The height becomes 8 + 2^24 while the stored checksum still belongs to 8.
    badCrc[20] ^= 0x01; // inside the header chunk
    // The end chunk takes 12 bytes, so 20 bytes also cut 8 from the chunk before it.
    std::string cut = good.substr(0, good.size() - 20);
    std::string sixteenBits = good;
    // The header's checksum is not renewed here, so the file ImageMagick makes below adds a 16-bit
    // picture that is sound in itself.
    sixteenBits[24] = 16; // bit depth
    const std::string sixteen = testsupport::MagickMake(m_dir, "-size 4x4 xc:gray -depth 16", "deep.png", "png48");
    ASSERT_FALSE(sixteen.empty());
    for (const std::string& bytes : {badCrc, cut, sixteenBits, std::string("not a picture"), std::string()}) {
        EXPECT_FALSE(testsupport::DecodePng(bytes, &picture));
    }
    EXPECT_FALSE(testsupport::ReadPictureFile(sixteen, &picture));
    EXPECT_FALSE(testsupport::ReadPictureFile(m_dir.File("missing.png"), &picture));
}

TEST_F(GoldenImage, PicturesMatchWithinTheToleranceAndMismatchesAreWrittenBeside) {
    const Picture golden = Gradient(16, 8, false);
    const std::string fixture = m_dir.File("frame.png");
    ASSERT_TRUE(testsupport::WritePictureFile(fixture, golden));

    Picture drawn = golden;
    // Neither change carries into the next channel: red at pixel 5 goes from 79 to 82, and blue at
    // pixel 9 from 9 to 7. The largest differences are therefore 3 and 2.
    drawn.pixels[5] += 0x00030000; // red +3
    drawn.pixels[9] -= 0x00000002;
    EXPECT_FALSE(testsupport::MatchesGolden(drawn, fixture));
    EXPECT_TRUE(Exists("frame.actual.png"));
    EXPECT_TRUE(Exists("frame.diff.png"));
    Picture actual;
    ASSERT_TRUE(testsupport::ReadPictureFile(m_dir.File("frame.actual.png"), &actual));
    EXPECT_EQ(actual.pixels, drawn.pixels);
    Picture diff;
    ASSERT_TRUE(testsupport::ReadPictureFile(m_dir.File("frame.diff.png"), &diff));
    EXPECT_EQ(diff.pixels[5], 0xFFFF0000u) << "differing pixels in red";
    EXPECT_NE(diff.pixels[6], 0xFFFF0000u);

    // The options are the tolerance for a channel, the number of pixels that may exceed it, and
    // whether alpha counts. With tolerance 2, pixel 9 passes and pixel 5 does not: one pixel too
    // many for a limit of 0, accepted with a limit of 1. Tolerance 3 covers both.
    EXPECT_FALSE(testsupport::MatchesGolden(drawn, fixture, GoldenOptions{2, 0, false}));
    EXPECT_TRUE(testsupport::MatchesGolden(drawn, fixture, GoldenOptions{2, 1, false}));
    EXPECT_TRUE(testsupport::MatchesGolden(drawn, fixture, GoldenOptions{3, 0, false}));
    EXPECT_FALSE(Exists("frame.actual.png")) << "a match removes the old pictures";
    EXPECT_FALSE(Exists("frame.diff.png"));

    Picture translucent = golden;
    // Only the alpha of one pixel changes, its colours stay, so the result depends on the third
    // option alone.
    translucent.pixels[0] &= 0x00FFFFFF;
    EXPECT_TRUE(testsupport::MatchesGolden(translucent, fixture));
    EXPECT_FALSE(testsupport::MatchesGolden(translucent, fixture, GoldenOptions{0, 0, true}));

    Picture smaller = Gradient(15, 8, false);
    const testing::AssertionResult sized = testsupport::MatchesGolden(smaller, fixture);
    EXPECT_FALSE(sized);
    EXPECT_NE(std::string(sized.message()).find("15 x 8"), std::string::npos) << sized.message();
}

TEST_F(GoldenImage, AMissingFixtureFailsUntilTheUpdateSwitchWritesIt) {
    // The test does not create the folder "new" itself; the update has to succeed all the same.
    const std::string fixture = m_dir.File("new/scene.png");
    const Picture drawn = Gradient(6, 6, false);
    const testing::AssertionResult missing = testsupport::MatchesGolden(drawn, fixture);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("TESSARAN_UPDATE_GOLDEN"), std::string::npos);
    {
        // The braces end the override before the next step, so that each setting applies to one
        // comparison only.
        ScopedUpdate update("0");
        EXPECT_FALSE(testsupport::MatchesGolden(drawn, fixture)) << "0 does not update";
    }
    {
        ScopedUpdate update("1");
        EXPECT_TRUE(testsupport::MatchesGolden(drawn, fixture));
    }
    EXPECT_TRUE(Exists("new/scene.png"));
    // The switch is off again, so this is a real comparison with the file just written.
    EXPECT_TRUE(testsupport::MatchesGolden(drawn, fixture));
}

} // namespace
