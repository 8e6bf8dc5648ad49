// The source checks' tests (field check, reach check): a fresh copy of a small hand-made source
// tree in a temporary folder of the test's own, a compile database of some of its files, empty
// lists, and a run of the check program on it that keeps what it printed and reported.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;
    std::string output;
    std::string report;
};

class SourceCheckTest : public ::testing::Test {
protected:
    // A fresh copy of the folder `fixture` with a compile database of `files`, and empty lists.
    void UseFixture(const std::filesystem::path& fixture, const std::vector<std::string>& files) {
        root_ =
            std::filesystem::temp_directory_path() / ("source_check_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(fixture, root_, std::filesystem::copy_options::recursive);
        WriteDatabase(files);
        WriteFile("allow.txt", "");
        WriteFile("open.txt", "");
    }

    void TearDown() override { std::filesystem::remove_all(root_); }

    void WriteDatabase(const std::vector<std::string>& files) {
        std::ofstream out(root_ / "compile_commands.json");
        out << "[\n";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string file = (root_ / files[i]).string();
            out << "{\"directory\": \"" << root_.string() << "\", \"command\": \"/usr/bin/c++ -std=c++20 -I"
                << (root_ / "src").string() << " -c " << file << "\", \"file\": \"" << file << "\"}"
                << (i + 1 < files.size() ? ",\n" : "\n");
        }
        out << "]\n";
    }

    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(root_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs `program` on the tree with its lists and a report file, two parses at once.
    RunResult RunCheck(const std::string& program, const std::string& extra) const {
        const std::string command = program + " --root " + root_.string() + " --build " + root_.string() + " --allow " +
                                    (root_ / "allow.txt").string() + " --open " + (root_ / "open.txt").string() +
                                    " --report " + (root_ / "report.txt").string() + " -j 2 " + extra + " 2>&1";
        RunResult result = RunCommand(command);
        result.report = ReadFile("report.txt");
        return result;
    }

    // Runs `command` and keeps what it printed and its exit status.
    static RunResult RunCommand(const std::string& command) {
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            result.output.append(buffer, read);
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::filesystem::path root_;
};

// The report line of one entry (a line starting with its name and two blanks), or empty.
inline std::string ReportLine(const std::string& report, const std::string& name) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(name + "  ", 0) == 0) {
            return line;
        }
    }
    return {};
}

} // namespace testsupport
