// Golden images: a drawn picture compared with a PNG (or BMP) fixture channel by channel
// within a tolerance. On a mismatch the picture is written beside the fixture as
// "<name>.actual.png", with "<name>.diff.png" marking the pixels that differ, so that a
// maintainer can look at both. With TESSARAN_UPDATE_GOLDEN=1 in the environment the
// comparison writes the fixture instead (and passes); check the new image before
// committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"

namespace testsupport {

// ARGB words, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;

    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The surface's pixels (16 or 32 bits), opaque; false when it cannot be locked.
bool ReadSurface(IDirectDrawSurface7* surface, Picture* picture);

// An 8-bit PNG: RGB when every pixel is opaque, else RGBA.
std::string EncodePng(const Picture& picture);
// 8-bit RGB or RGBA PNG files, not interlaced, any row filters; false for anything else.
bool DecodePng(const std::string& bytes, Picture* picture);
// A PNG or a Windows bitmap, by its first bytes; false when missing or unreadable.
bool ReadPictureFile(const std::string& hostPath, Picture* picture);
bool WritePictureFile(const std::string& hostPath, const Picture& picture);

struct GoldenOptions {
    int tolerance = 0;     // largest difference of one channel that still matches
    int maxMismatches = 0; // pixels allowed beyond the tolerance
    bool compareAlpha = false;
};

// Compares the picture with the fixture at a host path (see the top of this file).
::testing::AssertionResult MatchesGolden(const Picture& actual, const std::string& fixturePath,
                                         const GoldenOptions& options = {});
// The same for what a surface shows now.
::testing::AssertionResult SurfaceMatchesGolden(IDirectDrawSurface7* surface, const std::string& fixturePath,
                                                const GoldenOptions& options = {});

} // namespace testsupport
