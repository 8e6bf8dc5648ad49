// The intro movie in a program that installs no movie decoder: the movie is skipped as when
// its file is missing. The movie itself is tested on the decoder in test_movie.
#include <gtest/gtest.h>

#include "app/intro_movie.h"
#include "app/shell_info.h"
#include "platform/movie/movie.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_registry.h"
#include "support/message_box_recorder.h"
#include "support/movie_fixture.h"
#include "support/temp_dir.h"

namespace {

// Global because the presenter is a plain function with no context argument through which a
// counter could be passed.
int g_presented = 0;

bool CountFrame(const BYTE*, int, int, int) {
    ++g_presented;
    return true;
}

// Tells whether the intro movie value can be read from the registry, whatever number it holds. A
// missing key and a missing value both give false.
bool HasPlayedValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    LONG result = RegQueryValueExA(key, kIntroMovieValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

TEST(IntroMovieWithoutDecoder, AMovieThatIsThereIsSkipped) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd(dir.Path());
    testsupport::MessageBoxRecorder boxes;
    // The file has to exist, otherwise the skip could be put down to a missing movie instead of
    // the missing decoder.
    ASSERT_NE(testsupport::MakeTestMovie(dir, "intro.bik", 8), "");
    // The movie was created just now, so path lookups remembered from earlier must not hide it.
    platform::ClearPathCache();
    // A registry file in the temporary folder keeps values from other runs out of the
    // HasPlayedValue check.
    platform::SetRegistryFile(dir.File("registry.ini"));
    ResetIntroMovie();
    SetIntroMoviePresenter(CountFrame);
    g_presented = 0;

    EXPECT_EQ(platform::CreateMovie(), nullptr) << "no decoder is installed";
    PlayIntroMovie(0);
    EXPECT_EQ(g_presented, 0);
    EXPECT_FALSE(IsIntroMoviePlaying());
    EXPECT_EQ(IntroMovieKey(27), 1) << "keys go to the window";
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(HasPlayedValue()) << "nothing is written, as for a missing movie";
    ResetIntroMovie();
}

} // namespace
