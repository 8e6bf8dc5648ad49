// An effect animation (".str"): a stack of layers, each a textured quad animated by
// key frames. The file data stays in memory; layer texture names point into it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/res.h"

class CTexture;

// 124 bytes in the file.
struct CEZeffectKey {
    std::int32_t frame; // the frame at which the key takes effect
    std::int32_t kind;  // 0: values replace the current ones; else added every frame
    float x;            // in a 640 x 480 frame whose (320, 240) is the effect's origin
    float y;
    float u; // left and top texture coordinates and their sizes
    float v;
    float uSize;
    float vSize;
    float uv2[4];     // a second set of texture coordinates, not drawn
    float xOffset[4]; // the quad's four corners
    float yOffset[4];
    float texIndex;        // the animation frame into the layer's textures
    std::int32_t animKind; // 0 to 5: how the texture index moves between keys
    float animStep;
    float angle;            // 1024 units to a full turn
    float color[4];         // red, green, blue, alpha, 0 to 255
    std::int32_t render[3]; // copied into the layer quad's render primitive
};

class CEZeffectLayer {
public:
    static constexpr int kMaxTextures = 110;

    CEZeffectLayer() { Clear(); }
    // Gives back the texture locks.
    ~CEZeffectLayer() { Clear(); }
    CEZeffectLayer(const CEZeffectLayer&) = delete;
    CEZeffectLayer& operator=(const CEZeffectLayer&) = delete;

    // Gives back the texture locks and empties the layer.
    void Clear();

    int texCount = 0;
    CTexture* textures[kMaxTextures] = {}; // fetched on first use, each locked once
    const char* texNames[kMaxTextures] = {};
    int keyCount = 0;
    const CEZeffectKey* keys = nullptr; // null when there are none
};

class CEZeffectRes : public CRes {
public:
    static constexpr int kMaxLayers = 60;
    static constexpr std::int32_t kVersion = 0x94;
    static constexpr int kNameSize = 128;
    static constexpr int kKeySize = 124;

    CEZeffectRes() = default;
    ~CEZeffectRes() override { Reset(); }

    CRes* Clone() const override { return new CEZeffectRes; }
    bool Load(const char* path) override;
    // Empties the layers (giving back their texture locks) and the file data.
    void Reset() override;

    // The texture of a layer's index: "effect\" + name, ".bmp" added when the name has
    // no "."; the blank texture for an index outside the layer's names.
    CTexture* GetTexture(int layer, int index);
    // The same inside a folder of the effect folder.
    CTexture* GetTextureInFolder(int layer, int index, const char* folder);

    int GetLayerCount() const { return m_layerCount; }
    // A layer, or null outside the layers read.
    const CEZeffectLayer* GetLayer(int layer) const;
    std::int32_t GetHeaderValue1() const { return m_headerValue1; }
    std::int32_t GetHeaderValue2() const { return m_headerValue2; }

private:
    CTexture* FetchTexture(int layer, int index, const char* folder);

    std::int32_t m_headerValue1 = 0;
    std::int32_t m_headerValue2 = 0;
    int m_layerCount = 0;
    CEZeffectLayer m_layers[kMaxLayers];
    std::vector<char> m_data;         // the file; texture names point into it
    std::vector<CEZeffectKey> m_keys; // the keys of every layer, decoded
};
