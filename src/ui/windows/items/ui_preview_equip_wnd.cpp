/*
 * Previews head gear and garments on a copy of the player's look held by a CCharacterRender.
 * LoadPlayerLook fills the renderer from the player actor and DeriveHeadMasks then works out which
 * head layers each worn piece occupies. PreviewItem relies on those masks to remove pieces that
 * would overlap the new one. The reset command runs LoadPlayerLook again, and OnDraw appends the
 * composed figure to the window's quads. Without a world no renderer is made, and the methods that
 * need one return early.
 */
#include "ui/windows/items/ui_preview_equip_wnd.h"

#include <algorithm>
#include <string>

#include "actors/player.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/character_render.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_rp_data.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int kTitleMsg = 2960;
constexpr int kResetMsg = 2975;
constexpr int kResetWidth = 80;
constexpr int kArrowY = 151;
constexpr int kDirections = 8;
constexpr float kOffsetX = -5.0f;
constexpr float kOffsetY = 136.0f;
// Costume bits of the head layers and the garment.
constexpr std::uint32_t kCostumeLower = 4096;
constexpr std::uint32_t kCostumeUpper = 1024;
constexpr std::uint32_t kCostumeMiddle = 2048;
constexpr std::uint32_t kGarment = 4;
constexpr std::uint32_t kCostumeGarment = 8192;

// Returns a string by value; callers that take c_str() must keep it alive for as long as the
// pointer is used.
std::string PreviewUI(const char* name) { return std::string(kUIFolder) + "equip_preview\\" + name; }

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

UIBitmapButton* MakeArrow(UIWindow& parent, const char* side, int id) {
    auto* button = new UIBitmapButton();
    const char* states[3] = {"out", "over", "press"};
    // The position in states is the look number given to the button: 0 for out, 1 for over, 2 for
    // press.
    for (int look = 0; look < 3; ++look) {
        const std::string name = std::string("chr_arrow_rotate_") + side + "_" + states[look] + ".bmp";
        button->SetBitmapName(PreviewUI(name.c_str()).c_str(), look);
    }
    // Comes after the bitmaps are set, because the size is taken from them. The lower bound of 1
    // avoids a control of zero size when they report none.
    button->Create(std::max(1, button->GetLargestWidth()), std::max(1, button->GetLargestHeight()));
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

UIStaticText* MakeLabel(UIWindow& parent, const char* text, int x, int y) {
    auto* label = new UIStaticText();
    label->Create(std::max(1, UIWindow::GetTextWidth(text, 0, 0, 12)),
                  std::max(1, UIWindow::GetTextHeight(text, 0, 0, 12)));
    label->SetText(text, 0);
    label->Move(x, y);
    parent.AddChild(label);
    return label;
}

// Takes a costume location to its plain head-gear form.
std::uint32_t PlainLocation(std::uint32_t location) {
    // Costume bits map one to one onto plain bits, also in combination: 5120 is 4096 + 1024 (lower
    // and upper) and becomes 1 + 256 = 257. Likewise 6144 becomes 513, 3072 becomes 768 and 7168
    // becomes 769. Other locations pass through unchanged.
    switch (location) {
    case kCostumeLower: return UIPreviewEquipWnd::kLower;
    case kCostumeUpper: return UIPreviewEquipWnd::kUpper;
    case kCostumeMiddle: return UIPreviewEquipWnd::kMiddle;
    case 5120: return 257;
    case 6144: return 513;
    case 3072: return 768;
    case 7168: return 769;
    case kCostumeGarment: return kGarment;
    default: return location;
    }
}

} // namespace

UIPreviewEquipWnd::UIPreviewEquipWnd() : UIFrameWnd(1) {}

UIPreviewEquipWnd::~UIPreviewEquipWnd() = default;

void UIPreviewEquipWnd::OnCreate(int width, int height) {
    AddBaseButton();
    AddCloseButton("", 0);
    const char* title = MsgStr(kTitleMsg);
    // The white copy sits one pixel right of and below the second label, which gives the title a
    // light edge.
    MakeLabel(*this, title, 19, 4)->SetTextColor(255, 255, 255);
    MakeLabel(*this, title, 18, 3);
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || mode->GetWorld() == nullptr) {
        // Leaves the renderer, both arrows and the reset button null, so users of the getters must
        // expect null.
        return;
    }
    // Has to exist before LoadPlayerLook, which does nothing without a renderer.
    m_renderer = std::make_unique<CCharacterRender>(width, height);
    LoadPlayerLook();
    m_rotateLeftButton = MakeArrow(*this, "l", CMD_PREVIEW_ROTATE_LEFT);
    m_rotateLeftButton->Move(13, kArrowY);
    m_rotateRightButton = MakeArrow(*this, "r", CMD_PREVIEW_ROTATE_RIGHT);
    m_rotateRightButton->Move(width - m_rotateRightButton->GetWidth() - 13, kArrowY);
    m_resetButton = new UIBasicButton();
    m_resetButton->Create(kResetWidth, 20);
    m_resetButton->SetText(kResetWidth, MsgStr(kResetMsg));
    m_resetButton->Move((width - m_resetButton->GetWidth()) / 2, height - 30);
    m_resetButton->SetId(CMD_PREVIEW_RESET);
    // The parent draws through a texture: every redraw of the button redraws it too.
    m_resetButton->m_redrawParent = 1;
    AddChild(m_resetButton);
}

// Marks the window for redraw on each pass, so that OnDraw composes the figure anew instead of
// showing a still picture.
void UIPreviewEquipWnd::OnProcess() { Invalidate(); }

void UIPreviewEquipWnd::OnDraw() {
    SetColorBackground(m_w, m_h, 0);
    // Kept in a local because SUITexture holds just the character pointer.
    const std::string background = PreviewUI("bg_mounting2.bmp");
    DrawUITexture(*this, SUITexture{0, 0, background.c_str(), 0xFFFFFFFF, 0, 0});
    if (m_renderer != nullptr) {
        // Moves the figure's quads behind those already in the list without copying them, so the
        // figure comes later in the drawing order.
        m_quadList.splice(m_quadList.end(), m_renderer->Compose());
    }
}

void UIPreviewEquipWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
    }
}

// ---- the look ----

void UIPreviewEquipWnd::LoadPlayerLook() {
    if (m_renderer == nullptr) {
        return;
    }
    CCharacterRender& r = *m_renderer;
    r.m_showShadow = 0;
    CGameMode* mode = RunningGameMode();
    CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    const CPlayer* player = world != nullptr ? world->player : nullptr;
    if (player == nullptr) {
        return;
    }
    r.m_job = player->GetDisplayJob();
    r.m_headJob = player->m_sentJob;
    r.m_sex = player->m_sex;
    r.m_head = player->m_headStyle;
    r.m_bodyPalette = player->m_bodyPalette;
    r.m_headPalette = player->m_headPalette;
    r.m_accessory1 = player->m_accessory[0];
    r.m_accessory2 = player->m_accessory[1];
    r.m_accessory3 = player->m_accessory[2];
    // Cleared first because DeriveHeadMasks sets a mask only on a match; a mask left from an
    // earlier preview would otherwise survive the reset.
    r.m_accessory1Slots = 0;
    r.m_accessory2Slots = 0;
    r.m_accessory3Slots = 0;
    // A negative robe value is treated as no robe, 0.
    r.SetRobe(std::max(0, player->m_robe));
    r.m_altJobSprite = player->m_ridingCostume == 1 ? 1 : 0;
    r.m_bodyCostume = player->m_bodyStyle;
    r.m_centreOffsetX = kOffsetX;
    r.m_centreOffsetY = kOffsetY;
    DeriveHeadMasks();
    Invalidate();
}

// The player actor gives one picture id per layer but not which layers a piece covers. That is
// recovered by finding the equipped item, normal or costume, with the same picture id and reading
// its location. A layer without a match keeps mask 0.
void UIPreviewEquipWnd::DeriveHeadMasks() {
    if (m_renderer == nullptr) {
        return;
    }
    CCharacterRender& r = *m_renderer;
    auto sameView = [](int view, const SItemRecord& item) {
        return item.index != 0 && view == static_cast<int>(item.lookId);
    };
    if (r.m_accessory1 != 0 && (sameView(r.m_accessory1, g_gameState.GetEquipSlotItem(0)) ||
                                sameView(r.m_accessory1, g_gameState.GetCostumeEquipSlotItem(0)))) {
        r.m_accessory1Slots = kLower;
    }
    if (r.m_accessory2 != 0) {
        // The costume item comes second, so its mask wins when both items show the same picture.
        for (const SItemRecord& item : {g_gameState.GetEquipSlotItem(8), g_gameState.GetCostumeEquipSlotItem(8)}) {
            if (!sameView(r.m_accessory2, item)) {
                continue;
            }
            switch (PlainLocation(item.location)) {
            case kUpper: r.m_accessory2Slots = kUpper; break;
            // A piece over several layers writes the full mask to each of them. With 257 on upper
            // and lower, a later preview on either layer can tell that the other belongs to the
            // same piece.
            case 257: r.m_accessory2Slots = r.m_accessory1Slots = 257; break;
            case 768: r.m_accessory2Slots = r.m_accessory3Slots = 768; break;
            case 769: r.m_accessory1Slots = r.m_accessory2Slots = r.m_accessory3Slots = 769; break;
            default: break;
            }
        }
    }
    if (r.m_accessory3 != 0) {
        for (const SItemRecord& item : {g_gameState.GetEquipSlotItem(9), g_gameState.GetCostumeEquipSlotItem(9)}) {
            if (!sameView(r.m_accessory3, item)) {
                continue;
            }
            switch (PlainLocation(item.location)) {
            case kMiddle: r.m_accessory3Slots = kMiddle; break;
            case 513: r.m_accessory3Slots = r.m_accessory1Slots = 513; break;
            default: break;
            }
        }
    }
}

// Puts the item's picture on its layers, then clears any other layer whose piece shares one of
// them. For example, with a 257 piece worn, previewing a lower item sets lowerMask to 1; upperMask
// 257 still contains bit 1, so the upper picture is removed.
void UIPreviewEquipWnd::PreviewItem(const SItemRecord& item) {
    if (m_renderer == nullptr) {
        return;
    }
    CCharacterRender& r = *m_renderer;
    const int view = static_cast<int>(item.lookId);
    int& lower = r.m_accessory1;
    int& upper = r.m_accessory2;
    int& middle = r.m_accessory3;
    int& lowerMask = r.m_accessory1Slots;
    int& upperMask = r.m_accessory2Slots;
    int& middleMask = r.m_accessory3Slots;
    auto clearIf = [](int& layer, int& mask, bool clear) {
        if (clear) {
            layer = 0;
            mask = 0;
        }
    };
    switch (PlainLocation(item.location)) {
    case kLower:
        lower = view;
        lowerMask = kLower;
        clearIf(upper, upperMask, (upperMask & kLower) != 0);
        clearIf(middle, middleMask, (middleMask & kLower) != 0);
        break;
    case kUpper:
        upper = view;
        upperMask = kUpper;
        clearIf(lower, lowerMask, (lowerMask & kUpper) != 0);
        clearIf(middle, middleMask, (middleMask & kUpper) != 0);
        break;
    case kMiddle:
        middle = view;
        middleMask = kMiddle;
        clearIf(lower, lowerMask, (lowerMask & kMiddle) != 0);
        clearIf(upper, upperMask, (upperMask & kMiddle) != 0);
        break;
    case 257:
        upper = view;
        lower = 0;
        upperMask = lowerMask = 257;
        // The middle piece stays only if it covers the middle layer alone. Masks 513, 768 and 769
        // all reach into upper or lower, and a mask of 0 is cleared as well.
        clearIf(middle, middleMask, middleMask != kMiddle);
        break;
    case 513:
        middle = view;
        lower = 0;
        middleMask = lowerMask = 513;
        clearIf(upper, upperMask, upperMask != kUpper);
        break;
    case 768:
        upper = view;
        middle = 0;
        upperMask = middleMask = 768;
        clearIf(lower, lowerMask, lowerMask != kLower);
        break;
    case 769:
        // The picture is placed on the lower layer alone, while all three masks record the full
        // cover.
        lower = view;
        upper = 0;
        middle = 0;
        lowerMask = upperMask = middleMask = 769;
        break;
    case kGarment: r.SetRobe(view); break;
    // Any other location leaves the look as it was and asks for no redraw.
    default: return;
    }
    Invalidate();
}

// ---- messages ----

void UIPreviewEquipWnd::Rotate(int step) {
    if (m_renderer == nullptr) {
        return;
    }
    // The low part of m_action, modulo 8, is the direction and the rest is kept. Adding 8 before
    // the modulo prevents a negative result: direction 0 with step -1 gives 7. Action 39 with step
    // 1 wraps to 32, not 40.
    const int direction = (m_renderer->m_action % kDirections + step + kDirections) % kDirections;
    m_renderer->m_action = m_renderer->m_action / kDirections * kDirections + direction;
    Invalidate();
}

int UIPreviewEquipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        // Returns at once, so the base class is not called on a window that was just deleted.
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_PREVIEWEQUIPWND); return 0;
        case CMD_PREVIEW_RESET: LoadPlayerLook(); break;
        case CMD_PREVIEW_ROTATE_LEFT: Rotate(1); break;
        case CMD_PREVIEW_ROTATE_RIGHT: Rotate(-1); break;
        default: break;
        }
        break;
    case UIM_PREVIEWITEM:
        if (a != 0) {
            // The address is read during this call and not kept, so the sender may pass a local
            // record.
            PreviewItem(*reinterpret_cast<const SItemRecord*>(a));
        }
        break;
    case UIM_BINDRECTINFO:
        // The rectangle belongs to the sender and is kept by pointer; StoreInfo later writes the
        // position back through it.
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect != nullptr) {
            const int screenWidth = ModeScreenWidth();
            const int screenHeight = ModeScreenHeight();
            // A position that would put part of the window off screen is replaced, in the stored
            // rectangle too, by the centre. On a 1024 x 768 screen x may be 0 to 744, and the
            // centre is (372, 254).
            if (m_rect->x < 0 || m_rect->x > screenWidth - kWidth || m_rect->y < 0 ||
                m_rect->y > screenHeight - kHeight) {
                m_rect->x = (screenWidth - kWidth) / 2;
                m_rect->y = (screenHeight - kHeight) / 2;
            }
            Move(m_rect->x, m_rect->y);
        }
        break;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
