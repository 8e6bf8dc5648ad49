/*
 * Collects a name, hair style and hair colour for a new character and keeps them in step in two
 * places: a raw byte record and the file paths of a preview. The constructor fills both from the
 * active mode, and OnCreate then adds the controls and sets the bars to match. Scroll messages
 * reach SendMsg, which calls MoveStyleBar or MoveColourBar to update position, preview and record
 * together. OK ends in CheckName, which either reports why the name is refused or copies the
 * record into g_CharacterRecord and asks the mode to make the character. The controls exist only
 * after OnCreate, so messages that use them must come later.
 */
#include "ui/windows/social/ui_make_char_wnd.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/res_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/russia_helper.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/character_record.h"
#include "modes/login/login_mode.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

// The record's job word and the body, head and palette paths all take this one job, so the preview
// shows what the record says.
constexpr int kJob = 0;
constexpr int kPreviewX = 70;
constexpr int kPreviewY = 123;
constexpr int kNameX = 40;
constexpr int kNameY = 142;
constexpr int kOkX = 57;
constexpr int kCancelX = 104;
constexpr int kButtonGap = 5;
constexpr int kLeftArrowX = 20;
constexpr int kRightArrowX = 110;
constexpr int kArrowY = 80;
constexpr int kBarX = 10;
constexpr int kStyleBarY = 190;
constexpr int kColourBarY = 230;
constexpr int kBarLength = 130;
constexpr int kBodyTop = 17;
constexpr int kButtonBarStyle = 2;
constexpr DWORD kStartAlpha = 128;
constexpr DWORD kFullAlpha = 255;
// Message texts.
constexpr int kTurnLeftTip = 2174;
constexpr int kTurnRightTip = 2175;
constexpr int kTitleMsg = 2368;
constexpr int kTaggedNameMsg = 2812;
constexpr int kShortNameMsg = 21;
constexpr int kMixedScriptMsg = 3538;
constexpr int kLongNameMsg = 531;
constexpr int kForbiddenMsg = 20;
constexpr int kNotAsciiMsg = 190;
constexpr int kEdgeBlankMsg = 199;
constexpr int kMinNameLength = 4;
constexpr unsigned kAsciiOnlyService = 1;
constexpr unsigned kRussianService = 14;
// The sex and hair style whose head the path builder lacks.
constexpr int kFemale = 1;
constexpr int kMissingFemaleStyle = 13;
constexpr int kFemaleStyleStandIn = 14;
// Record offsets.
constexpr std::size_t kJobOffset = 64;
constexpr std::size_t kHairStyleOffset = 66;
constexpr std::size_t kHairColourOffset = 84;
constexpr std::size_t kBodyPaletteOffset = 86;
// The name field is kNameField (24) bytes, so it fills bytes 88 to 111 and ends where the six stat
// bytes begin at 112.
constexpr std::size_t kNameOffset = 88;
constexpr std::size_t kStatsOffset = 112;
constexpr char kMakerName[] = "Norvale";
constexpr char kMakerNameLower[] = "norvale";
constexpr char kGmMark[] = "[gm";
constexpr std::size_t kGmMarkLastStart = 2;

CUIResourceMgr* Paths() { return CUIResourceMgr::GetInstance(); }

} // namespace

bool IsSilentlyRefusedName(const std::string& name) {
    if (name.find(kMakerName) != std::string::npos) {
        return true;
    }
    std::string lower = name;
    // The cast to unsigned char matters for bytes of 0x80 and above: where char is signed they are
    // negative, and tolower is undefined for those.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (lower.find(kMakerNameLower) != std::string::npos) {
        return true;
    }
    // The search gives the first match, so "xy[GM]" has its mark at index 2 and is refused, while
    // "abc[gm" has it at 3 and passes.
    const std::size_t mark = lower.find(kGmMark);
    return mark != std::string::npos && mark <= kGmMarkLastStart;
}

UIMakeCharWnd::UIMakeCharWnd() {
    // Slots 0 to 5 hold the stats and slot 7 the hair style, as in the array SendNameAndParams
    // sends back. The array starts zeroed, so a slot the mode leaves alone reads as 0.
    int params[8] = {};
    SendModeRequest(LM_GET_MAKECHAR_PARAMS, reinterpret_cast<std::intptr_t>(params));
    for (int i = 0; i < 6; ++i) {
        // Cut to one byte because the record stores each stat in a single byte.
        m_stats[i] = params[i] & 0xFF;
    }
    m_hairStyle = params[7];
    m_sex = static_cast<BYTE>(g_gameState.GetSex());
    SetWord(50, 100);
    SetWord(54, 100);
    SetWord(58, 100);
    SetWord(60, 100);
    SetWord(kJobOffset, kJob);
    SetWord(72, 1);
    SetWord(74, 1);
    for (int i = 0; i < 6; ++i) {
        m_record[kStatsOffset + i] = static_cast<BYTE>(m_stats[i]);
    }
    // CheckName later copies the whole of m_record over the global record's bytes. Without this
    // line that copy would carry a 0 at the slot offset.
    m_record[SCharacterRecord::kSlotOffset] = g_CharacterRecord.bytes[SCharacterRecord::kSlotOffset];
    m_preview.x = kPreviewX;
    m_preview.y = kPreviewY;
    if (CUIResourceMgr* paths = Paths()) {
        // Layer 0 is the body and layer 1 the head. The first argument picks the file: 0 for the
        // action, 1 for the sprite.
        m_preview.actionPaths[0] = paths->GetBodyPath2(0, kJob, m_sex, 0, 0);
        m_preview.spritePaths[0] = paths->GetBodyPath2(1, kJob, m_sex, 0, 0);
    }
    // Done before the head paths are built and the style word is written, so that neither of them
    // is given style 13.
    if (m_sex == kFemale && m_hairStyle == kMissingFemaleStyle) {
        m_hairStyle = kFemaleStyleStandIn;
    }
    BuildHeadPaths();
    if (Paths() != nullptr && m_preview.bodyPalette != 0) {
        m_preview.bodyPalettePath = Paths()->GetBodyPalettePath(kJob, m_sex, m_preview.bodyPalette, 0, 0);
    }
    // Written after BuildHeadPaths, which may change m_hairStyle, so that the record holds the
    // style the preview shows.
    SetWord(kHairStyleOffset, m_hairStyle);
    m_curAlpha = kStartAlpha;
    SetTargetAlpha(kFullAlpha);
}

// Stores the low byte first: 300 (0x012C) becomes 0x2C at offset and 0x01 at offset + 1. The
// offset is not checked, so offset + 1 must stay below kRecordSize.
void UIMakeCharWnd::SetWord(std::size_t offset, int value) {
    m_record[offset] = static_cast<BYTE>(value & 0xFF);
    m_record[offset + 1] = static_cast<BYTE>(value >> 8 & 0xFF);
}

// Clears the whole field first, so a short name leaves no tail of a longer earlier one. The copy
// stops at 24 bytes, which matters because UIM_DEFAULT calls this before any length check; a name
// that fills the field has no closing zero.
void UIMakeCharWnd::SetName(const std::string& name) {
    std::memset(m_record + kNameOffset, 0, kNameField);
    std::memcpy(m_record + kNameOffset, name.data(), std::min<std::size_t>(name.size(), kNameField));
}

void UIMakeCharWnd::BuildHeadPaths() {
    CUIResourceMgr* paths = Paths();
    if (paths == nullptr) {
        return;
    }
    // The builder may hand back another style than asked for: the one it has.
    m_preview.actionPaths[1] = paths->GetHeadPath(0, kJob, m_sex, m_hairStyle);
    m_preview.spritePaths[1] = paths->GetHeadPath(1, kJob, m_sex, m_hairStyle);
    // Colour 0 leaves the old palette path in place, which does no harm because DrawPreviewLayer
    // ignores the path for colour 0. The path is built after the head paths so that it uses the
    // style they settled on.
    if (m_preview.hairColor != 0) {
        m_preview.headPalettePath = paths->GetHeadPalettePath(m_hairStyle, kJob, m_sex, m_preview.hairColor);
    }
    m_preview.imfPath = paths->GetImfPath(kJob, m_sex, m_hairStyle);
}

void UIMakeCharWnd::OnCreate(int, int height) {
    m_nameEdit = new UIBitmapEditCtrl();
    m_nameEdit->SetBitmap(UIFile("login_interface\\name-edit.bmp"));
    // The control takes its size from the bitmap, so the bitmap has to be set first.
    m_nameEdit->Create(m_nameEdit->GetWidth(), m_nameEdit->GetHeight());
    m_nameEdit->Move(kNameX, kNameY);
    m_nameEdit->m_maxLength = kNameField;
    m_nameEdit->SetId(CMD_OK);
    AddChild(m_nameEdit);
    UIBitmapButton* ok = AddStateButton(*this, UIFile("btn_ok"), kOkX, 0, CMD_OK);
    // The y position depends on the button's own height, so the button is made at y 0 and then
    // moved: in a window 300 high, a button 20 high would land at 300 - 20 - 5 = 275.
    ok->Move(kOkX, height - ok->GetHeight() - kButtonGap);
    UIBitmapButton* cancel = AddStateButton(*this, UIFile("btn_cancel"), kCancelX, 0, CMD_CANCEL);
    cancel->Move(kCancelX, height - cancel->GetHeight() - kButtonGap);
    const std::string left = UIFile("scroll1left.bmp");
    m_leftArrow = AddStateButton3(*this, left, left, left, kLeftArrowX, kArrowY, CMD_TURN_LEFT, MsgStr(kTurnLeftTip));
    const std::string right = UIFile("scroll1right.bmp");
    m_rightArrow =
        AddStateButton3(*this, right, right, right, kRightArrowX, kArrowY, CMD_TURN_RIGHT, MsgStr(kTurnRightTip));
    // The right arrow takes the left arrow's size.
    m_rightArrow->Resize(m_leftArrow->GetWidth(), m_leftArrow->GetHeight());
    m_styleBar = new UIScrollBar();
    m_styleBar->Setup(kBarX, kStyleBarY, UIScrollBar::kHorizontal, kBarLength);
    // Positions 0 to 22 stand for styles 1 to 23; the colour bar's 0 to 7 stand for colours 1 to 8
    // in the same way.
    m_styleBar->SetRange(kMaxHairStyleBar, 1, kMaxHairStyleBar + 1);
    AddChild(m_styleBar);
    m_colourBar = new UIScrollBar();
    m_colourBar->Setup(kBarX, kColourBarY, UIScrollBar::kHorizontal, kBarLength);
    m_colourBar->SetRange(kMaxHairColourBar, 1, kMaxHairColourBar + 1);
    AddChild(m_colourBar);
    // Turns the one-based style and colour into bar positions. Colour 0, the sprite's own palette,
    // has no position of its own and shows at 0, the place of colour 1.
    m_stylePos = std::max(m_hairStyle - 1, 0);
    m_colourPos = std::max(m_preview.hairColor - 1, 0);
    m_styleBar->SetPos(m_stylePos);
    m_colourBar->SetPos(m_colourPos);
    g_windowMgr.SetFocus(m_nameEdit);
    SetDefaultCommand(CMD_OK);
}

void UIMakeCharWnd::OnDraw() {
    DrawBitmap(0, kBodyTop, LoadUIBitmap(UIFile("login_interface\\win_make2.bmp")), false);
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawButtonBar(kButtonBarStyle, 0, 1);
    // The body goes first so that the head is drawn over it.
    DrawPreviewLayer(0);
    DrawPreviewLayer(1);
}

// Draws the body (0) or the head (1) for the current action and frame. The place is the preview
// point plus the layer offset from the imf file, and the head is also moved to meet the body's
// anchor. The layer is skipped if one of its three files cannot be had.
void UIMakeCharWnd::DrawPreviewLayer(int layer) {
    CResMgr& resources = CResMgr::GetInstance();
    auto* imf = resources.GetAs<CImfRes>(m_preview.imfPath.c_str());
    auto* action = resources.GetAs<CActRes>(m_preview.actionPaths[layer].c_str());
    auto* sprite = resources.GetAs<CSprRes>(m_preview.spritePaths[layer].c_str());
    if (imf == nullptr || action == nullptr || sprite == nullptr) {
        return;
    }
    const CActMotion* motion = action->GetMotion(m_curAction, m_curFrame);
    const CImfRes::Offset offset = imf->GetLayerInfo(layer, m_curAction, m_curFrame);
    int dx = offset.x;
    int dy = offset.y;
    if (layer == 1) {
        auto* body = resources.GetAs<CActRes>(m_preview.actionPaths[0].c_str());
        const CActMotion* bodyMotion = body != nullptr ? body->GetMotion(m_curAction, m_curFrame) : nullptr;
        // Joins the head to the body by making their first anchors meet, if both exist and share
        // an attribute. With a body anchor of (0, -40) and a head anchor of (2, -5), the head
        // moves by (-2, -35).
        if (bodyMotion != nullptr && !bodyMotion->anchors.empty() && !motion->anchors.empty() &&
            bodyMotion->anchors[0].attribute == motion->anchors[0].attribute) {
            dx += bodyMotion->anchors[0].x - motion->anchors[0].x;
            dy += bodyMotion->anchors[0].y - motion->anchors[0].y;
        }
    }
    // The sprite's own palette stays in use when the colour is 0 or the separate palette file does
    // not load.
    const DWORD* palette = sprite->m_palette;
    const std::string& palettePath = layer == 0 ? m_preview.bodyPalettePath : m_preview.headPalettePath;
    const int paletteKind = layer == 0 ? m_preview.bodyPalette : m_preview.hairColor;
    if (paletteKind != 0) {
        if (auto* own = resources.GetAs<CPaletteRes>(palettePath.c_str())) {
            palette = own->m_palette;
        }
    }
    const CActClip& clip = motion->GetClip(layer);
    // A negative index means the clip has no image to draw.
    if (clip.spriteIndex < 0) {
        return;
    }
    const CSprImage* image = sprite->GetSprite(clip.spriteType, clip.spriteIndex);
    DrawTexturedRect(m_preview.x + dx, m_preview.y + dy, nullptr, nullptr, image, clip, 1.0f, 0.0f, clip.GetColor(),
                     palette);
}

void UIMakeCharWnd::MoveStyleBar(int position) {
    // Callers pass the old position plus a step, so it can fall outside the bar: 22 + 1 is held at
    // 22, which is style 23.
    m_stylePos = std::clamp(position, 0, kMaxHairStyleBar);
    m_styleBar->SetPos(m_stylePos);
    m_styleBar->Invalidate();
    Invalidate();
    m_hairStyle = m_stylePos + 1;
    // Has to come before the record is written, since it may replace the style just chosen.
    BuildHeadPaths();
    SetWord(kHairStyleOffset, m_hairStyle);
}

void UIMakeCharWnd::MoveColourBar(int position) {
    m_colourPos = std::clamp(position, 0, kMaxHairColourBar);
    m_colourBar->SetPos(m_colourPos);
    m_colourBar->Invalidate();
    Invalidate();
    m_preview.hairColor = m_colourPos + 1;
    // Only the palette depends on the colour, so the head's action and sprite paths are left as
    // they are.
    if (CUIResourceMgr* paths = Paths()) {
        m_preview.headPalettePath = paths->GetHeadPalettePath(m_hairStyle, kJob, m_sex, m_preview.hairColor);
    }
    SetWord(kHairColourOffset, m_preview.hairColor);
}

// Both requests pass the address of a local as an integer, so the mode must take what it needs
// before each call returns.
void UIMakeCharWnd::SendNameAndParams() {
    const std::string name = m_nameEdit->GetText();
    SendModeRequest(LM_SET_CHAR_NAME, reinterpret_cast<std::intptr_t>(name.c_str()));
    int params[8] = {m_stats[0], m_stats[1], m_stats[2],          m_stats[3],
                     m_stats[4], m_stats[5], m_preview.hairColor, m_hairStyle};
    SendModeRequest(LM_SET_MAKECHAR_PARAMS, reinterpret_cast<std::intptr_t>(params));
}

// Applies the rules in order. A tag, a short length or mixed scripts ends the check at once, while
// the word filter, ASCII and edge blank rules are judged together. A name that passes them must
// still fit the field and get past IsSilentlyRefusedName before the character is requested.
void UIMakeCharWnd::CheckName() {
    const std::string name = m_nameEdit->GetText();
    if (HasTextTag(name)) {
        ShowOkBox(MsgStr(kTaggedNameMsg));
        m_nameEdit->SetText("");
        return;
    }
    // Length is counted in bytes, so two double-byte characters make 4 and are long enough.
    if (static_cast<int>(name.size()) < kMinNameLength) {
        ShowOkBox(MsgStr(kShortNameMsg));
        SendNameAndParams();
        return;
    }
    // The one-script rule is the Russian service's: elsewhere it would refuse every name
    // with a blank, a bracket or a double-byte character.
    if (g_clientInfo.ServiceType == kRussianService && !CRussiaHelper::IsSingleScript(name)) {
        ShowOkBox(MsgStr(kMixedScriptMsg));
        return;
    }
    // All three results are taken before any box is shown, so a name that breaks two rules gets a
    // message for each.
    const bool clean = g_forbiddenWordFilter.IsClean(name.c_str());
    const bool ascii = g_clientInfo.ServiceType == kAsciiOnlyService ? CGameState::IsAsciiText(name) : true;
    const bool blank = CGameState::HasEdgeBlank(name);
    if (clean && ascii && !blank) {
        // The longest accepted name is 23 bytes, which leaves a zero at the end of the 24-byte
        // field.
        if (static_cast<int>(name.size()) >= kNameField) {
            ShowOkBox(MsgStr(kLongNameMsg));
            m_nameEdit->SetText("");
            return;
        }
        // Needed here as well as in UIM_DEFAULT, because a click on OK arrives as a plain command
        // and has not stored the name.
        SetName(name);
        std::memcpy(g_CharacterRecord.bytes, m_record, kRecordSize);
        g_CharacterRecord.slot = m_field;
        g_CharacterRecord.sex = m_sex;
        const std::string stored(reinterpret_cast<const char*>(m_record + kNameOffset),
                                 strnlen(reinterpret_cast<const char*>(m_record + kNameOffset), kNameField));
        // No box appears and no request is sent; the dialog stays open with the text still in it.
        if (IsSilentlyRefusedName(stored)) {
            return;
        }
        SendModeRequest(LM_MAKE_CHAR);
        // Destruction is put off because SendNameAndParams below still reads the edit control.
        g_windowMgr.DestroyWindowLater(this);
    } else {
        if (!clean) {
            ShowOkBox(MsgStr(kForbiddenMsg));
        }
        if (!ascii) {
            ShowOkBox(MsgStr(kNotAsciiMsg));
        }
        if (blank) {
            ShowOkBox(MsgStr(kEdgeBlankMsg));
        }
    }
    SendNameAndParams();
}

int UIMakeCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // Stores the text before it is checked, so GetRecord shows the typed name even if
        // CheckName then refuses it.
        SetName(m_nameEdit->GetText());
        SendMsg(this, UIM_COMMAND, m_defaultCmdId, 0, 0, 0);
        return 0;
    case UIM_CANCEL:
        if (m_cancelCmdId != 0) {
            SendMsg(this, UIM_COMMAND, m_cancelCmdId, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: CheckName(); break;
        case CMD_CANCEL:
            g_windowMgr.DestroyWindowLater(this);
            SendModeRequest(LM_REQUEST, kLoginRequestCharSelect);
            break;
        case CMD_TURN_LEFT:
            // Turning steps through eight consecutive actions and wraps round: with base 0, left
            // goes from 7 to 0 and right from 0 to 7.
            m_curAction = m_curAction + 1 >= m_baseAction + kDirections ? m_baseAction : m_curAction + 1;
            Invalidate();
            break;
        case CMD_TURN_RIGHT:
            m_curAction = m_curAction - 1 < m_baseAction ? m_baseAction + kDirections - 1 : m_curAction - 1;
            Invalidate();
            break;
        default: break;
        }
        return 0;
    case UIM_HSCROLL:
    case UIM_SCROLLLEFT:
    case UIM_SCROLLRIGHT: {
        // For UIM_HSCROLL the argument is a signed step added to the position, not a new position;
        // the two arrow messages step by one.
        const int step = message == UIM_HSCROLL ? static_cast<int>(a) : message == UIM_SCROLLLEFT ? -1 : 1;
        if (sender == m_styleBar) {
            MoveStyleBar(m_stylePos + step);
        } else if (sender == m_colourBar) {
            MoveColourBar(m_colourPos + step);
        }
        return 0;
    }
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
