// What every fuzz target of the file readers shares: silent message boxes, and a
// scratch data folder as the current directory for readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Once per process: message boxes answer at once; the current directory becomes a
// fresh folder with "data\" under it.
void Prepare();

// Writes the bytes to data\<gamePath> and returns gamePath.
const char* WriteDataFile(const char* gamePath, const std::uint8_t* data, std::size_t size);

} // namespace fuzzsupport

// libFuzzer's start-up hook (the driver of other compilers calls it too).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
