// Only src/platform may include the host libraries; everything else goes through it.
// The lower floors never include the folders above them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The folders each floor may include; a folder not listed stands above them all.
const std::map<std::string, std::set<std::string>>& FloorIncludes() {
    // Built once and returned by reference, so an iterator from one call can be compared with
    // end() from another, as the test below does. A new lower floor needs its own entry here, and
    // must list itself to include its own headers.
    static const std::map<std::string, std::set<std::string>> floors = {
        {"platform", {"platform"}},
        {"foundation", {"platform", "foundation"}},
        {"locale", {"platform", "foundation", "locale"}},
    };
    return floors;
}

// Without a slash, find gives npos and the whole name comes back, so a file directly in src
// matches no floor by its folder.
std::string TopFolder(const std::string& relative) { return relative.substr(0, relative.find('/')); }

TEST(Layering, LowerFloorsIncludeNothingAboveThem) {
    // Captures the first folder of a quoted include: "locale/x.h" gives "locale", which is an
    // offence in a platform file but not in a locale one. Includes in angle brackets or without a
    // folder do not match.
    const std::regex projectInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    std::filesystem::path src = std::filesystem::path(TESSARAN_SOURCE_DIR) / "src";
    std::vector<std::string> offenders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        const auto floor = FloorIncludes().find(TopFolder(relative));
        if (floor == FloorIncludes().end()) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        std::smatch match;
        while (std::getline(in, line)) {
            ++number;
            if (std::regex_search(line, match, projectInclude) && floor->second.count(match[1].str()) == 0) {
                // Offenders are gathered instead of failing at the first, so one run lists them
                // all as path, line number and text.
                offenders.push_back(relative + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

TEST(Layering, HostLibraryHeadersAreIncludedOnlyUnderPlatform) {
    // The adjacent literals join into one pattern, so the "|" closing each list piece keeps its
    // last name apart from the next piece's first. Quotes and angle brackets both count, and the
    // anchor at the line start passes over an include behind a comment sign.
    const std::regex hostInclude(
        R"(^\s*#\s*include\s*[<"](SDL[^>"]*|GL/[^>"]*|EGL/[^>"]*|epoxy/[^>"]*|AL/[^>"]*|ft2build\.h|freetype/[^>"]*|)"
        R"(fontconfig/[^>"]*|hb\.h|hb-[^>"]*|harfbuzz/[^>"]*|fribidi[^>"]*|)"
        R"(iconv\.h|sys/socket\.h|netinet/[^>"]*|arpa/[^>"]*|netdb\.h|poll\.h|mpg123\.h|)"
        R"(jpeglib\.h|turbojpeg\.h|libavformat/[^>"]*|libavcodec/[^>"]*|libeot/[^>"]*|zip\.h|)"
        R"(freexl\.h|gsf/[^>"]*|glib\.h|glib-object\.h)[>"])");
    std::filesystem::path src = std::filesystem::path(TESSARAN_SOURCE_DIR) / "src";
    std::vector<std::string> offenders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        // Searching backwards from position 0 can only match at 0, which makes this a prefix test.
        // The slash keeps a folder whose name merely begins with "platform" from being exempt.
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
