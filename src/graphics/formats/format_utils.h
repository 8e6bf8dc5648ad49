// Small checks shared by the resource readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CByteReader;

// True when `count` records of `recordSize` bytes are left in the reader; marks the
// reader failed otherwise (also for counts whose byte size overflows).
bool HasRecords(CByteReader& reader, std::uint64_t count, std::uint64_t recordSize);

// A float truncated toward zero, limited to the int range (NaN gives 0).
int TruncToInt(float value);

// Reads a fixed field of `fieldSize` bytes into `out` (`outSize` bytes), cut at its
// first zero byte and at outSize - 1 characters, always terminated.
bool ReadName(CByteReader& reader, char* out, std::size_t outSize, std::size_t fieldSize);

// Copies text into a fixed buffer, cut at size - 1 characters and terminated.
void CopyName(char* out, std::size_t outSize, const char* text);

// False when a node is its own ancestor; parentOf holds each node's parent index, -1
// for a root.
bool ParentsFormATree(const std::vector<int>& parentOf);
