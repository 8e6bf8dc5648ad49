// Shared set-up of the fuzz targets: a private data folder as the current folder,
// silent error boxes, and the input written as one data file. The readers find their
// files under the current folder, so give the fuzzers absolute corpus folders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Writes the input under "data/" + name and returns the name to load it by.
const char* WriteInput(const char* name, const std::uint8_t* data, std::size_t size);

// Keeps a value the target computed from what it read, so that the reads stay.
void Keep(double value);

} // namespace fuzzsupport
