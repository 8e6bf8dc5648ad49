/*
 * Draws a written message as a decal on the ground. AM_SET_CONTENT stores the text and its cell,
 * then BuildTexture lays the characters out from a glyph sheet into m_pixels and makes a texture
 * of them. Render spreads that texture over the cells around the stored one, with CornerUv turning
 * it by the angle the player had when the texture was built. The object owns the texture and
 * releases it before each rebuild and on destruction.
 */
#include "actors/graffi_skill.h"

#include <cmath>
#include <cstring>

#include "actors/player.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/screen_vertex.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"

namespace {

constexpr const char* kGlyphSheet = "effect\\alpabet.bmp";
constexpr int kGlyph = 32;
constexpr int kNarrow = 16;
constexpr int kGlyphsPerRow = 8;
constexpr float kPi = 3.14159265f;

// The sheet cell and width of a character; cell -1 draws nothing.
void GlyphOf(char c, int* cell, int* width) {
    *width = kGlyph;
    if (c >= 'A' && c <= 'Z') {
        *cell = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
        *cell = 26 + c - 'a';
    } else if (c >= '0' && c <= '9') {
        *cell = 54 + c - '0';
    } else if (c == '?') {
        *cell = 53;
        *width = kNarrow;
    } else if (c == '!') {
        *cell = 54;
        *width = kNarrow;
    } else {
        *cell = -1;
        *width = kNarrow;
    }
}

} // namespace

CGraffiSkill::~CGraffiSkill() { ReleaseTexture(); }

int CGraffiSkill::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4) {
    switch (message) {
    case AM_SET_OWNER: m_unitId = static_cast<int>(a1); return 0;
    case AM_SET_VALUE: m_creatorValue = static_cast<int>(a1); return 0;
    case AM_SET_CONTENT:
        if (const char* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(a1))) {
            // The length is capped before copying, so text without a terminator is read no further
            // than kMaxTextLength. A null pointer clears the text, and a blank texture is still
            // built.
            m_text.assign(text, strnlen(text, kMaxTextLength));
        } else {
            m_text.clear();
        }
        m_textCellX = static_cast<int>(a3);
        m_textCellY = static_cast<int>(a4);
        BuildTexture();
        return 0;
    default: return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

void CGraffiSkill::CopyGlyph(int cell, int width, int x, int y) {
    auto* sheet = CResMgr::GetInstance().GetAs<CBitmapRes>(kGlyphSheet);
    if (sheet == nullptr) {
        return;
    }
    // Cell 27, the letter b, sits in column 3 of row 3, so its pixels start at (96, 96).
    const int sx = kGlyph * (cell % kGlyphsPerRow);
    const int sy = kGlyph * (cell / kGlyphsPerRow);
    for (int row = 0; row < kGlyph; ++row) {
        const int ty = y + row;
        // Text that runs past the texture is clipped pixel by pixel; without this the write would
        // leave m_pixels.
        if (ty < 0 || ty >= kTextureSize) {
            continue;
        }
        for (int col = 0; col < width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= kTextureSize) {
                continue;
            }
            m_pixels[static_cast<std::size_t>(ty) * kTextureSize + static_cast<std::size_t>(tx)] =
                sheet->GetPixel(sx + col, sy + row);
        }
    }
}

void CGraffiSkill::BuildTexture() {
    ReleaseTexture();
    m_pixels.assign(static_cast<std::size_t>(kTextureSize) * kTextureSize, 0);
    const int length = static_cast<int>(m_text.size());
    m_cursorX = 0;
    m_cursorY = static_cast<int>(std::floor((144.0 - length) / 24.0)) * kLineHeight;
    int previousWidth = kGlyph;
    for (int i = 0; i < length; ++i) {
        const char c = m_text[static_cast<std::size_t>(i)];
        if (c == ' ') {
            int word = 0;
            for (int k = i + 1; k < length && m_text[static_cast<std::size_t>(k)] != ' '; ++k) {
                ++word;
            }
            // Looks ahead to the next space and wraps before a word that would not fit. Each
            // letter counts as a full 32 pixels, even a narrow one, so a three-letter word after a
            // wide glyph needs 128.
            if (m_cursorX + previousWidth + kGlyph * word > kLineWidth) {
                m_cursorX = 0;
                m_cursorY += kLineHeight;
            }
            // A space is as wide as the glyph before it, and is added after a wrap too, so a
            // wrapped line starts indented.
            m_cursorX += previousWidth;
            continue;
        }
        int cell = -1;
        int width = 0;
        GlyphOf(c, &cell, &width);
        // Catches a word longer than a whole line, which then breaks in the middle.
        if (m_cursorX + width > kLineWidth) {
            m_cursorX = 0;
            m_cursorY += kLineHeight;
        }
        if (cell >= 0) {
            CopyGlyph(cell, width, m_cursorX, m_cursorY);
        }
        m_cursorX += width;
        previousWidth = width;
    }
    m_texture = CreateTextureFromPixels(kTextureSize, kTextureSize, m_pixels.data(), 1, 0);
    CGameMode* mode = GetCurGameMode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    m_groundAngle = player != nullptr ? player->m_angle : 0.0f;
}

void CGraffiSkill::ReleaseTexture() {
    delete m_texture;
    // Render and a second release both rely on the null.
    m_texture = nullptr;
}

// Rotates a grid corner about the centre of the text and maps -9..9 to 0..1, with v flipped. At
// angle 0, corner (-9, -9) gives u 0 and v 1, and corner (0, 0) gives 0.5 for both.
void CGraffiSkill::CornerUv(int a, int b, float* u, float* v) const {
    const float theta = m_groundAngle * kPi / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    *u = (fa * c - fb * s + 9.0f) / 18.0f;
    *v = 1.0f - (fa * s + fb * c + 9.0f) / 18.0f;
}

void CGraffiSkill::Render(const C3dMatrix& view) {
    CGameMode* mode = GetCurGameMode();
    C3dGround15* ground = mode != nullptr ? mode->GetGround() : nullptr;
    if (ground == nullptr || m_texture == nullptr) {
        return;
    }
    const int half = kCells / 2;
    for (int i = -half; i < half; ++i) {
        for (int j = -half; j < half; ++j) {
            CTexCoord uv[4];
            // The corners go in the order (i, j), (i+1, j), (i, j+1), (i+1, j+1). Neighbouring
            // cells compute the same uv for a shared corner, so the text continues across cell
            // borders.
            CornerUv(i, j, &uv[0].u, &uv[0].v);
            CornerUv(i + 1, j, &uv[1].u, &uv[1].v);
            CornerUv(i, j + 1, &uv[2].u, &uv[2].v);
            CornerUv(i + 1, j + 1, &uv[3].u, &uv[3].v);
            ground->DrawCellDecal(view, m_textCellX + i, m_textCellY + j, 0xFFFFFFFF, m_texture, uv);
        }
    }
}
