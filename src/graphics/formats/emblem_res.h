// Guild emblems (".ebm"): a zlib-compressed bitmap of at most 24 x 24 pixels. Bad
// content never fails: it gives a white emblem.
#pragma once

#include "foundation/res.h"
#include "graphics/formats/bitmap_res.h"

class CEmblemRes : public CRes {
  public:
    static constexpr int kSide = 24;
    // Largest file read and largest inflated bitmap.
    static constexpr DWORD kMaxBytes = 8192;

    CRes* Clone() const override { return new CEmblemRes(); }
    bool Load(const char* path) override;
    void Reset() override { m_bitmap.Reset(); }
    // A failed emblem shows no message.
    void OnLoadError(const char* path) override { (void)path; }
    // Takes the emblem from the bytes of an emblem file.
    void LoadFromData(const BYTE* data, DWORD size);

    CBitmapRes m_bitmap;

  private:
    void MakeBlank();
};
