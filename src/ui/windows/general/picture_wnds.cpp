/*
 * Two small picture windows, each opened or refilled by a kMsgShow message and closed through the
 * window manager. The monster window keeps a sprite name and, at every drawing, looks up its
 * files, measures the clips of the first motion and then paints them into a fixed box. The card
 * window turns an item id text into a bitmap path when it is shown, and draws that bitmap with the
 * item's name in the title. Both handlers pass messages they do not know on to UIFrameWnd.
 */
#include "ui/windows/general/picture_wnds.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/res_mgr.h"
#include "foundation/text_utils.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kUnusedTextMsg = 527;
constexpr float kTexelsPerUnit = 256.0f;
// The longest sprite name that fits the 128-byte paths "npc\" + name + ".spr".
constexpr std::size_t kMaxSpriteName = 119;

// Palette images are looked up in the renderer's cache and added on a miss; others bring their own
// texture and leave place at zero. The result may be null, which the drawing loop skips.
CTexture* ClipTexture(const CSprImage& image, int type, const DWORD* palette, CTexRect& place) {
    place = {0.0f, 0.0f, 0.0f, 0.0f};
    if (type != CSprRes::SPRITE_PALETTE) {
        return image.texture;
    }
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CTexture* texture = g_renderer->FindCachedSpriteImage(&image, palette, &place);
    return texture != nullptr ? texture : g_renderer->CacheSpriteImage(&image, palette, &place);
}

} // namespace

// ---- the monster picture ----

void UIMonsterDisplayWnd::OnCreate(int, int) {
    m_flag = 0;
    m_text = MsgStr(kUnusedTextMsg);
    AddCloseButton(nullptr, 0);
}

void UIMonsterDisplayWnd::OnDraw() {
    // The title names the figure shown, as the link named it.
    DrawTitleBar(true, m_pictureName.c_str(), 0);
    // Painted before the name is checked, so a name without a picture leaves an empty field and
    // not the old figure. The field starts at row 17 and stops 21 rows above the bottom.
    FillRect(0, 17, m_w, m_h - 38, SkinChipColor(2, 2));
    // Only a plain name is looked up: a link's text names no folder.
    if (m_pictureName.empty() || m_pictureName.size() > kMaxSpriteName || !IsPlainFileName(m_pictureName)) {
        return;
    }
    // At the limit of 119 characters the path has 4 + 119 + 4 = 127 bytes, and the closing zero
    // makes 128.
    const std::string sprName = "npc\\" + m_pictureName + ".spr";
    const std::string actName = "npc\\" + m_pictureName + ".act";
    CResMgr& resources = CResMgr::GetInstance();
    if (!resources.IsExist(sprName) || !resources.IsExist(actName)) {
        return;
    }
    const CSprRes* sprite = resources.GetAs<CSprRes>(sprName.c_str());
    const CActRes* act = resources.GetAs<CActRes>(actName.c_str());
    const CActMotion* motion = act != nullptr ? act->GetMotion(0, 0) : nullptr;
    if (sprite == nullptr || motion == nullptr || m_dc == nullptr) {
        return;
    }
    // The first pass looks for the clips reaching furthest left and furthest up, and centres the
    // figure by the images of those clips. In a box 100 wide, a clip at x = -30 with an image 40
    // wide gives left 30 and margin 30, so it is drawn at x = 30. Without a negative clip
    // position, shift and margin stay 0.
    int left = 0;
    int top = 0;
    int marginX = 0;
    int marginY = 0;
    for (const CActClip& clip : motion->clips) {
        const CSprImage* image = clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
        if (image == nullptr) {
            continue;
        }
        if (-clip.x > left) {
            left = -clip.x;
            marginX = (kBoxWidth - image->width) / 2;
        }
        if (-clip.y > top) {
            top = -clip.y;
            marginY = (kBoxHeight - image->height) / 2;
        }
    }
    // A second pass is needed because shift and margin are final only after all clips were
    // measured; they are the same for every clip, which keeps the clips in place relative to each
    // other.
    for (const CActClip& clip : motion->clips) {
        const CSprImage* image = clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
        if (image == nullptr) {
            continue;
        }
        // An image larger than the box gives a negative margin, so the position is held at 0 and
        // the size below is cut at the right and bottom edges.
        const int x = std::max(0, clip.x + marginX + left);
        const int y = std::max(0, clip.y + marginY + top);
        const int width = std::min<int>(image->width, kBoxWidth - x);
        const int height = std::min<int>(image->height, kBoxHeight - y);
        CTexRect place{};
        CTexture* texture = ClipTexture(*image, clip.spriteType, sprite->m_palette, place);
        if (texture == nullptr || width <= 0 || height <= 0) {
            continue;
        }
        m_dc->DrawSprImageScaled(0, 0, kBoxWidth, kBoxHeight, texture, width, height, 1.0f, 1.0f, clip.GetColor(),
                                 false, x, y, static_cast<int>(place.u0 * kTexelsPerUnit),
                                 static_cast<int>(place.v0 * kTexelsPerUnit));
    }
}

int UIMonsterDisplayWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    if (message == kMsgShow) {
        // A null pointer clears the name, and the next drawing then shows the empty field.
        m_pictureName = a != 0 ? reinterpret_cast<const char*>(a) : "";
        Invalidate();
        g_windowMgr.BringToFront(this);
        return 0;
    }
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        // The window asks for its own deletion here, so the handler returns at once without
        // touching a member again.
        g_windowMgr.DeleteWindow(WID_MONSTERDISPLAYWND);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

// ---- the card illustration ----

void UICardItemIllustWnd::OnCreate(int, int) {
    m_flag = 0;
    m_text = MsgStr(kUnusedTextMsg);
    AddCloseButton(nullptr, 0);
}

void UICardItemIllustWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    if (!m_pictureName.empty()) {
        DrawBitmap(0, 17, LoadUIBitmap(m_pictureName), false);
    }
    // A temporary record carrying just the id text and the identified flag is enough for the name
    // line, so the window keeps no item of its own.
    SItemRecord card;
    card.Clear();
    card.itemIdText = m_text;
    card.identified = m_flag;
    DrawItemName(10, 3, card, 0, 0, 12, false);
}

void UICardItemIllustWnd::Show(const char* idText, bool identified) {
    m_flag = identified ? 1 : 0;
    const std::string text = idText != nullptr ? idText : "";
    const int id = std::atoi(text.c_str());
    // Works as a switch: a card other than the one shown replaces the picture, while the same id
    // text a second time, or an item that is no card, closes the window. The texts are compared,
    // not the numbers. A null text becomes empty, which atoi reads as 0.
    if (IsCardItem(id) && text != m_text) {
        m_text = text;
        m_pictureName = std::string(kUIFolder) + "cardBmp\\" + GetCardEntryById(id).illustName.value_or("") + ".bmp";
        Invalidate();
        g_windowMgr.BringToFront(this);
        return;
    }
    g_windowMgr.DeleteWindow(WID_CARDITEMILLUSTWND);
}

int UICardItemIllustWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    if (message == kMsgShow) {
        Show(reinterpret_cast<const char*>(a), b != 0);
        return 0;
    }
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_CARDITEMILLUSTWND);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
