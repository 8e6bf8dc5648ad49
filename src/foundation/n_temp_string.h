// Texts formatted into a buffer of the calling thread; the next call from the same thread
// overwrites it, so callers use or copy the text at once.
#pragma once

class NIPAddr;

// A place in the source: line, file and a message.
struct NSourcePosition {
    int line;
    const char* file;
    const char* message;
};

// printf-style formatting into the thread's 2,048-byte buffer (longer texts are cut).
const char* FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The dotted-decimal text of an address.
const char* FormatIPAddress(const NIPAddr& address);

// "message\nfile(line)".
const char* FormatErrorLocation(const NSourcePosition& position);
