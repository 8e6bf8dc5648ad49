/*
 * Turns a ProgramKey into the GLSL text of a draw's shaders and hashes the key for program lookup.
 * DrawFragmentShader walks the two stages in order: StageSamples decides whether a stage fetches a
 * texel, ColorOp and AlphaOp build one expression each from the stage's arguments, and the result
 * passes to the next step in the shader variable `current`. Fog and the alpha test then work on
 * that value. The vertex shader is one fixed string, and no OpenGL call is made or state kept.
 */
#include "platform/d3d/gl_programs.h"

#include <cstring>

#include "platform/d3d/d3d_types.h"

namespace platform::d3d {

namespace {

// Positions arrive in screen pixels, so uScale has to hold 2 / target size: on a width of 640, x =
// 319.5 gives 320 * 2 / 640 - 1 = 0, the middle. Multiplying by w cancels OpenGL's later divide
// but keeps w for perspective-correct interpolation. An rhw of zero or less falls back to w = 1.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
layout(location = 5) in uint aSlot;
uniform vec2 uScale;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv0;
out vec2 vUv1;
flat out uint vSlot;
void main() {
    // Direct3D puts pixel centres on whole coordinates, OpenGL half a pixel further on.
    // Rows are stored top-down, so screen y grows with OpenGL's y.
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = (aPosition.xy + vec2(0.5)) * uScale - vec2(1.0);
    gl_Position = vec4(ndc * w, (2.0 * aPosition.z - 1.0) * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
    vUv0 = aUv0;
    vUv1 = aUv1;
    vSlot = aSlot;
}
)";

// Both helpers also answer true for operation 0, so callers must rule out a disabled operation
// first.
bool UsesArg1(std::uint8_t op) { return op != D3DTOP_SELECTARG2; }
bool UsesArg2(std::uint8_t op) { return op != D3DTOP_SELECTARG1; }

bool RefersToTexture(std::uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }

// The value of an argument as a vec4 expression.
std::string Arg(std::uint8_t arg) {
    std::string base;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: base = "tex"; break;
    case D3DTA_DIFFUSE: base = "diffuse"; break;
    // Any other source, not just D3DTA_CURRENT, reads the previous stage's result.
    default: base = "current"; break;
    }
    // Replication comes before the complement, so both flags on a texture give (vec4(1.0) -
    // vec4(tex.a)). The outer parentheses let callers append .rgb or .a to the whole expression.
    if (arg & D3DTA_ALPHAREPLICATE) {
        base = "vec4(" + base + ".a)";
    }
    if (arg & D3DTA_COMPLEMENT) {
        base = "(vec4(1.0) - " + base + ")";
    }
    return base;
}

std::string ColorOp(const StageKey& s) {
    std::string x = Arg(s.colorArg1) + ".rgb";
    std::string y = Arg(s.colorArg2) + ".rgb";
    switch (s.colorOp) {
    case D3DTOP_SELECTARG1: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_MODULATE: return x + " * " + y;
    case D3DTOP_MODULATE2X: return "clamp(2.0 * " + x + " * " + y + ", 0.0, 1.0)";
    case D3DTOP_ADD: return "clamp(" + x + " + " + y + ", 0.0, 1.0)";
    case D3DTOP_ADDSIGNED: return "clamp(" + x + " + " + y + " - vec3(0.5), 0.0, 1.0)";
    // GLSL's mix(y, x, a) is y * (1 - a) + x * a, so the first argument has to come second: alpha
    // 1 yields argument 1.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + y + ", " + x + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + y + ", " + x + ", tex.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return "clamp(" + x + " + " + Arg(s.colorArg1) + ".a * " + y + ", 0.0, 1.0)";
    default: return "current.rgb";
    }
}

std::string AlphaOp(const StageKey& s) {
    std::string x = Arg(s.alphaArg1) + ".a";
    std::string y = Arg(s.alphaArg2) + ".a";
    switch (s.alphaOp) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_MODULATE: return x + " * " + y;
    case D3DTOP_MODULATE2X: return "clamp(2.0 * " + x + " * " + y + ", 0.0, 1.0)";
    case D3DTOP_ADD: return "clamp(" + x + " + " + y + ", 0.0, 1.0)";
    case D3DTOP_ADDSIGNED: return "clamp(" + x + " + " + y + " - 0.5, 0.0, 1.0)";
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + y + ", " + x + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + y + ", " + x + ", tex.a)";
    default: return "current.a";
    }
}

// Null means there is no comparison to emit: the test is off, always passes, or is D3DCMP_NEVER,
// which the caller handles before asking.
const char* CompareOp(std::uint8_t func) {
    switch (func) {
    case D3DCMP_LESS: return "<";
    case D3DCMP_EQUAL: return "==";
    case D3DCMP_LESSEQUAL: return "<=";
    case D3DCMP_GREATER: return ">";
    case D3DCMP_NOTEQUAL: return "!=";
    case D3DCMP_GREATEREQUAL: return ">=";
    default: return nullptr;
    }
}

} // namespace

// Hashing raw bytes agrees with operator== only because the key consists of single-byte fields and
// so has no padding. A wider field could add padding bytes that differ between equal keys.
std::size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
    unsigned char bytes[sizeof(ProgramKey)];
    std::memcpy(bytes, &key, sizeof(key));
    std::size_t hash = 1469598103934665603ull;
    for (unsigned char b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

// Keep this list in step with the switch in ColorOp: an operation accepted here but missing there
// would silently pass `current` through.
bool IsSupportedColorOp(std::uint32_t op) {
    switch (op) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return true;
    default: return false;
    }
}

bool IsSupportedAlphaOp(std::uint32_t op) { return op != D3DTOP_MODULATEALPHA_ADDCOLOR && IsSupportedColorOp(op); }

bool StageSamples(const StageKey& s) {
    if (s.colorOp == 0) {
        return false;
    }
    // This must cover every way the generated code can read `tex`. The texture-alpha blends read
    // tex.a whatever their arguments are, and a colour key needs the texel even if the colour
    // ignores it.
    return s.keyed || s.colorOp == D3DTOP_BLENDTEXTUREALPHA || s.alphaOp == D3DTOP_BLENDTEXTUREALPHA ||
           (UsesArg1(s.colorOp) && RefersToTexture(s.colorArg1)) ||
           (UsesArg2(s.colorOp) && RefersToTexture(s.colorArg2)) ||
           (s.alphaOp != 0 && UsesArg1(s.alphaOp) && RefersToTexture(s.alphaArg1)) ||
           (s.alphaOp != 0 && UsesArg2(s.alphaOp) && RefersToTexture(s.alphaArg2));
}

const char* DrawVertexShader() { return kVertexShader; }

std::string DrawFragmentShader(const ProgramKey& key) {
    std::string source = "#version 330 core\n";
    if (key.batched) {
        source += "#extension GL_ARB_gpu_shader5 : require\n"
                  "uniform sampler2D uUnits[" +
                  std::to_string(kBatchedTextureUnits) +
                  "];\n"
                  "uniform int uKeyedUnits;\n"
                  "flat in uint vSlot;\n";
    }
    source += "in vec4 vDiffuse;\nin vec4 vSpecular;\nin vec2 vUv0;\nin vec2 vUv1;\n"
              "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\n"
              "uniform vec4 uFogColor;\nuniform float uAlphaRef;\n"
              "out vec4 fragColor;\n"
              "void main() {\n"
              "    vec4 diffuse = vDiffuse;\n"
              "    vec4 current = diffuse;\n"
              "    vec4 tex = vec4(1.0);\n"
              "    vec3 c;\n    float a;\n";
    for (int i = 0; i < 2; ++i) {
        const StageKey& s = key.stages[i];
        // A disabled first stage also ends the loop, leaving the diffuse colour as the result.
        if (s.colorOp == 0) {
            break;
        }
        const std::string uv = "vUv" + std::to_string(s.texCoord);
        if (StageSamples(s) && key.batched && i == 0) {
            source += "    tex = texture(uUnits[vSlot], " + uv + ");\n";
            if (s.keyed) {
                // Bit n of uKeyedUnits says whether unit n is keyed: with a mask of 8, slot 3
                // gives (8 >> 3) & 1 = 1 and is tested, while slot 2 gives 0.
                source += "    if (((uKeyedUnits >> int(vSlot)) & 1) != 0 && tex.a == 0.0) discard;\n";
            }
        } else if (StageSamples(s)) {
            source += "    tex = texture(uTex" + std::to_string(i) + ", " + uv + ");\n";
            if (s.keyed) {
                source += "    if (tex.a == 0.0) discard;\n";
            }
        } else {
            // Reset to white so that the second stage can't see the first stage's texel.
            source += "    tex = vec4(1.0);\n";
        }
        source += "    c = " + ColorOp(s) + ";\n";
        source += "    a = " + AlphaOp(s) + ";\n";
        source += "    current = vec4(c, a);\n";
    }
    if (key.fog) {
        // A specular alpha of 1 leaves the colour unfogged and 0 gives pure fog colour. Alpha is
        // untouched, so fog can't change the alpha test.
        source += "    current.rgb = mix(uFogColor.rgb, current.rgb, vSpecular.a);\n";
    }
    if (key.alphaFunc == D3DCMP_NEVER) {
        source += "    discard;\n";
    } else if (const char* op = CompareOp(key.alphaFunc)) {
        // Alpha is rounded to a whole number from 0 to 255 before comparing, which makes equality
        // tests meaningful: 0.5 becomes floor(128.0) = 128. uAlphaRef must be on that same scale.
        source += "    if (!(floor(current.a * 255.0 + 0.5) " + std::string(op) + " uAlphaRef)) discard;\n";
    }
    source += "    fragColor = current;\n}\n";
    return source;
}

} // namespace platform::d3d
