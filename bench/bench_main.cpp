// The benchmark program's entry. The benchmarks run with a folder of their own under /tmp as
// the current folder: what the client code writes beside its game folder (the chat window's
// saved tabs, screenshots, replays) goes there, never into the folder the program was started
// from, which is often the project checkout.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_data_folder.h"

namespace {

// A relative --benchmark_out names a file of the starting folder: it is made absolute
// before the current folder changes.
std::vector<std::string> AbsoluteOutputArguments(int argc, char** argv) {
    const std::string flag = "--benchmark_out=";
    std::vector<std::string> arguments(argv, argv + argc);
    for (std::string& argument : arguments) {
        if (argument.rfind(flag, 0) == 0 && argument.size() > flag.size() && argument[flag.size()] != '/') {
            argument = flag + (std::filesystem::current_path() / argument.substr(flag.size())).string();
        }
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = AbsoluteOutputArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    int count = argc;
    const std::string started = std::filesystem::current_path().string();
    const std::string folder = benchdata::MakeTempFolder("run");
    if (chdir(folder.c_str()) != 0) {
        return 1;
    }
    benchmark::Initialize(&count, pointers.data());
    if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Out of the folder before it is removed at exit.
    return chdir(started.c_str()) == 0 ? 0 : 1;
}
