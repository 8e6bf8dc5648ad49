// The world file of a map (".rsw"): the names of its ground and attribute files,
// water and sun light settings, the objects placed on the map and, in version 2.1,
// the bounds of the map's quadtree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/3d_vector.h"
#include "foundation/res.h"

class CByteReader;
class CQuadTreeNode;

// A placed model: 260 bytes in memory.
struct C3dWorldModelInfo {
    char name[40];
    char modelName[80]; // a ".rsm" model
    char nodeName[80];
    C3dVector position;
    C3dVector rotation;
    C3dVector scale;
    std::int32_t animType;
    std::int32_t blockType;
    float animSpeed; // 0 < speed <= 100
    std::uint8_t unused[12];
};

// An ambient sound emitter: 192 bytes.
struct C3dWorldSoundInfo {
    char name[80];
    char waveName[80];
    C3dVector position;
    float volume;
    std::int32_t width;
    std::int32_t height;
    float range;
    float period; // seconds between two plays
};

// An effect emitter: 116 bytes.
struct C3dWorldEffectInfo {
    char name[80];
    C3dVector position;
    std::int32_t effectId;
    float params[5]; // kept as read
};

class C3dWorldRes : public CRes {
public:
    // Water level of files that carry none (before 1.3).
    static constexpr float kDefaultWaterLevel = 0.0f;

    C3dWorldRes();
    ~C3dWorldRes() override;

    CRes* Clone() const override { return new C3dWorldRes; }
    bool Load(const char* path) override;
    void Reset() override;

    const std::vector<std::unique_ptr<C3dWorldModelInfo>>& GetModels() const { return m_models; }
    const std::vector<std::unique_ptr<C3dWorldEffectInfo>>& GetEffects() const { return m_effects; }
    const std::vector<std::unique_ptr<C3dWorldSoundInfo>>& GetSounds() const { return m_sounds; }
    // The stored quadtree of a version 2.1 file, else null.
    const CQuadTreeNode* GetQuadTree() const { return m_quadTree.get(); }

    const std::string& GetGroundName() const { return m_groundName; }
    const std::string& GetAttrName() const { return m_attrName; }
    const std::string& GetFourthName() const { return m_fourthName; }
    float GetWaterLevel() const { return m_waterLevel; }
    int GetWaterType() const { return m_waterType; }
    float GetWaveHeight() const { return m_waveHeight; }
    float GetWaveSpeed() const { return m_waveSpeed; }
    float GetWavePitch() const { return m_wavePitch; }
    int GetWaterAnimSpeed() const { return m_waterAnimSpeed; }
    int GetLightLongitude() const { return m_lightLongitude; }
    int GetLightLatitude() const { return m_lightLatitude; }
    const C3dVector& GetLightDir() const { return m_lightDir; }
    // Red, green, blue, 0 to 1.
    const float* GetDiffuseCol() const { return m_diffuseCol; }
    const float* GetAmbientCol() const { return m_ambientCol; }
    // The map's extent limits, in file order.
    const std::int32_t* GetExtent() const { return m_extent; }
    std::uint8_t GetMajor() const { return m_major; }
    std::uint8_t GetMinor() const { return m_minor; }

private:
    // True for major 1 with minor >= n, and for every major version from 2 on.
    bool IsAtLeast1(int minor) const { return m_major >= 2 || (m_major == 1 && m_minor >= minor); }
    void SetDefaults();
    void ComputeLightDir();
    bool ReadObjects(CByteReader& reader);
    bool ReadModel(CByteReader& reader);
    bool ReadSound(CByteReader& reader);
    bool ReadEffect(CByteReader& reader);
    void ApplyLight();

    std::vector<std::unique_ptr<C3dWorldModelInfo>> m_models;
    std::vector<std::unique_ptr<C3dWorldEffectInfo>> m_effects;
    std::vector<std::unique_ptr<C3dWorldSoundInfo>> m_sounds;
    std::unique_ptr<CQuadTreeNode> m_quadTree;
    std::string m_groundName;
    std::string m_attrName;
    std::string m_fourthName;
    float m_waterLevel = kDefaultWaterLevel;
    int m_waterType = 0;
    float m_waveHeight = 1.0f;
    float m_waveSpeed = 2.0f;
    float m_wavePitch = 50.0f;
    int m_waterAnimSpeed = 3;
    int m_lightLongitude = 45;
    int m_lightLatitude = 45;
    C3dVector m_lightDir{0.0f, 1.0f, 0.0f};
    float m_diffuseCol[3] = {1.0f, 1.0f, 1.0f};
    float m_ambientCol[3] = {0.3f, 0.3f, 0.3f};
    std::int32_t m_extent[4] = {-500, 500, -500, 500};
    std::uint8_t m_major = 0;
    std::uint8_t m_minor = 0;
};
