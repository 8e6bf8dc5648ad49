// The water plane: one level, a cycle of 32 texture frames and a sine wave running along
// the cell diagonals, one step per logic tick; drawn cell by cell in the ground pass where
// it stands above the ground.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "world/3d_ground15.h"
#include "world/weather.h"

namespace {

// "워터\" (water), the folder of the water images.
constexpr const char* kWaterFolder = "\xBF\xF6\xC5\xCD\\";
constexpr int kTypesWithImages = 8;
constexpr int kBlendedList = 1;
constexpr int kOpaqueWaterType = 4;
constexpr DWORD kWaterColor = 0x90FFFFFF;
constexpr DWORD kSpecular = 0xFF000000;
constexpr float kCellsPerImage = 0.25f;

// The answer of the texture cache for an image it could not read: the blank texture or
// its 1 x 1 stand-in of one zero pixel.
bool IsBlank(const CTexture* texture) {
    return texture == nullptr || texture == &g_BlankTexture ||
           (texture->GetImageWidth() <= 1 && texture->GetImageHeight() <= 1);
}

// The sine of pitch x k + phase degrees; an angle beyond a turn is reduced as SinDeg does,
// but in 64 bits, so that no product of a large pitch overflows.
float Wave(int pitch, int k, int phase) {
    std::int64_t angle = static_cast<std::int64_t>(pitch) * k + phase;
    if (angle > 360 || angle < -360) {
        angle %= 360;
    }
    return SinDeg(static_cast<int>(angle));
}

DWORD ByteOf(float factor) { return static_cast<DWORD>(static_cast<int>(factor * 255.0f)) & 0xFF; }

} // namespace

std::string C3dGround15::WaterImageName(int type, int frame) {
    char number[32];
    std::snprintf(number, sizeof(number), "%d%02d", type, frame);
    return std::string(kWaterFolder) + "water" + number + ".jpg";
}

void C3dGround15::SetWater(float level, int type, int animSpeed, int pitch, int speed, float height) {
    waterLevel = level;
    waterType = type;
    // A frame lasts at least one tick.
    waterAnimSpeed = std::max(animSpeed, 1);
    wavePitch = pitch;
    waveSpeed = speed % 360;
    waveHeight = height;
}

void C3dGround15::UpdateWater() {
    const int speed = std::max(waterAnimSpeed, 1);
    const std::int64_t cycle = static_cast<std::int64_t>(speed) * kWaterFrames;
    ++waterFrameCounter;
    if (waterFrameCounter >= cycle || waterFrameCounter < 0) {
        waterFrameCounter = 0;
    }
    if (m_waterFrames.empty() || m_waterFramesType != waterType) {
        LookUpWaterFrames();
    }
    waterTexture = m_waterFrames[static_cast<std::size_t>(waterFrameCounter / speed)];
    wavePhase += waveSpeed;
    if (wavePhase > 180) {
        wavePhase -= 360;
    } else if (wavePhase < -360) {
        // A falling phase would run out of range after days; the sine is the same a turn on.
        wavePhase += 360;
    }
}

void C3dGround15::LookUpWaterFrames() {
    ReleaseWaterFrames();
    m_waterFramesType = waterType;
    m_waterFrames.reserve(kWaterFrames);
    for (int frame = 0; frame < kWaterFrames; ++frame) {
        CTexture* texture = g_TexMgr.GetTexture(WaterImageName(waterType, frame).c_str(), 0);
        if (IsBlank(texture)) {
            texture = g_TexMgr.GetTexture(WaterImageName(waterType % kTypesWithImages, frame).c_str(), 0);
        }
        texture->AddLock();
        m_waterFrames.push_back(texture);
    }
}

void C3dGround15::ReleaseWaterFrames() {
    for (CTexture* texture : m_waterFrames) {
        texture->ReleaseLock();
    }
    m_waterFrames.clear();
}

CTexture* C3dGround15::GetWaterTexture() {
    if (waterTexture == nullptr) {
        UpdateWater();
    }
    return waterTexture;
}

void C3dGround15::QueueWater(const C3dMatrix& view, SGroundCell& cell, int col, int row) {
    const int k = col + row;
    float heights[4];
    if (waveHeight == 0.0f) {
        std::fill(heights, heights + 4, waterLevel);
    } else {
        heights[0] = waterLevel + waveHeight * Wave(wavePitch, k - 1, wavePhase);
        heights[1] = heights[2] = waterLevel + waveHeight * Wave(wavePitch, k, wavePhase);
        heights[3] = waterLevel + waveHeight * Wave(wavePitch, k + 1, wavePhase);
    }
    // Drawn only where the water stands above some corner of the ground (y grows downwards).
    const SGroundVertex* ground = cell.top->vertex;
    if (!std::any_of(ground, ground + 4, [&](const SGroundVertex& v) { return heights[1] < v.pos.y; })) {
        return;
    }
    CRenderer& renderer = *g_renderer;
    CScreenVertex at[4];
    for (int i = 0; i < 4; ++i) {
        cell.water[i].y = heights[i];
        renderer.ProjectVertex(cell.water[i], view, &at[i]);
    }
    // Only the side facing the camera.
    if (!((at[1].x - at[0].x) * (at[2].y - at[0].y) < (at[1].y - at[0].y) * (at[2].x - at[0].x))) {
        return;
    }
    DWORD color = kWaterColor;
    if (g_IgnoreOccluders == 0 && waterType == kOpaqueWaterType) {
        const float* ambient = g_Weather.ambient;
        color = 0xFF000000 | ByteOf(ambient[0]) << 16 | ByteOf(ambient[1]) << 8 | ByteOf(ambient[2]);
    }
    const float u = static_cast<float>(col & 3) * kCellsPerImage;
    const float v = static_cast<float>(row & 3) * kCellsPerImage;
    CScreenQuad* quad = renderer.AllocScreenQuad();
    for (int i = 0; i < 4; ++i) {
        quad->quad[i] = CScreenVertex{at[i].x,
                                      at[i].y,
                                      at[i].z,
                                      at[i].rhw,
                                      color,
                                      kSpecular,
                                      u + static_cast<float>(i & 1) * kCellsPerImage,
                                      v + static_cast<float>(i >> 1) * kCellsPerImage};
    }
    quad->texture = GetWaterTexture();
    quad->blendMode = 0;
    renderer.AddPrimitive(quad, kBlendedList);
}
