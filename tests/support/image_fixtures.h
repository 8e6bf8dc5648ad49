// Image fixtures made by ImageMagick, and ImageMagick's own decode of an image file for
// pixel-by-pixel comparison.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "support/temp_dir.h"

namespace testsupport {

// Runs "convert <arguments> [format:]<out>" to make `name` in the folder; returns its
// host path, or "" when convert failed.
std::string MagickMake(const TempDir& dir, const std::string& arguments, const std::string& name,
                       const std::string& format = "");

struct MagickImage {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels; // ARGB words, rows top to bottom
};

// ImageMagick's decode of a file; false when it failed.
bool MagickDecode(const TempDir& dir, const std::string& path, MagickImage* image);

// The largest difference of one colour channel (and of alpha when withAlpha) over two
// pixel lists of the same length; -1 when the lengths differ.
int MaxChannelDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, bool withAlpha);

} // namespace testsupport
