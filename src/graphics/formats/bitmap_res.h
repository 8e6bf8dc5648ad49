// Image resources (".bmp", ".tga", ".jpg"): a decoded picture of 32-bit ARGB
// pixels, top row first, with an optional tinted copy.
#pragma once

#include <vector>

#include "foundation/res.h"

class CBitmapRes : public CRes {
  public:
    // What GetPixel gives for a position outside the image.
    static constexpr DWORD kOutsidePixel = 0x00FF0000;

    CBitmapRes() = default;
    ~CBitmapRes() override = default;

    CRes* Clone() const override { return new CBitmapRes(); }
    // Reads the file and decodes it by its name's extension; false (no message) when
    // the file cannot be opened.
    bool Load(const char* path) override;
    // Frees both pixel buffers and zeroes the size; the alpha flag stays.
    void Reset() override;
    // Decodes by the text after the name's last "."; with square24 only a 24 x 24
    // bitmap is taken.
    virtual bool LoadFromMemory(const char* name, const BYTE* data, DWORD size, bool square24);

    // Sets the size and fills the pixels with opaque white; clears the alpha flag.
    void Create(int width, int height);
    DWORD GetPixel(int column, int row) const;
    // Builds the tinted copy: kind 0 grey, 1 red, 2 green, 3 blue. False when there
    // are no pixels or a copy exists already.
    bool MakeTinted(int kind);
    void FreeTinted();
    // Sets each pixel's alpha to the mean of red, green and blue of the image at
    // `path` at the same place.
    bool ApplyAlphaMask(const char* path);

    // The pixels or the tinted copy, null when there are none.
    const DWORD* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    DWORD* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const DWORD* GetTinted() const { return m_tinted.empty() ? nullptr : m_tinted.data(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsAlpha() const { return m_isAlpha != 0; }

    int m_isAlpha = 0; // 1 when the pixels came from a Targa file
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_data;
    std::vector<DWORD> m_tinted;
};
