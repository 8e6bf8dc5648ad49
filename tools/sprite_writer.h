// Writers of sprite (".spr"), palette (".pal") and sprite action (".act") files, for
// tests, sample data and the sprite tool.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/formats/act_res.h"
#include "platform/win32/win_types.h"

// 256 records of red, green, blue and an unused byte.
using RawPalette = std::array<BYTE, 1024>;

class CSprWriter {
public:
    // Versions 0x100 (raw images, no palette), 0x101 (raw, palette), 0x200 (raw, 32-bit
    // images) and 0x201 (run-length images).
    explicit CSprWriter(WORD version = 0x201) : m_version(version) {}

    void SetPalette(const RawPalette& palette) { m_palette = palette; }
    // Index bytes, rows top to bottom; encoded as the version stores them.
    void AddPaletteImage(int width, int height, const std::vector<BYTE>& indices);
    // A version-0x201 image with the stream given as it is (for damaged files).
    void AddEncodedImage(int width, int height, const std::vector<BYTE>& stream);
    // ARGB words, rows top to bottom (the file stores them bottom row first).
    void Add32BitImage(int width, int height, const std::vector<DWORD>& pixels);

    std::string Write() const;

private:
    WORD m_version;
    RawPalette m_palette{};
    std::vector<std::string> m_paletteImages;
    std::vector<std::string> m_images32;
};

// The bytes of a ".pal" file.
std::string WritePal(const RawPalette& palette);

// One clip as stored: for versions 0x200 and later x and y are relative to the
// image's top-left corner; version 0x205 also stores the image size.
struct CActWriterClip {
    CActClip clip;
    int imageWidth = 0;
    int imageHeight = 0;
};

struct CActWriterMotion {
    int range1[4] = {0, 0, 0, 0};
    int range2[4] = {0, 0, 0, 0};
    std::vector<CActWriterClip> clips;
    // Written in place of clips.size() when set (for damaged files).
    std::optional<std::int32_t> declaredClipCount;
    int eventId = -1;
    std::vector<CActAnchor> anchors;
};

struct CActWriterFile {
    WORD version = CActRes::kLatestVersion;
    std::vector<std::vector<CActWriterMotion>> actions;
    std::vector<std::string> events;
    std::vector<float> delays; // one per action; missing ones are written as 4.0
};

// The bytes of an ".act" file; what the version does not store is left out.
std::string WriteAct(const CActWriterFile& file);
