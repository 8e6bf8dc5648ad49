// A fuzz target for the driver's tests: an input starting "CRASH" aborts, "HANG" never
// ends, "SEGV" faults; every input writes a line to standard error.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::fputs("target noise\n", stderr);
    auto startsWith = [&](const char* head) {
        return size >= std::strlen(head) && std::memcmp(data, head, std::strlen(head)) == 0;
    };
    if (startsWith("CRASH")) {
        std::abort();
    }
    if (startsWith("SEGV")) {
        std::raise(SIGSEGV);
    }
    while (startsWith("HANG")) {
        pause();
    }
    return 0;
}
