// Screen-space shapes queued as screen quads of the renderer (filled, blended and
// textured rectangles, quads, thick and dashed lines, the ground grid), and debug text
// drawn by GDI straight onto the back buffer. A colour whose alpha byte is 0 draws nothing.
#pragma once

#include "foundation/trig_tables.h"
#include "platform/win32/win_types.h"

class CTexture;
class C3dAttr;
class C3dMatrix;

struct C2dVector {
    float x = 0.0f;
    float y = 0.0f;

    float Length() const;
    C2dVector Add(const C2dVector& other) const;
    C2dVector Sub(const C2dVector& other) const;
    C2dVector Scale(float factor) const;
};

// Untextured (g_BlankTexture) quad over the rectangle, every vertex the colour; screen list.
void FillRect2D(int x, int y, int w, int h, DWORD colour);
// As FillRect2D at rhw 0.000001, blended SRCALPHA / INVSRCALPHA in the blended list.
void FillRect2DBlended(int x, int y, int w, int h, DWORD colour);
// The whole texture (null: g_BlankTexture) stretched over the rectangle.
void DrawTexRect2D(int x, int y, int w, int h, DWORD colour, CTexture* texture);
// Exactly the image part of the texture, shifted by the device's texel offset.
void DrawTexImage2D(float x, float y, float w, float h, DWORD colour, CTexture* texture);
// Four corners in strip order (top-left, top-right, bottom-left, bottom-right), z 0.8, rhw 1.
void DrawQuad2D(const C2dVector corners[4], CTexture* texture, DWORD colour);
// A line 2 × halfThickness wide; nothing when the two points coincide.
void DrawLine2D(float x0, float y0, float x1, float y1, int halfThickness, CTexture* texture, DWORD colour);
// Dashes of length `dash` along the line, each followed by a gap of dash / 2.
void DrawDashedLine2D(float x0, float y0, float x1, float y1, float dash, int halfThickness, CTexture* texture,
                      DWORD colour);
// Points 5 world units apart around the centre on the ground of the attribute grid
// (2.5 units above it), projected through the view and joined to their neighbours.
void DrawGroundGrid(const C3dAttr& ground, const C3dMatrix& view, float centreX, float centreZ, int columns, int rows,
                    DWORD colour);

// Small helpers (DegreesToRadians is in foundation/trig_tables.h).
// The angle of a unit vector from its cosine and the sign of its sine, 0 to 2π.
float UnitVectorAngle(float cosine, float sine);
CTexture* GetBlankTexture();

// A line of text drawn straight onto the back buffer with TextOutA in the device
// context's own font; `colour` is a COLORREF.
void DrawDebugText(int x, int y, const char* text, COLORREF colour);

// Where DrawDebugText draws instead of the back buffer (tests record the lines); null
// restores drawing. Returns the previous sink.
using DebugTextSink = void (*)(int x, int y, const char* text, COLORREF colour);
DebugTextSink SetDebugTextSink(DebugTextSink sink);
