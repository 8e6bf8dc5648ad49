/*
 * Has the ffmpeg tool encode a generated pattern into an AVI file, replacing one of the same name,
 * and turns its failure into an empty path.
 */
#include "support/movie_fixture.h"

#include "support/sound_fixtures.h"

namespace testsupport {

std::string MakeTestMovie(const TempDir& dir, const std::string& name, int frames) {
    std::string path = dir.File(name);
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -frames:v " +
                          std::to_string(frames) + " -c:v mpeg4 -f avi '" + path + "'";
    return RunTool(command) ? path : "";
}

} // namespace testsupport
