// The GDI fonts of the 2D text layer, made once per (face kind, size, charset, bold,
// italic) and kept for the whole run. Face kinds 0-11 are system faces, 20-28 the
// program's embedded faces.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// Entries of the charset table; face kinds from here on have none.
constexpr int kFaceCharsetCount = 24;
constexpr int kFirstEmbeddedFace = 20;
constexpr int kLastEmbeddedFace = 28;

// The GDI charset of a face kind: its table entry, 0 for kinds outside the table.
int GetFaceCharset(int faceKind);
// The names of a system face kind 0-11 (bytes in the code page of the kind's charset),
// null for other kinds.
const char* GetPrimaryFaceName(int faceKind);
const char* GetFallbackFaceName(int faceKind);
// The face name of an embedded face kind 20-28 (its font file's name), null for others.
const char* GetEmbeddedFaceName(int faceKind);

// The face name a system font is made with, names given and returned as bytes in the
// charset's code page: the primary face when a family of that name exists for the
// charset, else the fallback face when one exists, else empty (the default face).
std::string ChooseFaceName(const char* primary, const char* fallback, int charset);

class CFontCache {
public:
    struct Entry {
        int faceKind;
        int size;
        int charset;
        BYTE bold;
        BYTE italic;
        HFONT font;
    };

    CFontCache() = default;
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The cached font equal in all five key fields, made and added when missing; null
    // only when no font could be made.
    HFONT GetFont(int faceKind, int size, int charset, bool bold, bool italic);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // Deletes every font handle and empties the cache (exit, tests).
    void Release();

private:
    std::vector<Entry> m_entries;
};

extern CFontCache g_fontCache;

// The font of an embedded face kind made as the cache makes it, without the cache;
// face kind 22 for any kind outside 20-28. The caller deletes it.
HFONT MakeEmbeddedFont(int faceKind);
