// Buttons that show a frame of an animated sprite: UISpriteButton draws every clip of a
// motion centred on the button (advancing the frame on each draw when asked) and also
// hands its mouse events to its top window; UIHeadsprButton draws only the head clip.
#pragma once

#include <string>

#include "ui/controls/ui_button.h"

class CActRes;
class CSprRes;
struct CActClip;
struct CSprImage;

class UISpriteButton : public UIButton {
public:
    UISpriteButton();
    ~UISpriteButton() override;

    void OnDraw() override;
    // Presses like a button (unless disabled), then the top window hears the press.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    // Only the top window hears moves; the state does not follow the pointer.
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    // "name.xxx" gives "name.spr" and "name.act"; names shorter than 3 or longer than
    // 255 bytes are refused.
    void SetSpriteName(const char* name);
    void SetActName(const char* name) { m_actName = name != nullptr ? name : ""; }
    void SetPaletteName(const char* name) { m_paletteName = name != nullptr ? name : ""; }
    const std::string& GetSpriteName() const { return m_sprName; }
    const std::string& GetActName() const { return m_actName; }
    // The size of the palette image of the motion's first clip; 0 when anything is missing.
    int GetImageWidth(int action, int frame);
    int GetImageHeight(int action, int frame);

    int m_action = 0;
    int m_frame = 0;
    int m_animate = 0;

protected:
    // The first clip's palette image of a motion that exists; null otherwise.
    const CSprImage* FirstClipImage(int action, int frame);
    // The action and sprite files, or false when either is missing.
    bool LoadFiles(CActRes*& act, CSprRes*& sprite);
    // The palette the clips are drawn with: the named palette, else the sprite's own.
    const DWORD* PaletteFor(const CSprRes& sprite);
    // Draws the image of a clip at (x, y) of the surface; (sourceX, sourceY) and the size
    // pick the visible part of the image.
    void DrawClipImage(const CSprImage& image, const CActClip& clip, const DWORD* palette, int x, int y, int sourceX,
                       int sourceY, int width, int height);
    // The top window, or null when the button is its own top window.
    UIWindow* ForwardTarget();

    std::string m_sprName;
    std::string m_actName;
    std::string m_paletteName;

private:
    void Advance(const CActRes& act);
};

class UIHeadsprButton : public UISpriteButton {
public:
    UIHeadsprButton();
    ~UIHeadsprButton() override;

    // The head clip (clip 1) of frame 0 of the action at (0, 0), uncentred and unclipped.
    void OnDraw() override;
};
