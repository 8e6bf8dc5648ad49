// Only src/platform may include the host libraries; everything else goes through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(Layering, HostLibraryHeadersAreIncludedOnlyUnderPlatform) {
    const std::regex hostInclude(
        R"(^\s*#\s*include\s*[<"](SDL[^>"]*|GL/[^>"]*|EGL/[^>"]*|epoxy/[^>"]*|AL/[^>"]*|ft2build\.h|freetype/[^>"]*|)"
        R"(fontconfig/[^>"]*|hb\.h|hb-[^>"]*|harfbuzz/[^>"]*|fribidi[^>"]*|)"
        R"(iconv\.h|sys/socket\.h|netinet/[^>"]*|arpa/[^>"]*|netdb\.h|poll\.h|mpg123\.h|)"
        R"(jpeglib\.h|turbojpeg\.h|libavformat/[^>"]*|libavcodec/[^>"]*|libeot/[^>"]*)[>"])");
    std::filesystem::path src = std::filesystem::path(TESSARAN_SOURCE_DIR) / "src";
    std::vector<std::string> offenders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        if (relative.rfind("platform/", 0) == 0) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (std::regex_search(line, hostInclude)) {
                offenders.push_back(relative + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

} // namespace
