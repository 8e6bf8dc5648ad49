/*
 * Runs character creation from the login mode's template to the request for a new character. The
 * constructor reads the template into m_record, and the controls made by OnCreate send commands to
 * SendMsg, which passes them to the handlers for race, sex, arrows and creation. After a change of
 * job, sex, hair style or colour, UpdatePreview turns m_record into the file paths in m_preview
 * that the drawing reads. TryCreate checks the typed name, stores the record as the current
 * character and only then asks for creation. OnCreate must come before these messages, because the
 * handlers use m_nameEdit without a null check.
 */
#include "ui/windows/social/ui_new_make_char_wnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_time.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr char kFolder[] = "make_character\\";
constexpr int kPreviewX = 475;
constexpr int kPreviewY = 135;
constexpr int kNameX = 440;
constexpr int kNameY = 164;
constexpr int kNameWidth = 110;
constexpr int kNameHeight = 16;
constexpr int kCreateX = 441;
constexpr int kCreateY = 278;
constexpr int kRaceX = 20;
constexpr int kRaceY[2] = {32, 177};
constexpr int kSexX[2] = {474, 514};
constexpr int kSexY = 194;
constexpr int kBadgeX = 28;
constexpr int kBadgeY = 184;
constexpr int kMale = 1;
constexpr int kFemale = 0;
constexpr int kMinNameLength = 4;
constexpr unsigned kAsciiOnlyService = 1;
// The race index selects from this table as well as from m_races, m_raceFigures and kRaceY, so all
// four must keep the same order.
constexpr int kRaceJobs[2] = {0, UINewMakeCharWnd::kFelidJob};
constexpr int kRaceHeadStyle = 1;
constexpr int kRaceSelectedAction = 9;
constexpr DWORD kRaceFrameMs = 60;
// Hair styles and colours.
constexpr int kFelidStyles = 6;
constexpr int kStyles = 23;
constexpr int kColours = 8;
constexpr int kMissingMaleStyle = 13;
constexpr int kMaleStyleStandIn = 14;
// Messages.
constexpr int kShortNameMsg = 21;
constexpr int kTaggedNameMsg = 2812;
constexpr int kForbiddenMsg = 20;
constexpr int kNotAsciiMsg = 190;
constexpr int kEdgeBlankMsg = 199;
constexpr int kLongNameMsg = 531;
constexpr int kTurnLeftTip = 2174;
constexpr int kTurnRightTip = 2175;

std::string MakeFile(const char* name) { return std::string(kUIFolder) + kFolder + name; }

UIBitmapButton* AddButton(UIWindow& window, const std::string& base, int x, int y, int id, int value) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(MakeFile((base + "_out.bmp").c_str()).c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(MakeFile((base + "_over.bmp").c_str()).c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(MakeFile((base + "_press.bmp").c_str()).c_str(), UIBitmapButton::LOOK_PRESSED);
    // The size is taken from the pictures, so their names have to be set before Create.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(id);
    button->m_userValue = value;
    window.AddChild(button);
    return button;
}

// The login mode's make template: six statistics, head palette, head style.
void ReadTemplate(int values[8]) { SendModeRequest(LM_GET_MAKECHAR_PARAMS, reinterpret_cast<std::intptr_t>(values)); }

// The figure's layer files for a job, sex and hair style; the builder's style comes back.
void BuildFigure(UIMakeCharRecord& figure, int job, int sex, int& headStyle, int headPalette) {
    // These fields are filled even when there is no resource manager; the file paths then stay as
    // they were.
    figure.bodyPalette = 0;
    figure.bodyPalettePath.clear();
    figure.hairColor = headPalette;
    CUIResourceMgr* paths = CUIResourceMgr::GetInstance();
    if (paths == nullptr) {
        return;
    }
    figure.actionPaths[0] = paths->GetBodyPath2(0, job, sex, 0);
    figure.spritePaths[0] = paths->GetBodyPath2(1, job, sex, 0);
    figure.actionPaths[1] = paths->GetHeadPath(0, job, sex, headStyle);
    figure.spritePaths[1] = paths->GetHeadPath(1, job, sex, headStyle);
    // Colour 0 has no palette file. The path stays empty, and DrawFigure uses the sprite's own
    // palette because hairColor is not above 0.
    figure.headPalettePath = headPalette > 0 ? paths->GetHeadPalettePath(headStyle, job, sex, headPalette) : "";
    figure.imfPath = paths->GetImfPath(job, sex, headStyle);
}

} // namespace

bool UINewMakeCharWnd::IsFelidMakeable() { return g_gameState.m_externalSettings.allowFelid != 0; }

UINewMakeCharWnd::UINewMakeCharWnd() {
    // The zeros are what the record gets if the request fills nothing in.
    int values[8] = {};
    ReadTemplate(values);
    for (int i = 0; i < 6; ++i) {
        m_stats[i] = values[i];
        m_record.attributes[i] = static_cast<BYTE>(values[i]);
    }
    m_record.baseExp = 0;
    m_record.value48 = 0;
    m_record.hp = 100;
    m_record.maxHp = 100;
    m_record.sp = 100;
    m_record.maxSp = 100;
    m_record.job = 0;
    m_record.headStyle = static_cast<std::int16_t>(values[7]);
    m_record.baseLevel = 1;
    m_record.value74 = 1;
    m_record.shield = 0;
    m_record.accessory2 = 0;
    m_record.accessory3 = 0;
    m_record.headPalette = 0;
    m_record.bodyPalette = 0;
    m_record.slot = static_cast<BYTE>(g_gameState.m_loginSession.chosenSlot);
    m_record.sex = static_cast<BYTE>(g_gameState.m_loginSession.sessionSex);
    // A male character outside the jobs tested here does not start with style 13 but with 14. The
    // swap stands before UpdatePreview so that the first preview is already built with the
    // replacement.
    if (!CGameState::IsJob4217To4221(m_record.job) && m_record.sex == kMale &&
        m_record.headStyle == kMissingMaleStyle) {
        m_record.headStyle = kMaleStyleStandIn;
    }
    m_preview.x = kPreviewX;
    m_preview.y = kPreviewY;
    UpdatePreview();
    for (int race = 0; race < 2; ++race) {
        // A local style is used so that a value handed back by BuildFigure does not alter the
        // player's record. Both race figures are built once, with the session's sex; ChooseSex
        // later rebuilds only the preview.
        int style = kRaceHeadStyle;
        BuildFigure(m_raceFigures[race], kRaceJobs[race], m_record.sex, style, 0);
    }
    m_raceFrameTime = timeGetTime();
}

void UINewMakeCharWnd::OnCreate(int, int) {
    m_nameEdit = new UIEditCtrl2();
    m_nameEdit->Create(kNameWidth, kNameHeight);
    m_nameEdit->Move(kNameX, kNameY);
    // The limit of 23 is one below kNameField, so a name typed up to it passes the length check in
    // TryCreate.
    m_nameEdit->m_maxLength = kMaxTypedName;
    m_nameEdit->SetBackColor(239, 239, 247);
    AddChild(m_nameEdit);
    if (UIBitmapButton* close = AddCloseButton("", kWidth)) {
        // With this id the close button takes the cancel path in SendMsg, which asks for the
        // character selection before the window goes.
        close->SetId(CMD_CANCEL);
    }
    m_create = AddButton(*this, "btn_create", kCreateX, kCreateY, CMD_OK, 0);
    const std::string mark = MakeFile("select_mark_cha_create.bmp");
    const int races = IsFelidMakeable() ? 2 : 1;
    for (int race = 0; race < races; ++race) {
        auto* picture = new UISlotBitmap(race, 0);
        picture->SetBitmap(mark.c_str());
        CBitmapRes* bitmap = LoadUIBitmap(mark);
        // The clickable area is as large as the mark; a bitmap that fails to load gives 0 by 0.
        picture->Create(bitmap != nullptr ? bitmap->GetWidth() : 0, bitmap != nullptr ? bitmap->GetHeight() : 0);
        picture->Move(kRaceX, kRaceY[race]);
        picture->SetId(kCmdRace);
        AddChild(picture);
        // A race picture gets 0 when chosen and 1 when not. The sex buttons below work the other
        // way round, with 1 for the pressed one.
        picture->SendMsg(this, UIM_DRAG_BEGIN, race == m_raceIndex ? 0 : 1, 0, 0, 0);
        m_races[race] = picture;
    }
    const char* sexNames[2] = {"btn_gender_m", "btn_gender_f"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UIBmpRadioBtn();
        const std::string base = MakeFile(sexNames[i]);
        button->SetBitmap((base + "_out.bmp").c_str(), UIBmpRadioBtn::LOOK_NORMAL);
        button->SetBitmap((base + "_over.bmp").c_str(), UIBmpRadioBtn::LOOK_HOVER);
        button->SetBitmap((base + "_press.bmp").c_str(), UIBmpRadioBtn::LOOK_CHECKED);
        button->Create(button->GetWidth(), button->GetHeight());
        button->Move(kSexX[i], kSexY);
        button->SetId(kCmdSex);
        AddChild(button);
        m_sexButtons[i] = button;
    }
    // ChooseSex compares against m_pressedSex, so it has to start out matching the sex in the
    // record.
    m_pressedSex = m_sexButtons[m_record.sex == kMale ? 0 : 1];
    m_pressedSex->SendMsg(this, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    CreateArrows();
    if (IsFelidMakeable()) {
        auto* badge = new UIBitmapButton();
        const std::string name = MakeFile("badge_new.bmp");
        badge->SetBitmapName(name.c_str(), UIBitmapButton::LOOK_NORMAL);
        badge->SetBitmapName(name.c_str(), UIBitmapButton::LOOK_DISABLED);
        badge->Create(badge->GetLargestWidth(), badge->GetLargestHeight());
        badge->Move(kBadgeX, kBadgeY);
        AddChild(badge);
        badge->SetEnabled(false);
        badge->SetShow(1); // disabled, yet shown in its disabled look
    }
    g_windowMgr.SetFocus(m_nameEdit);
    SetDefaultCommand(CMD_OK);
}

void UINewMakeCharWnd::CreateArrows() {
    struct Arrow {
        const char* base;
        int x, y, command, value, tip;
    };
    // The command tells the way to step and the value tells what is stepped, which is why three
    // pairs of arrows share two commands. A tip of 0 means no tooltip.
    const Arrow arrows[6] = {
        {"chr_arrow_rotate_l", 425, 100, kCmdPrev, kArrowTurn, kTurnLeftTip},
        {"chr_arrow_rotate_r", 503, 100, kCmdNext, kArrowTurn, kTurnRightTip},
        {"arrow_box_l", 474, 216, kCmdPrev, kArrowStyle, 0},
        {"arrow_box_r", 514, 216, kCmdNext, kArrowStyle, 0},
        {"arrow_box_l", 474, 238, kCmdPrev, kArrowColour, 0},
        {"arrow_box_r", 514, 238, kCmdNext, kArrowColour, 0},
    };
    for (int i = 0; i < 6; ++i) {
        const Arrow& arrow = arrows[i];
        m_arrows[i] = AddButton(*this, arrow.base, arrow.x, arrow.y, arrow.command, arrow.value);
        if (arrow.tip != 0) {
            m_arrows[i]->SetToolTip(MsgStr(arrow.tip));
        }
    }
}

void UINewMakeCharWnd::UpdatePreview() {
    // BuildFigure needs an int reference while the record holds 16 bits, hence the copy. Writing
    // it back makes the next arrow click step from the style that is really shown.
    int style = m_record.headStyle;
    BuildFigure(m_preview, m_record.job, m_record.sex, style, m_record.headPalette);
    m_record.headStyle = static_cast<std::int16_t>(style);
}

void UINewMakeCharWnd::OnProcess() {
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x30 gives 64
    // ms, enough for the next frame.
    if (now - m_raceFrameTime < kRaceFrameMs) {
        return;
    }
    // The clock restarts from now, so after a long pause the figure moves on by one frame and does
    // not catch up.
    m_raceFrameTime = now;
    int frames = 1;
    if (auto* action = CResMgr::GetInstance().GetAs<CActRes>(m_raceFigures[m_raceIndex].actionPaths[0].c_str())) {
        frames = action->GetMotionCount(kRaceSelectedAction);
    }
    // A missing action file or a count of 0 is treated as one frame, which avoids a division by
    // zero and holds the figure at frame 0.
    m_raceFrame = (m_raceFrame + 1) % std::max(frames, 1);
    Invalidate();
}

// ---- messages

void UINewMakeCharWnd::StoreTemplate() {
    // Both requests carry addresses of locals, so the receiver may use them only while the call
    // runs.
    const std::string typed = m_nameEdit->GetText();
    SendModeRequest(LM_SET_CHAR_NAME, reinterpret_cast<std::intptr_t>(typed.c_str()));
    // The order must match what the constructor reads: six statistics, then palette at index 6 and
    // style at index 7.
    int values[8] = {m_stats[0], m_stats[1], m_stats[2],           m_stats[3],
                     m_stats[4], m_stats[5], m_record.headPalette, m_record.headStyle};
    SendModeRequest(LM_SET_MAKECHAR_PARAMS, reinterpret_cast<std::intptr_t>(values));
}

void UINewMakeCharWnd::TryCreate(UIWindow* sender) {
    // The null test matters because m_races[1] is null where only one race is offered, and a null
    // sender would otherwise match it.
    if (sender != nullptr && (sender == m_races[0] || sender == m_races[1])) {
        return; // a race picture's double click
    }
    const std::string text = m_nameEdit->GetText();
    // The length is counted in bytes, so "abc" with 3 is refused and "abcd" passes.
    if (static_cast<int>(text.size()) < kMinNameLength) {
        ShowOkBox(MsgStr(kShortNameMsg));
        StoreTemplate();
        return;
    }
    if (HasTextTag(text)) {
        ShowOkBox(MsgStr(kTaggedNameMsg));
        return;
    }
    // The ASCII rule applies to service type 1 alone. All three tests run before any message, so a
    // name that breaks several rules gets a box for each of them.
    const bool ascii = g_clientInfo.ServiceType != kAsciiOnlyService || CGameState::IsAsciiText(text);
    const bool clean = g_forbiddenWordFilter.IsClean(text.c_str());
    const bool blank = CGameState::HasEdgeBlank(text);
    if (!ascii || !clean || blank) {
        if (!clean) {
            ShowOkBox(MsgStr(kForbiddenMsg));
        }
        if (!ascii) {
            ShowOkBox(MsgStr(kNotAsciiMsg));
        }
        if (blank) {
            ShowOkBox(MsgStr(kEdgeBlankMsg));
        }
        StoreTemplate();
        return;
    }
    // A name of 23 bytes passes and one of 24 is refused, so the substr below cuts nothing off.
    if (static_cast<int>(text.size()) >= kNameField) {
        ShowOkBox(MsgStr(kLongNameMsg));
        m_nameEdit->SetText("");
        return;
    }
    m_record.name = text.substr(0, kNameField);
    // The record has to be stored before LM_MAKE_CHAR, since that request carries no data of its
    // own.
    StoreCurrentCharacter(m_record);
    // No box appears and the window stays open, but the record has already been stored.
    if (IsSilentlyRefusedName(m_record.name)) {
        return;
    }
    SendModeRequest(LM_MAKE_CHAR);
    // StoreTemplate still reads m_nameEdit after this call, so the destruction has to stay
    // deferred.
    g_windowMgr.DestroyWindowLater(this);
    StoreTemplate();
}

void UINewMakeCharWnd::ChooseRace(UIWindow* sender) {
    if (!IsFelidMakeable() && m_raceIndex == 1) {
        return;
    }
    // The job changes only if the clicked picture is already the one at m_raceIndex, which
    // UIM_DRAG_BEGIN in SendMsg can set beforehand. For another picture the loop below just moves
    // the index.
    if (sender != nullptr && sender == m_races[m_raceIndex]) {
        m_record.job = static_cast<std::int16_t>(kRaceJobs[m_raceIndex]);
        UpdatePreview();
    }
    for (UISlotBitmap* picture : m_races) {
        if (picture != nullptr) {
            picture->Invalidate();
        }
    }
    for (int race = 0; race < 2; ++race) {
        if (m_races[race] == nullptr) {
            continue;
        }
        const bool chosen = m_races[race] == sender;
        m_races[race]->SendMsg(this, UIM_DRAG_BEGIN, chosen ? 0 : 1, 0, 0, 0);
        if (chosen) {
            m_raceIndex = race;
        }
    }
}

void UINewMakeCharWnd::ChooseSex(UIWindow* sender) {
    // A sender that is null or no radio button turns into null here, and a second click on the
    // pressed button changes nothing.
    auto* button = dynamic_cast<UIBmpRadioBtn*>(sender);
    if (button == nullptr || button == m_pressedSex) {
        return;
    }
    if (m_pressedSex != nullptr) {
        m_pressedSex->SendMsg(this, UIM_DRAG_BEGIN, 0, 0, 0, 0);
    }
    button->SendMsg(this, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    m_pressedSex = button;
    m_record.sex = static_cast<BYTE>(button == m_sexButtons[0] ? kMale : kFemale);
    UpdatePreview();
    Invalidate();
}

void UINewMakeCharWnd::StepArrow(int command, int value) {
    const bool back = command == kCmdPrev;
    switch (value) {
    case kArrowTurn:
        if (back) {
            // Eight directions form a ring: back from 7 leads to 0, and forward from 0 leads to 7.
            m_direction = m_direction + 1 >= kDirections ? 0 : m_direction + 1;
        } else {
            m_direction = m_direction - 1 < 0 ? kDirections - 1 : m_direction - 1;
        }
        Invalidate();
        return;
    case kArrowStyle: {
        const int last = CGameState::IsJob4217To4221(m_record.job) ? kFelidStyles : kStyles;
        // Styles run from 1 to last and wrap, so with 23 styles a step back from 1 gives 23 and a
        // step on from 23 gives 1.
        int style = m_record.headStyle + (back ? -1 : 1);
        if (style < 1) {
            style = last;
        } else if (style > last) {
            style = 1;
        }
        m_record.headStyle = static_cast<std::int16_t>(style);
        break;
    }
    case kArrowColour: {
        // Colours have nine values, 0 to 8, because 0 stands for the sprite's own palette. A step
        // back from 0 gives 8.
        int colour = m_record.headPalette + (back ? -1 : 1);
        if (colour < 0) {
            colour = kColours;
        } else if (colour > kColours) {
            colour = 0;
        }
        m_record.headPalette = static_cast<std::int16_t>(colour);
        break;
    }
    default: return;
    }
    // Only style and colour get here; a turn has already returned because it leaves the file paths
    // unchanged.
    UpdatePreview();
    Invalidate();
}

int UINewMakeCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        m_record.name = m_nameEdit->GetText().substr(0, kNameField);
        // The window names itself as sender, which CMD_OK below turns into null so that the test
        // for race pictures is skipped.
        SendMsg(this, UIM_COMMAND, m_defaultCmdId, 0, 0, 0);
        return 0;
    case UIM_DRAG_BEGIN:
        // Values other than 0 and 1 leave the race alone, which keeps m_raceIndex a valid index
        // for the two-entry arrays.
        if (a == 0 || a == 1) {
            m_raceIndex = static_cast<int>(a);
        }
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: TryCreate(sender == this ? nullptr : sender); break;
        case CMD_CANCEL:
            SendModeRequest(LM_REQUEST, LMREQ_CHAR_SELECT);
            g_windowMgr.DestroyWindowLater(this);
            break;
        case kCmdRace: ChooseRace(sender); break;
        case kCmdSex: ChooseSex(sender); break;
        case kCmdNext:
        case kCmdPrev: StepArrow(static_cast<int>(a), static_cast<int>(b)); break;
        default: break;
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
