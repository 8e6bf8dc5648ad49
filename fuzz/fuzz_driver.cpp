// Runs a fuzz target without libFuzzer (compilers other than clang): every file named
// on the command line (folders are walked), then inputs made by mutating those files at
// random (seeded by -seed=S), or random bytes when no file was given, until -runs=N inputs
// have run or -max_total_time=S seconds have passed, whichever comes first (with neither,
// only the files run). An input that crashes the target, or runs longer than -timeout=S
// seconds, is written to <-artifact_prefix>crash-<hash> or timeout-<hash> (the current folder
// without a prefix) before the process ends; -close_fd_mask=2 silences the target's standard
// error and keeps the driver's own lines. Other options of libFuzzer are accepted and ignored.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Called by the sanitizers when they end the process; absent without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// Undefined behaviour ends the run through abort, where the crash handler keeps the input
// (the sanitizer's own exit calls no death callback). UBSAN_OPTIONS may override.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:abort_on_error=1:print_stacktrace=1"; }

namespace {

using Input = std::vector<std::uint8_t>;

struct Options {
    long runs = 0;
    long maxTotalTime = 0; // seconds, 0 for no limit
    unsigned timeout = 0;  // seconds per input, 0 for none
    unsigned seed = 1;
    std::string artifactPrefix;
    bool closeStderr = false;
    std::vector<std::string> paths;
};

// The input running now, for the crash handlers; they may only make async-signal-safe calls.
const Input* g_current = nullptr;
char g_prefix[4096] = {};
int g_messages = STDERR_FILENO; // where the driver's own lines go

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done <= 0) {
            return;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

void Say(const char* text) { WriteAll(g_messages, text, std::strlen(text)); }

// Writes the running input to <prefix><kind>-<hash of the input>, once.
void SaveCurrentInput(const char* kind) {
    static volatile sig_atomic_t saved = 0;
    if (g_current == nullptr || saved != 0) {
        return;
    }
    saved = 1;
    std::uint64_t hash = 0xCBF29CE484222325u; // FNV-1a
    for (std::uint8_t byte : *g_current) {
        hash = (hash ^ byte) * 0x100000001B3u;
    }
    char path[sizeof(g_prefix) + 64] = {};
    std::size_t at = std::strlen(g_prefix);
    std::memcpy(path, g_prefix, at);
    for (const char* k = kind; *k != '\0'; ++k) {
        path[at++] = *k;
    }
    path[at++] = '-';
    for (int shift = 60; shift >= 0; shift -= 4) {
        path[at++] = "0123456789abcdef"[(hash >> shift) & 0xF];
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        Say("fuzz driver: the input could not be saved\n");
        return;
    }
    WriteAll(fd, reinterpret_cast<const char*>(g_current->data()), g_current->size());
    close(fd);
    Say("Test unit written to ");
    Say(path);
    Say("\n");
}

void OnDeath() { SaveCurrentInput("crash"); }

void OnCrashSignal(int number) {
    SaveCurrentInput("crash");
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void OnTimeout(int) {
    Say("fuzz driver: an input ran past the time limit\n");
    SaveCurrentInput("timeout");
    _exit(70);
}

void InstallHandlers(const Options& options) {
    std::snprintf(g_prefix, sizeof(g_prefix), "%s", options.artifactPrefix.c_str());
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(OnDeath);
    }
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        std::signal(number, OnCrashSignal);
    }
    if (options.timeout > 0) {
        std::signal(SIGALRM, OnTimeout);
    }
}

void Run(const Input& input, unsigned timeout) {
    g_current = &input;
    if (timeout > 0) {
        alarm(timeout);
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
    if (timeout > 0) {
        alarm(0);
    }
    g_current = nullptr;
}

Input ReadInput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Mutate(Input& input, std::mt19937& random) {
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int s = 0; s < steps; ++s) {
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 6) {
        case 0: // flip a bit
            if (!input.empty()) {
                input[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            }
            break;
        case 1: // set a byte to a telling value
            if (!input.empty()) {
                const std::uint8_t values[] = {0, 1, 0x7F, 0x80, 0xFF, static_cast<std::uint8_t>(random())};
                input[at] = values[random() % 6];
            }
            break;
        case 2: // cut the tail
            input.resize(at);
            break;
        case 3: // insert random bytes
            for (int k = static_cast<int>(random() % 16); k > 0; --k) {
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
            }
            break;
        case 4: // erase a span
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                        input.begin() + static_cast<std::ptrdiff_t>(std::min(input.size(), at + random() % 16)));
            break;
        default: // a 32-bit field becomes large or negative
            if (input.size() >= 4 && at + 4 <= input.size()) {
                const std::uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u};
                std::memcpy(&input[at], &values[random() % 4], 4);
            }
            break;
        }
    }
}

// The value of `-name=value`, or null for another argument.
const char* Flag(const std::string& arg, const char* name) {
    const std::string head = std::string("-") + name + "=";
    return arg.rfind(head, 0) == 0 ? arg.c_str() + head.size() : nullptr;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const char* v = Flag(arg, "runs")) {
            options.runs = std::atol(v);
        } else if (const char* v = Flag(arg, "max_total_time")) {
            options.maxTotalTime = std::atol(v);
        } else if (const char* v = Flag(arg, "timeout")) {
            options.timeout = static_cast<unsigned>(std::atol(v));
        } else if (const char* v = Flag(arg, "seed")) {
            options.seed = static_cast<unsigned>(std::atol(v));
        } else if (const char* v = Flag(arg, "artifact_prefix")) {
            options.artifactPrefix = v;
        } else if (const char* v = Flag(arg, "close_fd_mask")) {
            options.closeStderr = (std::atol(v) & 2) != 0;
        } else if (arg.rfind("-", 0) != 0) {
            options.paths.push_back(arg);
        }
    }
    return options;
}

std::vector<Input> ReadCorpus(const std::vector<std::string>& paths) {
    std::vector<Input> corpus;
    for (const std::string& path : paths) {
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    corpus.push_back(ReadInput(entry.path()));
                }
            }
        } else {
            corpus.push_back(ReadInput(path));
        }
    }
    return corpus;
}

// Keeps a copy of standard error for the driver and sends the target's to /dev/null.
void CloseTargetStderr() {
    g_messages = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (g_messages < 0 || null < 0) {
        g_messages = STDERR_FILENO;
        return;
    }
    dup2(null, STDERR_FILENO);
    close(null);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const std::vector<Input> corpus = ReadCorpus(options.paths);
    if (options.closeStderr) {
        CloseTargetStderr();
    }
    InstallHandlers(options);
    const auto start = std::chrono::steady_clock::now();
    for (const Input& input : corpus) {
        Run(input, options.timeout);
    }
    // With a time limit and no count, mutations run until the time is up.
    const bool timed = options.maxTotalTime > 0;
    const long runs = timed && options.runs == 0 ? -1 : options.runs;
    std::mt19937 random(options.seed);
    long run = 0;
    for (; runs < 0 || run < runs; ++run) {
        if (timed && std::chrono::steady_clock::now() - start >= std::chrono::seconds(options.maxTotalTime)) {
            break;
        }
        Input input;
        if (corpus.empty()) {
            input.resize(random() % 512);
            for (std::uint8_t& b : input) {
                b = static_cast<std::uint8_t>(random());
            }
        } else {
            input = corpus[random() % corpus.size()];
        }
        Mutate(input, random);
        Run(input, options.timeout);
    }
    const std::string summary = "ran " + std::to_string(corpus.size()) + " files and " + std::to_string(run) +
                                " mutated inputs\nstat::number_of_executed_units: " +
                                std::to_string(corpus.size() + static_cast<std::size_t>(run)) + "\n";
    Say(summary.c_str());
    return 0;
}
