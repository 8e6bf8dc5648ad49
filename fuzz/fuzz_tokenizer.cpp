// The tokenizer on any text: every line read and split, every token and one past the last
// asked for (an index out of range gives an empty token).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "foundation/tokenizer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteInput("tokens.txt", data, 0); // the silent boxes
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CTokenizer tokenizer;
    std::size_t sum = 0;
    std::string line;
    while (std::getline(in, line)) {
        tokenizer.Split(line);
        const int count = static_cast<int>(tokenizer.GetCount());
        for (int i = -1; i <= count; ++i) {
            sum += tokenizer[i].size();
        }
    }
    tokenizer.Split(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& token : tokenizer.GetTokens()) {
        if (token.size() > size) {
            std::abort();
        }
        sum += token.size();
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
