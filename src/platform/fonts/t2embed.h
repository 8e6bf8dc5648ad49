// The font-embedding calls in the shape the client makes them: an embedded-font file
// (".eot") read through a callback becomes a private font of the process. The font is
// unpacked with libeot and registered as a FreeType face (embedded_faces.h).
#pragma once

#include "platform/win32/win_types.h"

using READEMBEDPROC = unsigned long (*)(void* stream, void* buffer, unsigned long size);

struct TTLOADINFO {
    unsigned short usStructSize;
    unsigned short usRefStrSize;
    const WCHAR* pusRefStr;
};

constexpr ULONG TTLOAD_PRIVATE = 0x00000001;

// Answers of TTLoadEmbeddedFont besides 0 (loaded).
constexpr LONG kEmbedErrorInput = 0x0019;
constexpr LONG kEmbedErrorCompression = 0x0100;
constexpr LONG kEmbedErrorFontData = 0x0102;
constexpr LONG kEmbedErrorRead = 0x0107;
constexpr LONG kEmbedErrorNoMemory = 0x010A;
constexpr LONG kEmbedErrorFontExists = 0x010E;
constexpr LONG kEmbedErrorFontNameExists = 0x010F;
constexpr LONG kEmbedErrorReference = 0x011A;
constexpr LONG kEmbedErrorFamilyNotInFull = 0x011C;

// Largest embedded-font file taken.
constexpr ULONG kMaxEmbeddedFontBytes = 64u * 1024u * 1024u;

// Reads the file through `read`, unpacks it and registers its face under the Windows
// family name (UTF-16; the font's own family name when null). The reference text of the
// load information must begin with one of the file's root strings when it has any.
LONG TTLoadEmbeddedFont(HANDLE* fontReference, ULONG flags, ULONG* privilegeStatus, ULONG privileges, ULONG* status,
                        READEMBEDPROC read, void* stream, const WCHAR* windowsFamilyName, const char* macFamilyName,
                        const TTLOADINFO* loadInfo);
LONG TTDeleteEmbeddedFont(HANDLE fontReference, ULONG flags, ULONG* status);

namespace platform {

// The font-embedding library: null when it can't be used.
HMODULE OpenFontEmbeddingLibrary();
void CloseFontEmbeddingLibrary(HMODULE library);

} // namespace platform
