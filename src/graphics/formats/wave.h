// One sound file in memory, ready to be played as a wave image: plain waves as read,
// ADPCM and MPEG layer 3 decompressed once at load into a PCM wave image.
#pragma once

#include "foundation/res.h"

class CWave : public CRes {
public:
    CWave() = default;
    ~CWave() override;

    CRes* Clone() const override { return new CWave(); }
    bool Load(const char* path) override;
    void Reset() override;

    // The wave image, or null before a load.
    const BYTE* GetData() const { return m_data; }
    DWORD GetSize() const { return m_size; }
    // True when the image was made by the sound layer's decompression.
    bool IsMilesData() const { return m_isMilesData; }

private:
    // Replaces the file read with its decompressed image; false when nothing came of it.
    bool Decompress(BYTE* buffer, DWORD size, int type, const char* path);

    BYTE* m_data = nullptr;
    BOOL m_isMilesData = FALSE;
    DWORD m_size = 0;
};
