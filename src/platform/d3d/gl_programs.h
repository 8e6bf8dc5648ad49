// The texture-stage pipeline as GLSL: one shader program per combination of stage
// operations, arguments, alpha test, fog and colour key that a draw uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::d3d {

struct StageKey {
    std::uint8_t colorOp = 0; // 0: the stage and all after it are off
    std::uint8_t colorArg1 = 0;
    std::uint8_t colorArg2 = 0;
    std::uint8_t alphaOp = 0; // 0: alpha passes through
    std::uint8_t alphaArg1 = 0;
    std::uint8_t alphaArg2 = 0;
    std::uint8_t texCoord = 0; // 0 or 1
    std::uint8_t keyed = 0;    // texels that match the colour key are dropped
    bool operator==(const StageKey&) const = default;
};

// Texture units of a draw whose first stage takes its texture per triangle.
constexpr int kBatchedTextureUnits = 16;

struct ProgramKey {
    StageKey stages[2];
    std::uint8_t batched = 0; // the first stage samples unit vSlot; keyed per unit by uKeyedUnits
    std::uint8_t alphaFunc = 0; // D3DCMP value; 0 when the alpha test is off
    std::uint8_t fog = 0;
    bool operator==(const ProgramKey&) const = default;
};

struct ProgramKeyHash {
    std::size_t operator()(const ProgramKey& key) const;
};

// Whether the layer evaluates this texture operation (others turn the stage off).
bool IsSupportedColorOp(std::uint32_t op);
bool IsSupportedAlphaOp(std::uint32_t op);
// Whether a stage of the key samples its texture.
bool StageSamples(const StageKey& stage);

// Vertex shader of every draw: pixel centres on whole coordinates, depth = z,
// perspective-correct interpolation from rhw.
const char* DrawVertexShader();
std::string DrawFragmentShader(const ProgramKey& key);

} // namespace platform::d3d
