// Data folders the benchmarks make under /tmp: files go below "<folder>/data".
#pragma once

#include <string>

#include "support/map_generator.h"

namespace benchdata {

// A new folder "/tmp/tessaran-bench-<name>-XXXXXX", removed when the program exits
// normally; the program stops when it cannot be made.
std::string MakeTempFolder(const char* name);

// Writes one file of the data folder, making its folders.
void Save(const std::string& folder, const std::string& path, const std::string& bytes);
// Writes every file of a generated map (backslash paths as folders).
void SaveMap(const std::string& folder, const testsupport::MapFiles& map);
// A file or object name with a number put in by a printf format ("m%02d.rsm").
std::string Numbered(const char* format, int i);

} // namespace benchdata
