// The browser engine's headers are seen by its own platform folder only: the rest of the
// client builds without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(BrowserHeaders, ToolkitAndEngineHeadersStayInTheBrowserLayer) {
    // Matches include lines in either bracket style, with blanks around the hash sign. The glib
    // part has no slash, so glib.h and glib-object.h both count.
    const std::regex toolkitInclude(
        R"(^\s*#\s*include\s*[<"](gtk/[^>"]*|gdk/[^>"]*|glib[^>"]*|gio/[^>"]*|webkit2/[^>"]*|webkit/[^>"]*)[>"])");
    std::filesystem::path src = std::filesystem::path(TESSARAN_SOURCE_DIR) / "src";
    std::vector<std::string> offenders;
    std::vector<std::string> users;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // The generic form uses forward slashes on each platform, which the prefix test below
        // relies on.
        std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, toolkitInclude)) {
                continue;
            }
            // A search from the back limited to position 0 finds the prefix only at the start of
            // the path.
            bool inLayer = relative.rfind("platform/browser/", 0) == 0;
            // A header inside the layer offends too, since whoever includes it would pull in the
            // toolkit.
            bool isHeader = relative.size() > 2 && relative.substr(relative.size() - 2) == ".h";
            if (!inLayer || isHeader) {
                offenders.push_back(relative + ": " + line);
            } else {
                users.push_back(relative);
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
    // Guards against an empty pass: a wrong folder or pattern would find no offenders either.
    EXPECT_FALSE(users.empty()) << "the layer itself includes them";
}

} // namespace
