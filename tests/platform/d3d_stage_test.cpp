// Texture stages, blending, alpha test, fog, colour key, addressing and filtering
// of the OpenGL device, each checked on a few pixels of a real frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "d3d_harness.h"

namespace {

using testsupport::ColorNear;
using testsupport::D3DHarness;

// Apart from green, 0x80 in both, the two colours differ in every channel, so taking the wrong
// argument shows in the result.
constexpr std::uint32_t kTexel = 0x80FF8040;   // a 0x80, r 0xFF, g 0x80, b 0x40
constexpr std::uint32_t kDiffuse = 0xC0408020; // a 0xC0, r 0x40, g 0x80, b 0x20

// Settings of one texture stage, in the order in which SetStage writes them.
struct Stage {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

// One row of the table: two stage set-ups, which textures are bound, and the ARGB colour the quad
// must produce. As texel1 0 means unbound, a stage 1 texel of value 0 cannot be expressed.
struct StageCase {
    const char* name;
    Stage stage0;
    Stage stage1;
    bool texture0;
    std::uint32_t texel1; // 0: stage 1 unbound
    std::uint32_t expected;
};

// Writes all six settings, so nothing of a stage's earlier operations or arguments survives.
void SetStage(IDirect3DDevice7* device, DWORD index, const Stage& s) {
    device->SetTextureStageState(index, D3DTSS_COLOROP, s.colorOp);
    device->SetTextureStageState(index, D3DTSS_COLORARG1, s.colorArg1);
    device->SetTextureStageState(index, D3DTSS_COLORARG2, s.colorArg2);
    device->SetTextureStageState(index, D3DTSS_ALPHAOP, s.alphaOp);
    device->SetTextureStageState(index, D3DTSS_ALPHAARG1, s.alphaArg1);
    device->SetTextureStageState(index, D3DTSS_ALPHAARG2, s.alphaArg2);
}

// A disabled colour operation ends the chain: that stage and those after it add nothing. As stage
// 0 it leaves the diffuse colour, as the Stage0Disabled row expects.
constexpr Stage kOff = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};
constexpr DWORD T = D3DTA_TEXTURE;
constexpr DWORD D = D3DTA_DIFFUSE;
constexpr DWORD C = D3DTA_CURRENT;

// Expected values worked out by hand from the operations' definitions, with
// T = kTexel and D = kDiffuse (values 0..255, a result x / 255 rounded).
const StageCase kStageCases[] = {
    {"SelectArg1", {D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D}, kOff, true, 0, 0x80FF8040},
    {"SelectArg2", {D3DTOP_SELECTARG2, T, D, D3DTOP_SELECTARG2, T, D}, kOff, true, 0, 0xC0408020},
    {"Modulate", {D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D}, kOff, true, 0, 0x60404008},
    {"Modulate2x", {D3DTOP_MODULATE2X, T, D, D3DTOP_MODULATE2X, T, D}, kOff, true, 0, 0xC1808010},
    {"Add", {D3DTOP_ADD, T, D, D3DTOP_ADD, T, D}, kOff, true, 0, 0xFFFFFF60},
    {"AddSigned", {D3DTOP_ADDSIGNED, T, D, D3DTOP_ADDSIGNED, T, D}, kOff, true, 0, 0xC0C08000},
    {"BlendDiffuseAlpha", {D3DTOP_BLENDDIFFUSEALPHA, T, D, D3DTOP_BLENDDIFFUSEALPHA, T, D}, kOff, true, 0, 0x90D08038},
    {"BlendTextureAlpha", {D3DTOP_BLENDTEXTUREALPHA, T, D, D3DTOP_BLENDTEXTUREALPHA, T, D}, kOff, true, 0, 0xA0A08030},
    {"ModulateAlphaAddColor",
     {D3DTOP_MODULATEALPHA_ADDCOLOR, T, D, D3DTOP_SELECTARG1, T, D},
     kOff,
     true,
     0,
     0x80FFC050},
    {"Complement",
     {D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT, D, D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT, D},
     kOff,
     true,
     0,
     0x7F007FBF},
    {"AlphaReplicate",
     {D3DTOP_SELECTARG1, T | D3DTA_ALPHAREPLICATE, D, D3DTOP_SELECTARG1, T, D},
     kOff,
     true,
     0,
     0x80808080},
    {"ComplementedAlphaReplicate",
     {D3DTOP_SELECTARG1, T | D3DTA_ALPHAREPLICATE | D3DTA_COMPLEMENT, D, D3DTOP_SELECTARG1, T, D},
     kOff,
     true,
     0,
     0x807F7F7F},
    {"CurrentOfStage0IsDiffuse", {D3DTOP_SELECTARG1, C, T, D3DTOP_SELECTARG1, C, T}, kOff, true, 0, 0xC0408020},
    {"Stage0Disabled", kOff, {D3DTOP_SELECTARG1, T, C, D3DTOP_SELECTARG1, T, C}, true, 0xFFFFFFFF, 0xC0408020},
    {"UnboundTextureIsWhite", {D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D}, kOff, false, 0, 0xC0408020},
    {"Stage1ModulatesCurrent",
     {D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D},
     {D3DTOP_MODULATE, T, C, D3DTOP_DISABLE, T, C},
     true,
     0xFF808080,
     0x80804020},
    {"Stage1WithoutTextureIsSkipped",
     {D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D},
     {D3DTOP_MODULATEALPHA_ADDCOLOR, T, C, D3DTOP_SELECTARG1, T, C},
     true,
     0,
     0x80FF8040},
    {"Stage1WithoutTextureStillBlendsOtherArguments",
     {D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D},
     {D3DTOP_MODULATE, D, C, D3DTOP_SELECTARG1, D, C},
     true,
     0,
     0xC0404008},
    {"Stage1BlendTextureAlphaUsesItsOwnTexture",
     {D3DTOP_SELECTARG1, D, T, D3DTOP_SELECTARG1, D, T},
     {D3DTOP_BLENDTEXTUREALPHA, T, C, D3DTOP_SELECTARG2, T, C},
     true,
     0x00FFFFFF,
     0xC0408020},
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StageOps : public ::testing::TestWithParam<StageCase> {};

// Draws one quad of constant colour through the row's two stages and compares a pixel. For
// Modulate, red is 255 * 64 / 255 = 0x40, green 128 * 128 / 255 = 0x40, blue 64 * 32 / 255 = 8 and
// alpha 128 * 192 / 255 = 0x60, which makes 0x60404008.
TEST_P(StageOps, ProduceTheDefinedColour) {
    const StageCase& c = GetParam();
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    // The default target has no alpha and would read 0xFF for every row, hiding the result of the
    // alpha operation.
    h.UseAlphaTarget();
    // A 1 x 1 texture returns the same texel over the whole quad. It is created for every row but
    // bound only when texture0 is set.
    IDirectDrawSurface7* tex0 = h.MakeTexture(1, 1, D3DHarness::Format(4), {kTexel});
    IDirectDrawSurface7* tex1 = c.texel1 != 0 ? h.MakeTexture(1, 1, D3DHarness::Format(4), {c.texel1}) : nullptr;
    h.device->SetTexture(0, c.texture0 ? tex0 : nullptr);
    h.device->SetTexture(1, tex1);
    // The quad's vertices carry a single pair of texture coordinates; with a 1 x 1 texture in
    // stage 1 the coordinate does not affect the colour.
    h.device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    SetStage(h.device, 0, c.stage0);
    SetStage(h.device, 1, c.stage1);
    // Blending is off after Start, so the quad replaces this colour and the pixel holds the output
    // of the stages alone.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    h.DrawQuad(0, 0, 4, 4, kDiffuse);
    // The tolerance of 2 leaves room for rounding. AddSigned red, for instance, is 255 + 64 minus
    // one half of full scale, about 191.5, and the table has 0xC0.
    EXPECT_PRED3(ColorNear, h.Pixel(1, 1), c.expected, 2) << std::hex << h.Pixel(1, 1);
    h.device->SetTexture(0, nullptr);
    h.device->SetTexture(1, nullptr);
    tex0->Release();
    if (tex1 != nullptr) {
        tex1->Release();
    }
}

// GoogleTest requires these suffixes to be unique and made of letters, digits and underscores,
// which a new row's name has to respect.
INSTANTIATE_TEST_SUITE_P(D3DStage, StageOps, ::testing::ValuesIn(kStageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reference of the blend factors: what one factor makes of a channel.
double Factor(DWORD factor, int channel, std::uint32_t src, std::uint32_t dst) {
    // Channels count from the low byte: 0 is blue, 1 green, 2 red and 3 alpha. Channel 3 of
    // 0x40C08020 is 0x40 / 255, about 0.251.
    auto c = [](std::uint32_t argb, int ch) { return ((argb >> (ch * 8)) & 0xFF) / 255.0; };
    double as = c(src, 3);
    double ad = c(dst, 3);
    switch (factor) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 1;
    case D3DBLEND_SRCCOLOR: return c(src, channel);
    case D3DBLEND_INVSRCCOLOR: return 1 - c(src, channel);
    case D3DBLEND_SRCALPHA: return as;
    case D3DBLEND_INVSRCALPHA: return 1 - as;
    case D3DBLEND_DESTALPHA: return ad;
    case D3DBLEND_INVDESTALPHA: return 1 - ad;
    case D3DBLEND_DESTCOLOR: return c(dst, channel);
    case D3DBLEND_INVDESTCOLOR: return 1 - c(dst, channel);
    // Colours use the smaller of source alpha and the room left in destination alpha, while alpha
    // itself uses 1. With alphas 0x40 and 0x80 that is min(0.251, 0.498) = 0.251.
    case D3DBLEND_SRCALPHASAT: return channel == 3 ? 1 : std::min(as, 1 - ad);
    // Blend replaces the two BOTH factors before it calls this function, so they do not arrive
    // here.
    default: return -1;
    }
}

std::uint32_t Blend(DWORD srcFactor, DWORD dstFactor, std::uint32_t src, std::uint32_t dst) {
    // The two BOTH factors set the whole blend: the destination factor passed in is ignored and
    // replaced by the complement of the source one.
    if (srcFactor == D3DBLEND_BOTHSRCALPHA) {
        srcFactor = D3DBLEND_SRCALPHA;
        dstFactor = D3DBLEND_INVSRCALPHA;
    } else if (srcFactor == D3DBLEND_BOTHINVSRCALPHA) {
        srcFactor = D3DBLEND_INVSRCALPHA;
        dstFactor = D3DBLEND_SRCALPHA;
    }
    std::uint32_t result = 0;
    for (int ch = 0; ch < 4; ++ch) {
        double s = ((src >> (ch * 8)) & 0xFF) / 255.0;
        double d = ((dst >> (ch * 8)) & 0xFF) / 255.0;
        // For SRCALPHA with INVSRCALPHA, source red 0xC0 at alpha 0x40 over destination red 0x20
        // gives 192 * 0.251 + 32 * 0.749 = 72.2, stored as 0x48.
        double v = s * Factor(srcFactor, ch, src, dst) + d * Factor(dstFactor, ch, src, dst);
        // Clamped before the conversion, since a sum such as ONE with ONE can exceed 1 and would
        // otherwise spill into the next channel's bits.
        auto byte = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        result |= byte << (ch * 8);
    }
    return result;
}

TEST(D3DStage, BlendFactorsOneToThirteenAsSourceAndDestination) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    // The factors that read destination alpha need a target that stores it; here they must see the
    // 0x80 of dst.
    h.UseAlphaTarget();
    const std::uint32_t src = 0x40C08020;
    const std::uint32_t dst = 0x80204060;
    // Passes the diffuse colour straight through, so the source of the blend is exactly the colour
    // given to DrawQuad.
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    h.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // The blend factors are consecutive values from 1 to 13, so counting visits each of them.
    for (DWORD factor = D3DBLEND_ZERO; factor <= D3DBLEND_BOTHINVSRCALPHA; ++factor) {
        for (bool asSource : {true, false}) {
            if (!asSource && factor >= D3DBLEND_SRCALPHASAT) {
                continue; // these three are source factors
            }
            // The other factor is ZERO, so a single product remains: src times the factor, or dst
            // times the factor.
            DWORD srcFactor = asSource ? factor : D3DBLEND_ZERO;
            DWORD dstFactor = asSource ? D3DBLEND_ZERO : factor;
            if (asSource && factor >= D3DBLEND_BOTHSRCALPHA) {
                // ONE is neither of the factors the BOTH modes imply, so a device that honoured it
                // would give another colour: with BOTHSRCALPHA, red would be 48 + 32 = 80 instead
                // of 72.
                dstFactor = D3DBLEND_ONE; // overridden by the source factor
            }
            h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, srcFactor);
            h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, dstFactor);
            // Restores the destination before each draw, because the previous blend has
            // overwritten it.
            ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1.0f, 0), D3D_OK);
            h.DrawQuad(0, 0, 4, 4, src);
            std::uint32_t expected = Blend(srcFactor, dstFactor, src, dst);
            EXPECT_PRED3(ColorNear, h.Pixel(2, 2), expected, 2)
                << "factor " << factor << (asSource ? " as source" : " as destination") << std::hex << " got "
                << h.Pixel(2, 2) << " expected " << expected;
        }
    }
}

// With destination alpha 1 the blend is source * 1 + destination * 0, so the quad's colour comes
// out unchanged. If the alpha of the clear were kept, the factors would swap and the clear colour
// 0x102030 would remain.
TEST(D3DStage, DestinationAlphaOfAnX8R8G8B8TargetReadsOne) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4, platform::d3d::DisplayFormat::X8R8G8B8));
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    h.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_DESTALPHA);
    h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVDESTALPHA);
    // Cleared with alpha 0: the target keeps no alpha, so it reads 1 anyway.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1.0f, 0), D3D_OK);
    h.DrawQuad(0, 0, 4, 4, 0x10C08040);
    // The 0xFF is what the read-back reports for a format without alpha; the quad's own alpha of
    // 0x10 is not stored.
    EXPECT_PRED3(ColorNear, h.Pixel(1, 1), 0xFFC08040, 1);
}

// One comparison: the function, the alpha of the quad, and whether the quad must appear against
// the reference 0x80.
struct AlphaTestCase {
    DWORD func;
    std::uint8_t alpha;
    bool drawn;
};

TEST(D3DStage, AlphaTestComparesTheAlphaWithTheReference) {
    // Most alphas sit at the reference or one step to either side (0x7F, 0x80, 0x81), so an
    // inclusive comparison mistaken for a strict one shows up.
    const AlphaTestCase cases[] = {
        {D3DCMP_GREATEREQUAL, 0x80, true}, {D3DCMP_GREATEREQUAL, 0x7F, false}, {D3DCMP_GREATER, 0x80, false},
        {D3DCMP_GREATER, 0x81, true},      {D3DCMP_LESS, 0x7F, true},          {D3DCMP_LESS, 0x80, false},
        {D3DCMP_LESSEQUAL, 0x80, true},    {D3DCMP_EQUAL, 0x80, true},         {D3DCMP_EQUAL, 0x81, false},
        {D3DCMP_NOTEQUAL, 0x80, false},    {D3DCMP_NEVER, 0xFF, false},        {D3DCMP_ALWAYS, 0x00, true},
    };
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // Lets the diffuse alpha through unchanged, making it the value the test compares.
    h.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    h.device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    h.device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x80);
    for (const AlphaTestCase& c : cases) {
        h.device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, c.func);
        // Each case starts from black; white left by a case that was drawn would make a rejected
        // quad look drawn.
        ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        // The case's alpha becomes the top byte over white. The target stores no alpha, so a quad
        // that is drawn reads 0xFFFFFFFF whatever its alpha.
        h.DrawQuad(0, 0, 4, 4, (static_cast<std::uint32_t>(c.alpha) << 24) | 0x00FFFFFF);
        EXPECT_EQ(h.Pixel(1, 1) == 0xFFFFFFFF, c.drawn) << "func " << c.func << " alpha " << int(c.alpha);
    }
    // Off: everything is drawn.
    h.device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    h.device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_NEVER);
    h.DrawQuad(0, 0, 4, 4, 0x00FFFFFF);
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFFFFFFu);
}

// The specular alpha f weighs the quad's colour and 1 - f the fog. For 0x40, f is 0.251: red
// becomes 255 * 0.251 = 0x40 and green 255 * 0.749 = 0xBF. The last row has f = 0 with fog
// disabled, so the factor must be ignored.
TEST(D3DStage, VertexFogMixesTowardTheFogColourBySpecularAlpha) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    h.device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0xFF00FF00);
    struct {
        BOOL enabled;
        std::uint32_t specular;
        std::uint32_t expected;
    } cases[] = {
        {TRUE, 0x40000000, 0xFF40BF00}, // a quarter of the colour, three quarters fog
        {TRUE, 0xFF000000, 0xFFFF0000}, // no fog
        {TRUE, 0x00FFFFFF, 0xFF00FF00}, // all fog
        {FALSE, 0x00000000, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        h.device->SetRenderState(D3DRENDERSTATE_FOGENABLE, c.enabled);
        ASSERT_EQ(h.device->BeginScene(), D3D_OK);
        // Calls Quad inside its own scene because DrawQuad offers no way to pass the specular
        // value.
        h.Quad(0, 0, 4, 4, 0xFFFF0000, 0, 0, 1, 1, 0.5f, 1.0f, c.specular);
        ASSERT_EQ(h.device->EndScene(), D3D_OK);
        EXPECT_PRED3(ColorNear, h.Pixel(2, 2), c.expected, 2) << std::hex << c.specular;
    }
}

// Gives each test a device with a keyed two-texel texture bound to stage 0; the tests switch the
// colour key on and off themselves.
class ColourKey : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a texture that is still null.
        ASSERT_TRUE(h.Start(4, 4));
        // Red and magenta texels in RGB 5-6-5, magenta being the source colour key.
        texture = h.MakeTexture(2, 1, D3DHarness::Format(2), {0xFFFF0000, 0xFFFF00FF}, true, 0xF81F);
        ASSERT_NE(texture, nullptr);
        h.device->SetTexture(0, texture);
        // Shows the texture unmodified, so the white diffuse colour of the quads plays no part.
        h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        h.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    void TearDown() override {
        if (texture != nullptr) {
            // Runs before the harness member is destroyed, so the device still exists when the
            // texture is unbound and released.
            h.device->SetTexture(0, nullptr);
            texture->Release();
        }
    }
    D3DHarness h;
    IDirectDrawSurface7* texture = nullptr;
};

TEST_F(ColourKey, KeyedTexelsAreNotDrawn) {
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    // Blue occurs in neither texel, so a pixel still blue after the draw is one whose texel was
    // dropped.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    // Texel for pixel, each pixel on a texel centre.
    h.DrawQuad(0, 0, 2, 1, 0xFFFFFFFF, 0.25f, 0.5f, 1.25f, 0.5f);
    // u runs from 0.25 to 1.25 over two pixels, so pixel 0 samples 0.25, the centre of the red
    // texel, and pixel 1 samples 0.75, the centre of the magenta one.
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(1, 0), 0xFF0000FFu);
    // Without the key the magenta texel is drawn.
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
    h.DrawQuad(0, 0, 2, 1, 0xFFFFFFFF, 0.25f, 0.5f, 1.25f, 0.5f);
    // There is no clear in between: the pixel that stayed blue with the key on must now turn
    // magenta.
    EXPECT_EQ(h.Pixel(1, 0), 0xFFFF00FFu);
}

TEST_F(ColourKey, IsTestedBeforeFiltering) {
    // Both filters are set, so the result does not depend on whether the device treats the draw as
    // magnified or minified.
    h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    h.device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    h.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    // Halfway between the red and the magenta texel.
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    // All four corners share one coordinate, so every pixel samples u 0.5, midway between the
    // texel centres at 0.25 and 0.75.
    h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 0.5f);
    // The keyed texel counts as transparent black: half red, no blue from magenta.
    EXPECT_PRED3(ColorNear, h.Pixel(1, 1), 0xFF800000, 2) << std::hex << h.Pixel(1, 1);
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
    h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 0.5f);
    // The plain average of both texels: red stays 0xFF since both have it, and blue is half of
    // magenta's, 0x80. With the key on, red was halved and blue was missing.
    EXPECT_PRED3(ColorNear, h.Pixel(1, 1), 0xFFFF0080, 2) << std::hex << h.Pixel(1, 1);
}

TEST(D3DStage, AddressModesAndBorderColour) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    // Red covers u 0 to 0.5 and green 0.5 to 1, so the colour tells which half an outside
    // coordinate was mapped to.
    IDirectDrawSurface7* texture = h.MakeTexture(2, 1, D3DHarness::Format(4), {0xFFFF0000, 0xFF00FF00});
    h.device->SetTexture(0, texture);
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0xFF0000FF);
    // Wrapping keeps the fraction: 1.25 becomes 0.25, red, and -0.25 becomes 0.75, green.
    // Mirroring reverses every other repeat, so the same inputs land on 0.75 and 0.25. Clamping
    // takes the nearest edge texel, and the border mode takes the border colour on either side.
    struct {
        DWORD mode;
        float u;
        std::uint32_t expected;
    } cases[] = {
        {D3DTADDRESS_WRAP, 1.25f, 0xFFFF0000},   {D3DTADDRESS_WRAP, -0.25f, 0xFF00FF00},
        {D3DTADDRESS_MIRROR, 1.25f, 0xFF00FF00}, {D3DTADDRESS_MIRROR, -0.25f, 0xFFFF0000},
        {D3DTADDRESS_CLAMP, 1.25f, 0xFF00FF00},  {D3DTADDRESS_CLAMP, -0.25f, 0xFFFF0000},
        {D3DTADDRESS_BORDER, 1.25f, 0xFF0000FF}, {D3DTADDRESS_BORDER, -0.25f, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        h.device->SetTextureStageState(0, D3DTSS_ADDRESS, c.mode);
        // Giving both ends the same u makes the whole quad sample a single point outside the
        // texture.
        h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, c.u, 0.5f, c.u, 0.5f);
        EXPECT_EQ(h.Pixel(1, 1), c.expected) << "mode " << c.mode << " u " << c.u;
    }
    // ADDRESSU alone leaves v as it was.
    h.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    h.device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    DWORD v = 0;
    h.device->GetTextureStageState(0, D3DTSS_ADDRESSV, &v);
    // ADDRESS sets both directions at once and ADDRESSU just one, so v must still hold the CLAMP
    // set first.
    EXPECT_EQ(v, D3DTADDRESS_CLAMP);
    h.device->SetTexture(0, nullptr);
    texture->Release();
}

// A constant coordinate has no footprint and counts as magnification, so it is MAGFILTER that
// decides here.
TEST(D3DStage, PointAndLinearFilters) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    IDirectDrawSurface7* texture = h.MakeTexture(2, 1, D3DHarness::Format(4), {0xFF000000, 0xFFFFFFFF});
    h.device->SetTexture(0, texture);
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 0.5f);
    // u 0.5 lies exactly on the border of the two texels; 0.5 * 2 = 1 selects texel 1, the white
    // one.
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFFFFFFu);
    h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f, 0.5f);
    // The same point is equally far from both texel centres, so linear filtering gives the average
    // of black and white.
    EXPECT_PRED3(ColorNear, h.Pixel(1, 1), 0xFF808080, 2);
    h.device->SetTexture(0, nullptr);
    texture->Release();
}

TEST(D3DStage, MipFilterPicksTheLevelOfTheFootprint) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    // A full chain for a 4 x 4 texture: 4, 2 and 1 texels wide.
    desc.dwMipMapCount = 3;
    desc.ddpfPixelFormat = D3DHarness::Format(4);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(h.dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
    // One colour per level, largest first, so the colour of a pixel names the level it was sampled
    // from.
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    IDirectDrawSurface7* level = texture;
    // The loop releases each level it leaves. This extra reference pays for the first one, so the
    // test's own reference to the texture survives the walk.
    level->AddRef();
    for (std::uint32_t colour : colours) {
        ASSERT_NE(level, nullptr);
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = colour;
        ASSERT_EQ(level->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
        // Starts as null so that the walk ends cleanly when the last level has no further surface
        // attached.
        IDirectDrawSurface7* next = nullptr;
        level->GetAttachedSurface(&caps, &next);
        // Released only after the next level has been fetched through it; that one arrives with a
        // reference of its own.
        level->Release();
        level = next;
    }
    EXPECT_EQ(level, nullptr); // three levels: 4, 2 and 1 texels wide
    h.device->SetTexture(0, texture);
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // One pixel covering the whole 4 x 4 texture: level 2 (1 x 1).
    h.device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    // u and v grow by 4 over a single pixel, which is 16 texels of the top level. log2(16) = 4
    // lies beyond the chain, so the last level, 2, is used and the pixel is blue.
    h.DrawQuad(0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 4, 4);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF0000FFu);
    h.device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    h.DrawQuad(0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 4, 4);
    // Without a mip filter the same footprint samples the top level, which is red.
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u);
    h.device->SetTexture(0, nullptr);
    texture->Release();
}

} // namespace
