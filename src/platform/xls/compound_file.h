// The compound-file container ("structured storage") that holds a workbook's stream.
#pragma once

#include <string>

namespace platform::xls {

// The bytes of a compound file with one stream of that name at its root; false when the
// container could not be made.
bool MakeCompoundFile(const std::string& streamName, const std::string& stream, std::string& file);

// The named root stream of the compound file at a host path. When the stream's sectors
// give out before its end, `stream` holds the bytes read before that and `whole` is false.
// False when the file is no compound file or holds no such stream.
bool ReadCompoundStream(const std::string& hostPath, const std::string& streamName, std::string& stream, bool& whole);

} // namespace platform::xls
