// Palette files (".pal"): 256 records of red, green, blue and an unused byte, with
// their colours converted for drawing palette images.
#pragma once

#include "foundation/res.h"

class CPaletteRes : public CRes {
public:
    static constexpr int kRawSize = 1024;

    CRes* Clone() const override { return new CPaletteRes(); }
    bool Load(const char* path) override;

    // Copies the 1024 raw bytes into `out`.

    BYTE m_rawPalette[kRawSize] = {};
    DWORD m_palette[256] = {};
};
