/*
 * Draws sprite frames as buttons and looks up the action and sprite files by name for every draw
 * and size query. A motion of the action file lists clips, each clip picks an image of the sprite
 * file, and DrawClipImage turns that image into a texture region on the button's surface. The
 * owner sets the names and may change m_action and m_frame at will, so both are checked against
 * the file before a motion is fetched. Animation has no clock of its own: it moves m_frame one
 * step at the end of a draw. Mouse events also travel to the root window, shifted by the button's
 * position.
 */
#include "ui/controls/ui_sprite_button.h"

#include <algorithm>

#include "foundation/res_mgr.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"

namespace {

constexpr std::size_t kShortestName = 3;
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kExtensionBytes = 3;
constexpr int kHeadClip = 1;
// Texture coordinates in the sprite cache are in 1/256 of its page.
constexpr float kTexelsPerUnit = 256.0f;

// The motion of the action and frame when both lie within the action file; null
// otherwise (the owner sets both and may set them past the file).
const CActMotion* CheckedMotion(const CActRes& act, int action, int frame) {
    // The action is tested before it is used as the index for GetMotionCount, so the order of
    // these tests matters.
    if (action < 0 || action >= act.GetActionCount() || frame < 0 || frame >= act.GetMotionCount(action)) {
        return nullptr;
    }
    return act.GetMotion(action, frame);
}

// Takes the smaller of the declared count and the clips really held, so an index below the result
// stays inside the clips vector.
int ClipCount(const CActMotion& motion) { return std::min(motion.clipCount, static_cast<int>(motion.clips.size())); }

// A spriteIndex of -1 marks a clip without an image; callers skip the null this gives.
const CSprImage* ClipImage(const CSprRes& sprite, const CActClip& clip) {
    return clip.spriteIndex == -1 ? nullptr : sprite.GetSprite(clip.spriteType, clip.spriteIndex);
}

} // namespace

UISpriteButton::UISpriteButton() = default;

UISpriteButton::~UISpriteButton() = default;

// Drops the last three bytes and keeps the dot, so "hat.bmp" becomes the stem "hat." and then
// "hat.spr" and "hat.act". Null counts as an empty name and is refused, and a refused name leaves
// both earlier names in place. An accepted name also replaces the action name, so a different one
// must be given to SetActName afterwards.
void UISpriteButton::SetSpriteName(const char* name) {
    const std::string full = name != nullptr ? name : "";
    if (full.size() < kShortestName || full.size() > kLongestName) {
        return;
    }
    const std::string stem = full.substr(0, full.size() - kExtensionBytes);
    m_sprName = stem + "spr";
    m_actName = stem + "act";
}

// Both pointers are written even when the result is false, and one of them may then be null. An
// empty name gives null without asking the resource manager.
bool UISpriteButton::LoadFiles(CActRes*& act, CSprRes*& sprite) {
    act = m_actName.empty() ? nullptr : CResMgr::GetInstance().GetAs<CActRes>(m_actName.c_str());
    sprite = m_sprName.empty() ? nullptr : CResMgr::GetInstance().GetAs<CSprRes>(m_sprName.c_str());
    return act != nullptr && sprite != nullptr;
}

// A named palette that fails to load is no error: the sprite's own palette takes its place.
const DWORD* UISpriteButton::PaletteFor(const CSprRes& sprite) {
    if (!m_paletteName.empty()) {
        if (auto* palette = CResMgr::GetInstance().GetAs<CPaletteRes>(m_paletteName.c_str())) {
            return palette->m_palette;
        }
    }
    return sprite.m_palette;
}

// Reads the palette images whatever the clip's spriteType says, whereas drawing goes by that type.
// The two size getters turn its null into 0.
const CSprImage* UISpriteButton::FirstClipImage(int action, int frame) {
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (!LoadFiles(act, sprite)) {
        return nullptr;
    }
    const CActMotion* motion = CheckedMotion(*act, action, frame);
    if (motion == nullptr || ClipCount(*motion) < 1) {
        return nullptr;
    }
    const CActClip& clip = motion->GetClip(0);
    return clip.spriteIndex == -1 ? nullptr : sprite->GetSprite(CSprRes::SPRITE_PALETTE, clip.spriteIndex);
}

int UISpriteButton::GetImageWidth(int action, int frame) {
    const CSprImage* image = FirstClipImage(action, frame);
    return image != nullptr ? image->width : 0;
}

int UISpriteButton::GetImageHeight(int action, int frame) {
    const CSprImage* image = FirstClipImage(action, frame);
    return image != nullptr ? image->height : 0;
}

void UISpriteButton::DrawClipImage(const CSprImage& image, const CActClip& clip, const DWORD* palette, int x, int y,
                                   int sourceX, int sourceY, int width, int height) {
    if (m_dc == nullptr || width <= 0 || height <= 0) {
        return;
    }
    CTexture* texture = nullptr;
    CTexRect place = {0.0f, 0.0f, 0.0f, 0.0f};
    // A palette image has to be coloured into a cached texture first. The cache is searched by
    // image and palette together and filled on a miss, and both calls set place to the image's
    // spot on the page. Other images bring their own texture, and place stays at zero.
    if (clip.spriteType == CSprRes::SPRITE_PALETTE) {
        if (g_renderer != nullptr) {
            texture = g_renderer->FindCachedSpriteImage(&image, palette, &place);
            if (texture == nullptr) {
                texture = g_renderer->CacheSpriteImage(&image, palette, &place);
            }
        }
    } else {
        texture = image.texture;
    }
    if (texture == nullptr) {
        return;
    }
    // Images kept at half size are drawn twice as large.
    const float xScale = static_cast<float>(image.halfWidth + 1);
    const float yScale = static_cast<float>(image.halfHeight + 1);
    // The source position is the image's place in the page plus the clipped part. With u0 at 0.25
    // and sourceX at 20 the drawing starts at texel 64 + 20 = 84.
    m_dc->DrawSprImageScaled(0, 0, m_dc->GetWidth(), m_dc->GetHeight(), texture, width, height, xScale, yScale,
                             clip.GetColor(), false, x, y, static_cast<int>(place.u0 * kTexelsPerUnit) + sourceX,
                             static_cast<int>(place.v0 * kTexelsPerUnit) + sourceY);
}

void UISpriteButton::OnDraw() {
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (!LoadFiles(act, sprite)) {
        return;
    }
    const DWORD* palette = PaletteFor(*sprite);
    // A motion outside the file draws nothing, but the animation step below still runs and can
    // bring a frame past the end back to 0.
    if (const CActMotion* motion = CheckedMotion(*act, m_action, m_frame)) {
        // The first clip centres the motion; the others keep their offsets from it.
        int firstWidth = 0;
        int firstHeight = 0;
        int firstX = 0;
        int firstY = 0;
        const int count = ClipCount(*motion);
        for (int i = 0; i < count; ++i) {
            const CActClip& clip = motion->GetClip(i);
            const CSprImage* image = ClipImage(*sprite, clip);
            if (image == nullptr) {
                continue;
            }
            // When clip 0 has no image these values stay 0, and the other clips are then placed by
            // their raw offsets from the middle of the button.
            if (i == 0) {
                firstWidth = image->width;
                firstHeight = image->height;
                firstX = clip.x;
                firstY = clip.y;
            }
            // On a button 100 wide, a first clip 40 wide starts at 50 - 20 = 30. Another clip 40
            // wide whose x is 50 less starts at -20, so the code below skips 20 source columns,
            // draws the remaining 20 and begins at 0.
            int x = m_w / 2 - firstWidth / 2 + (clip.x - firstX);
            int y = m_h / 2 - firstHeight / 2 + (clip.y - firstY);
            int width = std::min<int>(image->width, m_w - x);
            int height = std::min<int>(image->height, m_h - y);
            int sourceX = 0;
            int sourceY = 0;
            if (x < 0) {
                sourceX = -x;
                width += x;
                x = 0;
            }
            if (y < 0) {
                sourceY = -y;
                height += y;
                y = 0;
            }
            // A clip wholly outside the button ends with a negative size; it is raised to 0, which
            // DrawClipImage ignores.
            DrawClipImage(*image, clip, palette, x, y, sourceX, sourceY, std::max(width, 0), std::max(height, 0));
        }
    }
    if (m_animate != 0) {
        Advance(*act);
    }
}

void UISpriteButton::Advance(const CActRes& act) {
    ++m_frame;
    // An action past the end restarts at action 0 before the frame limit is looked up, because
    // that limit belongs to the action. With four frames, m_frame runs 0, 1, 2, 3 and then 0
    // again.
    if (m_action >= act.GetActionCount()) {
        m_action = 0;
        m_frame = 0;
    }
    if (m_frame >= act.GetMotionCount(m_action)) {
        m_frame = 0;
    }
}

// Leaving out the button itself keeps a handler from calling itself without end when the button is
// its own root.
UIWindow* UISpriteButton::ForwardTarget() {
    UIWindow* root = GetRootWindow();
    return root != this ? root : nullptr;
}

void UISpriteButton::OnLBtnDown(int x, int y) {
    UIButton::OnLBtnDown(x, y);
    if (UIWindow* root = ForwardTarget()) {
        root->OnLBtnDown(x + m_x, y + m_y);
    }
}

// The press handler runs first, so the root receives a press and then the double click.
void UISpriteButton::OnLBtnDblClk(int x, int y) {
    OnLBtnDown(x, y);
    if (UIWindow* root = ForwardTarget()) {
        root->OnLBtnDblClk(x + m_x, y + m_y);
    }
}

void UISpriteButton::OnMouseMove(int x, int y) {
    if (UIWindow* root = ForwardTarget()) {
        root->OnMouseMove(x + m_x, y + m_y);
    }
}

void UISpriteButton::OnMouseHover(int x, int y) {
    UIButton::OnMouseHover(x, y);
    if (UIWindow* root = ForwardTarget()) {
        root->OnMouseHover(x + m_x, y + m_y);
    }
}

UIHeadsprButton::UIHeadsprButton() = default;

UIHeadsprButton::~UIHeadsprButton() = default;

// Ignores m_frame and m_animate: the head stays on frame 0 and is never advanced. A motion needs
// at least two clips, since the head is clip 1.
void UIHeadsprButton::OnDraw() {
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (m_dc == nullptr || !LoadFiles(act, sprite)) {
        return;
    }
    const CActMotion* motion = CheckedMotion(*act, m_action, 0);
    if (motion == nullptr || ClipCount(*motion) <= kHeadClip) {
        return;
    }
    const CActClip& head = motion->GetClip(kHeadClip);
    if (const CSprImage* image = ClipImage(*sprite, head)) {
        DrawClipImage(*image, head, PaletteFor(*sprite), 0, 0, 0, 0, image->width, image->height);
    }
}
