// Movies made by FFmpeg's own test pattern, for the intro movie's tests.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testsupport {

// A silent 64 x 48 movie of `frames` frames at 25 a second, named `name` in the folder.
// Returns the host path, or "" when ffmpeg failed.
std::string MakeTestMovie(const TempDir& dir, const std::string& name, int frames);

} // namespace testsupport
