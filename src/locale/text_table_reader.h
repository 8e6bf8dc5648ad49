// Reads '#'-separated text tables whole and hands out pointers to their fields. The
// fields live in buffers the reader owns until ReleaseBuffers or its destruction.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CTextTableReader {
public:
    CTextTableReader() = default;
    ~CTextTableReader() { ReleaseBuffers(); }
    CTextTableReader(const CTextTableReader&) = delete;
    CTextTableReader& operator=(const CTextTableReader&) = delete;

    // Replaces `fields` with the fields of the file (through the current language's
    // folder when it has a copy). Modes: 0 '#' ends a field; 1 and 3 a CR also ends a
    // pending field; 2 like 1 with a null pointer after each '#' field; 4 like 0 with the
    // escapes \r, \n and \" decoded. False when the file cannot be opened.
    bool ReadFields(std::vector<char*>& fields, const char* fileName, int mode);

    void ReleaseBuffers() { m_buffers.clear(); }

private:
    // Splits a copy of the text that the reader keeps.
    void SplitText(std::vector<char*>& fields, const char* text, std::size_t size, int mode);

    std::vector<std::unique_ptr<char[]>> m_buffers;
};
