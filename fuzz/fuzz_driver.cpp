// Runs a fuzz target without libFuzzer (compilers other than clang): every file named
// on the command line (folders are walked), then -runs=N inputs made by mutating those
// files at random (seeded by -seed=S), or random bytes when no file was given.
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

namespace {

using Input = std::vector<std::uint8_t>;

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

} // namespace

int main(int argc, char** argv) {
    long runs = 0;
    unsigned seed = 1;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::atol(arg.c_str() + 6);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::atol(arg.c_str() + 6));
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    corpus.push_back(ReadInput(entry.path()));
                }
            }
        } else if (arg.rfind("-", 0) != 0) {
            corpus.push_back(ReadInput(arg));
        }
    }
    for (const Input& input : corpus) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::mt19937 random(seed);
    for (long run = 0; run < runs; ++run) {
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
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("ran %zu files and %ld mutated inputs\n", corpus.size(), runs);
    return 0;
}
