// A text written on the ground: a ground skill that paints its text with the glyph sheet
// into a texture and lays it, turned by the writer's facing, over the cells around it.
#pragma once

#include <string>
#include <vector>

#include "actors/skill.h"

class CTexture;

class CGraffiSkill : public CSkill {
public:
    static constexpr int kTextureSize = 384;
    static constexpr int kMaxTextLength = 255;
    static constexpr int kLineWidth = 352;
    static constexpr int kLineHeight = 36;
    static constexpr int kCells = 18;

    explicit CGraffiSkill(int unitId) : CSkill(unitId) {}
    ~CGraffiSkill() override;

    // Stays until the server removes it; nothing to step.
    bool OnProcess() override { return true; }
    // AM_SET_OWNER: the unit id; AM_SET_VALUE: the creator value; AM_SET_CONTENT: a1 the
    // text, a3 and a4 the cell.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    // The text texture on the 18 x 18 cells around the unit's cell.
    void Render(const C3dMatrix& view) override;

    // Paints the text into the picture and makes the texture from it.
    virtual void BuildTexture();
    virtual void ReleaseTexture();

    // The painted picture (kTextureSize squared ARGB words) and the texture made from it.
    const std::vector<DWORD>& GetPixels() const { return m_pixels; }
    CTexture* GetTexture() const { return m_texture; }
    const std::string& GetText() const { return m_text; }
    // The texture coordinates of the corner (a, b) of the cells, each -9..9 from the centre.
    void CornerUv(int a, int b, float* u, float* v) const;

    int m_creatorValue = 0;
    int m_textCellX = 0;
    int m_textCellY = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;
    float m_groundAngle = 0.0f; // degrees

private:
    // Copies a w x 32 glyph of the sheet's cell into the picture at (x, y), clipped to it.
    void CopyGlyph(int cell, int width, int x, int y);

    std::string m_text;
    std::vector<DWORD> m_pixels;
    CTexture* m_texture = nullptr; // owned
};
