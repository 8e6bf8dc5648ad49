// scripts/run: with no arguments it makes the demo folder, starts the demo server, runs the
// client there with an edition switch and empty login fields, and stops the server it
// started; with an edition switch it runs the client in the current folder as before.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace demotest {
namespace {

namespace fs = std::filesystem;

struct Output {
    int status = -1;
    std::string text;
};

Output RunShell(const std::string& command) {
    Output output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        output.text += buffer;
    }
    output.status = pclose(pipe);
    return output;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

const std::string kScript = TESSARAN_RUN_SCRIPT;
const std::string kRoot = fs::path(kScript).parent_path().parent_path().string();
// The build folder these tests were built in, handed to the script.
const std::string kBuild = TESSARAN_BUILD_DIR;
const std::string kWithBuild = "TESSARAN_BUILD_DIR='" + kBuild + "' ";
// The sound probe answers as given ("true": an output opens, "false": none does), whatever
// this machine has; no sound driver is chosen beforehand.
std::string WithSound(const std::string& probe) { return "env -u ALSOFT_DRIVERS TESSARAN_SOUND_PROBE=" + probe + " "; }

// How the script configures the build folder before building in it.
std::vector<std::string> ConfigureLines(const std::string& build) {
    if (build == kRoot + "/build") {
        return {"+ cmake --preset default"};
    }
    if (fs::exists(fs::path(build) / "CMakeCache.txt")) {
        return {};
    }
    return {"+ cmake -S " + kRoot + " -B " + build + " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo"};
}

TEST(RunScript, ADryRunWithoutArgumentsBuildsMakesTheFolderStartsTheServerThenTheClientAndStopsTheServer) {
    const Output output = RunShell(WithSound("true") + kWithBuild + kScript + " --dry-run");
    ASSERT_EQ(output.status, 0) << output.text;
    std::vector<std::string> expected = {"+ " + fs::path(kScript).parent_path().string() + "/install-deps"};
    for (const std::string& line : ConfigureLines(kBuild)) {
        expected.push_back(line);
    }
    expected.insert(expected.end(),
                    {
                        "+ cmake --build " + kBuild + " --target tessaran tdemo_make tdemo_server tsound_probe",
                        "+ " + kBuild + "/tools/tdemo_make " + kBuild + "/demo",
                        "+ touch " + kBuild + "/demo/.made",
                        "+ true",
                        "+ " + kBuild + "/tools/tdemo_server " + kBuild + "/demo &",
                        "+ cd " + kBuild + "/demo",
                        "+ " + kBuild + "/tessaran 1tes1 id: pw:",
                        "+ kill <demo server>",
                    });
    EXPECT_EQ(Lines(output.text), expected);
}

// Where no sound output opens, the demo's client gets the null output and the script says
// so in one line; a driver the user chose is left alone and no probe is asked.
TEST(RunScript, WithoutASoundOutputTheDemoClientStartsOnTheNullOutput) {
    const std::string client = "+ " + kBuild + "/tessaran 1tes1 id: pw:";
    const std::string note = "No sound output could be opened: the demo runs without sound (ALSOFT_DRIVERS=null).";
    struct Case {
        std::string environment;
        bool probed;
        std::string clientLine;
        bool noted;
    };
    const Case cases[] = {
        {WithSound("true"), true, client, false},
        {WithSound("false"), true, "+ ALSOFT_DRIVERS=null " + kBuild + "/tessaran 1tes1 id: pw:", true},
        {"env ALSOFT_DRIVERS=pulse TESSARAN_SOUND_PROBE=false ", false, client, false},
    };
    for (const Case& c : cases) {
        const Output output = RunShell(c.environment + kWithBuild + "TESSARAN_RUN_BUILD=0 " + kScript + " --dry-run");
        ASSERT_EQ(output.status, 0) << output.text;
        const std::vector<std::string> lines = Lines(output.text);
        ASSERT_GE(lines.size(), 2u) << output.text;
        EXPECT_EQ(lines[lines.size() - 2], c.clientLine) << c.environment;
        const bool probed = std::find(lines.begin(), lines.end(), "+ false") != lines.end() ||
                            std::find(lines.begin(), lines.end(), "+ true") != lines.end();
        EXPECT_EQ(probed, c.probed) << c.environment;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), note), c.noted ? 1 : 0) << c.environment << output.text;
    }
}

// A build folder given by a relative name is taken from the current folder; one that was
// never configured gets the default settings.
TEST(RunScript, TheGivenBuildFolderIsWhereTheScriptBuildsAndFindsItsPrograms) {
    testsupport::TempDir here;
    const std::string build = fs::canonical(here.Path()).string() + "/other-build";
    const Output output =
        RunShell("cd '" + here.Path() + "' && TESSARAN_BUILD_DIR=other-build " + kScript + " --dry-run 1tes1");
    ASSERT_EQ(output.status, 0) << output.text;
    const std::vector<std::string> lines = Lines(output.text);
    ASSERT_EQ(lines.size(), 5u) << output.text;
    EXPECT_EQ(lines[1], "+ cmake -S " + kRoot + " -B " + build + " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo");
    EXPECT_EQ(lines[2], "+ cmake --build " + build + " --target tessaran");
    EXPECT_EQ(lines[4], "+ " + build + "/tessaran 1tes1 id: pw:");
}

TEST(RunScript, AnEditionSwitchRunsTheClientInTheCurrentFolderAsBefore) {
    testsupport::TempDir game;
    const std::string cd = "cd '" + game.Path() + "' && ";
    struct Case {
        std::string arguments;
        std::string client;
    };
    const Case cases[] = {
        {"1tes1", "1tes1 id: pw:"},                   // empty login fields are added
        {"1tes1 id:tove pw:x", "1tes1 id:tove pw:x"}, // given ones are kept
        {"2tes2 Replay", "2tes2 Replay id: pw:"},
    };
    for (const Case& c : cases) {
        const Output output = RunShell(cd + kWithBuild + kScript + " --dry-run " + c.arguments);
        ASSERT_EQ(output.status, 0) << output.text;
        const std::vector<std::string> lines = Lines(output.text);
        ASSERT_GE(lines.size(), 2u) << output.text;
        EXPECT_EQ(lines[lines.size() - 2], "+ cd " + fs::canonical(game.Path()).string()) << c.arguments;
        EXPECT_EQ(lines.back(), "+ " + kBuild + "/tessaran " + c.client) << c.arguments;
        EXPECT_EQ(output.text.find("tdemo_server"), std::string::npos) << "no demo server for " << c.arguments;
    }
}

// The real demo start without the build, a stand-in for the client: the stand-in finds the
// server listening on the port of the folder's client information, and the null sound output
// where the probe found none; once it has ended, the server the script started is gone.
TEST(RunScript, TheDemoServerRunsWhileTheClientRunsAndIsStoppedAfterIt) {
    testsupport::TempDir dir;
    const std::string folder = dir.File("demo");
    const std::string client = dir.File("client.sh");
    std::ofstream(client) << "#!/usr/bin/env bash\n"
                             "echo \"client in $(pwd) with: $*\"\n"
                             "echo \"sound driver: ${ALSOFT_DRIVERS:-default}\"\n"
                             "port=$(sed -n 's:.*<port>\\([0-9]*\\)</port>.*:\\1:p' data/clientinfo.xml)\n"
                             "if exec 3<>/dev/tcp/127.0.0.1/$port; then echo \"server listening on $port\"; fi\n";
    fs::permissions(client, fs::perms::owner_all);
    const Output output = RunShell(WithSound("false") + kWithBuild + "TESSARAN_RUN_BUILD=0 TESSARAN_CLIENT='" + client +
                                   "' TESSARAN_DEMO_FOLDER='" + folder + "' " + kScript);
    ASSERT_EQ(output.status, 0) << output.text;
    EXPECT_NE(output.text.find("client in " + fs::canonical(folder).string() + " with: 1tes1 id: pw:"),
              std::string::npos)
        << output.text;
    std::smatch port;
    ASSERT_TRUE(std::regex_search(output.text, port, std::regex("server listening on ([0-9]+)"))) << output.text;
    std::smatch pid;
    ASSERT_TRUE(std::regex_search(output.text, pid, std::regex("Demo server started \\(process ([0-9]+)\\)")))
        << output.text;
    EXPECT_NE(output.text.find("Demo server stopped (process " + pid[1].str() + ")"), std::string::npos) << output.text;
    EXPECT_NE(kill(std::stoi(pid[1].str()), 0), 0) << "the demo server still runs";
    EXPECT_NE(output.text.find("any account name and password of 4 letters or more"), std::string::npos) << output.text;
    // The probe found no sound output: the client runs on the null one.
    EXPECT_NE(output.text.find("sound driver: null"), std::string::npos) << output.text;
    EXPECT_TRUE(fs::exists(fs::path(folder) / "data.tpa"));
}

} // namespace
} // namespace demotest
