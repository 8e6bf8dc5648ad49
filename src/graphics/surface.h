// Off-screen DirectDraw surfaces in the display's pixel format, copied onto the render
// target by blits with the colour key; the wallpaper form stretches its pixels over itself.
#pragma once

#include "platform/d3d/d3d_interfaces.h"

class CSurface {
public:
    CSurface() = default;
    CSurface(int width, int height);
    // Takes the given surface as its own, with the given size.
    CSurface(int width, int height, IDirectDrawSurface7* surface);
    virtual ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    bool Create(int width, int height);
    // Puts ARGB words into the surface; magenta (0xFF00FF in the low 24 bits) is left out.
    // `stride` is in pixels, 0 meaning `width`.
    virtual void UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag, int stride);
    // A colour-fill blit; the colour has red in the low byte (0x00BBGGRR); null rectangle = all.
    virtual void ClearColor(const RECT* rect, DWORD color);
    // Copies the top-left width x height to (x, y) of the render target, clipped to the screen.
    virtual void Draw(int x, int y, int width, int height, DWORD unused = 0);
    // Stretches the whole surface over the rectangle of the render target.
    virtual void DrawStretched(int x, int y, int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    IDirectDrawSurface7* GetSurface() const { return m_surface; }

protected:
    void ReleaseSurface();
    // The fill value of an 0x00BBGGRR colour in the display's format.
    static DWORD DisplayFill(DWORD color);

    int m_width = 0;
    int m_height = 0;
    IDirectDrawSurface7* m_surface = nullptr;
};

class CSurfaceWallpaper : public CSurface {
public:
    CSurfaceWallpaper(int width, int height) : CSurface(width, height) {}
    // Stretches the width x height picture over the whole surface (position and stride ignored).
    void UpdatePixels(int x, int y, int width, int height, const DWORD* pixels, bool keyFlag, int stride) override;
};
