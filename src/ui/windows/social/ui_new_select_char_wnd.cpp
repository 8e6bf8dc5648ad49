/*
 * Runs the character-selection screen: it shows one page of three slots at a time, with figures,
 * details of the chosen character and the buttons to enter, create, delete, rename or move. The
 * selection is held twice, as page and column in the window and as a slot number in the login
 * session, and SelectColumn brings the two together. Clicks and keys arrive in SendMsg; a page
 * change or a step ends as a marker command, so it passes through SelectColumn, which refreshes
 * the details and stores the slot in the registry. Character records belong to the login mode and
 * are looked up by slot when needed, while the figures' views are built once at creation. Requests
 * to the server leave through the login mode or as login packets.
 */
#include "ui/windows/social/ui_new_select_char_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/ui_change_name_wnd.h"

namespace {

constexpr char kFolder[] = "select_character\\";
constexpr char kCurSlotValue[] = "CURSLOT";
constexpr int kMarkerX = 56;
constexpr int kMarkerStep = 165;
constexpr int kMarkerY = 30;
constexpr int kButtonRowY = 334;
constexpr int kButtonGap = 5;
constexpr int kPrevArrowX = 35;
constexpr int kNextArrowX = 528;
constexpr int kArrowY = 93;
constexpr int kPageBallY = 182;
constexpr int kPageBallGap = 10;
constexpr int kFigureStep = 163;
constexpr int kFigureX = 124;
constexpr int kFigureY = 150;
constexpr int kTextWidth = 90;
constexpr int kTextHeight = 15;
constexpr int kMapTextWidth = 250;
constexpr int kMapTextX = 111;
constexpr int kMapTextY = 309;
// A record with this value has no sex of its own and takes the session's.
constexpr int kAccountSex = 99;
constexpr int kMenuWindow = WID_MENUWND;
// Messages.
constexpr int kBlockedMsg = 823;
constexpr int kSecondGroupMsg = 2006;
constexpr int kGroupTailMsg = 2007;
constexpr int kThirdGroupMsg = 2009;
constexpr int kDeleteTimeMsg = 2097;
constexpr int kNoCharMsg = 2797;
constexpr int kDeleteAskMsg = 19;
constexpr int kMoveAskMsg = 2016;
constexpr int kWrongSexMsg = 2420;
constexpr int kWrongSexCode = 40001;
// COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 below is blue.
constexpr COLORREF kLabelColour = 0x0000FF;
constexpr COLORREF kPassedColour = 0xFF0000;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kSmallFont = 11;

std::string SelectFile(const char* name) { return std::string(kUIFolder) + kFolder + name; }

// Base "btn_ok" with look "out" gives "btn_ok_out.bmp" inside the window's folder.
std::string SelectFile(const std::string& base, const char* look) {
    return SelectFile((base + "_" + look + ".bmp").c_str());
}

// Null when there is no current mode or when it is of another kind, so callers test the result
// before using it.
CLoginMode* LoginMode() { return dynamic_cast<CLoginMode*>(g_modeMgr.GetCurMode()); }

// A button of the window's "<base>_out/_over/_press(/_disable).bmp", made at its size.
UIBitmapButton* AddButton(UIWindow& window, const std::string& base, bool withDisabled, int id) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(SelectFile(base, "out").c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(SelectFile(base, "over").c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(SelectFile(base, "press").c_str(), UIBitmapButton::LOOK_PRESSED);
    if (withDisabled) {
        button->SetBitmapName(SelectFile(base, "disable").c_str(), UIBitmapButton::LOOK_DISABLED);
    }
    // The size is taken from the largest of the bitmaps, so they have to be set before this call.
    // Callers place the button afterwards, several of them from its width.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->SetId(id);
    window.AddChild(button);
    return button;
}

// The result points into the session's own list and must not be kept once that list may change.
// Null means the character is not blocked.
const SBlockedChar* FindBlocked(std::int32_t charId) {
    for (const SBlockedChar& blocked : g_gameState.m_loginSession.blockedChars) {
        if (blocked.charId == charId) {
            return &blocked;
        }
    }
    return nullptr;
}

// The comparison is strict and in whole seconds: a time of 1000 has not passed at 1000, but has at
// 1001.
bool HasPassed(std::int64_t time) { return time < static_cast<std::int64_t>(std::time(nullptr)); }

// Disables or enables the button without hiding or showing it: OK, delete and the page
// balls show their disabled bitmap instead.
void SetDisabledLook(UIButton* button, bool disabled) {
    if (button == nullptr) {
        return;
    }
    // The show state is read before SetEnabled and written back after it, so whatever that call
    // does to visibility does not last.
    const int shown = button->GetShow();
    button->SetEnabled(!disabled);
    button->SetShow(shown);
}

} // namespace

UINewSelectCharWnd::UINewSelectCharWnd() {
    const BYTE* values = g_gameState.m_loginSession.slotValues;
    m_slotTotal = values[0] + values[1] + values[2];
    const int highest = GetMaxCharSlot();
    // The account may hold a character beyond its slot total, and that one still needs a page.
    // With a total of 9 and a highest slot of 9, the base is 10, the rounded-up division (10 + 2)
    // / 3 gives 4 pages, and the window has 12 slots.
    const int pageBase = std::max(m_slotTotal, highest + 1);
    // At least one page: the selection and the slot lists index three slots.
    m_pageCount = std::max((pageBase + 2) / kSlotsPerPage, 1);
    m_slotCount = m_pageCount * kSlotsPerPage;
    // Every slot starts as empty; BuildViews clears the flag where it finds a character. These
    // vectors are all sized by m_slotCount, which is what the slot range checks rely on.
    m_empty.assign(static_cast<std::size_t>(m_slotCount), 1);
    m_accessoryCache.assign(static_cast<std::size_t>(m_slotCount), 0);
    m_views.assign(static_cast<std::size_t>(m_slotCount), UISelectCharView{});
    // DrawFigure passes this to the figures as the start time of their animation.
    m_createTime = timeGetTime();
}

UINewSelectCharWnd::~UINewSelectCharWnd() = default;

// The mode writes the record's address through the pointer passed as an argument and returns 0
// when it has none. The record stays the mode's property, so callers look it up again rather than
// store it.
const CHARACTER_INFO* UINewSelectCharWnd::FindChar(int slot) {
    const CHARACTER_INFO* record = nullptr;
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr ||
        mode->SendMsg(LM_GET_CHAR_BY_SLOT, slot, reinterpret_cast<std::intptr_t>(&record), 0, 0) == 0) {
        return nullptr;
    }
    return record;
}

CHARACTER_INFO* UINewSelectCharWnd::FindCharToUpdate(int slot) {
    // The login mode hands out its own list's records, which it keeps writable.
    return const_cast<CHARACTER_INFO*>(FindChar(slot));
}

int UINewSelectCharWnd::GetSelectedSlot() const { return g_gameState.m_loginSession.chosenSlot; }

// A slot outside the window's range counts as empty, so callers may pass any number without
// checking it first.
bool UINewSelectCharWnd::IsSlotEmpty(int slot) const {
    return slot < 0 || slot >= m_slotCount || m_empty[static_cast<std::size_t>(slot)] != 0;
}

void UINewSelectCharWnd::SetSelectedSlot(int slot) {
    // The slot travels as a byte, as the enter request sends it.
    g_gameState.m_loginSession.chosenSlot = slot & 0xFF;
}

void UINewSelectCharWnd::ReadCurSlot() {
    // Set before the registry is touched, so that a missing key, a missing value or one of the
    // wrong type leaves the first slot selected.
    m_page = 0;
    m_slotInPage = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, kCurSlotValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value)) {
        // A stored 7 means page 2, column 1. If the window now has just two pages, the page falls
        // back to 0 while the column stays 1. Comparing as unsigned also turns away huge stored
        // values, before they could become negative as an int.
        const DWORD page = value / kSlotsPerPage;
        m_slotInPage = static_cast<int>(value % kSlotsPerPage);
        m_page = page < static_cast<DWORD>(m_pageCount) ? static_cast<int>(page) : 0;
    }
    RegCloseKey(key);
}

// The inverse of ReadCurSlot: page 2, column 1 is stored as 7. The key is created if it does not
// exist; if it cannot be opened for writing, the function returns and the choice is simply not
// remembered.
void UINewSelectCharWnd::WriteCurSlot() const {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD value = static_cast<DWORD>(m_page * kSlotsPerPage + m_slotInPage);
    RegSetValueExA(key, kCurSlotValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void UINewSelectCharWnd::OnCreate(int, int) {
    // The order matters. CreateControls marks the column and page read here, BuildViews fills the
    // empty flags, and UpdateInfo needs both the created texts and buttons and those flags.
    ReadCurSlot();
    SetSelectedSlot(m_page * kSlotsPerPage + m_slotInPage);
    CreateControls();
    BuildViews();
    UpdateInfo();
    SetDefaultCommand(CMD_OK);
}

void UINewSelectCharWnd::CreateControls() {
    const std::string mark = SelectFile("select_mark.bmp");
    for (int column = 0; column < kSlotsPerPage; ++column) {
        auto* marker = new UISlotBitmap(column, 1);
        marker->SetBitmap(mark.c_str());
        CBitmapRes* picture = LoadUIBitmap(mark);
        // A bitmap that cannot be loaded gives a marker of size zero instead of a null access.
        marker->Create(picture != nullptr ? picture->GetWidth() : 0, picture != nullptr ? picture->GetHeight() : 0);
        marker->Move(kMarkerX + kMarkerStep * column, kMarkerY);
        marker->SetId(kCmdMarker);
        AddChild(marker);
        // The chosen column's marker is sent 0 and the others 1, the same convention SelectColumn
        // uses.
        marker->SendMsg(this, UIM_DRAG_BEGIN, column == m_slotInPage ? 0 : 1, 0, 0, 0);
        m_markers[column] = marker;
    }
    m_ok = AddButton(*this, "btn_ok", true, CMD_OK);
    m_ok->Move(kWidth - m_ok->GetWidth() - kButtonGap, kButtonRowY);
    m_close = AddCloseButton("", kWidth);
    if (m_close != nullptr) {
        // The close button shares its id with other senders of CMD_CANCEL, so SendMsg also
        // compares the sender with m_close before it disconnects.
        m_close->SetId(CMD_CANCEL);
    }
    m_delete = AddButton(*this, "btn_delete", true, kCmdDelete);
    m_delete->Move(kButtonGap, kButtonRowY);
    m_payInfo = AddButton(*this, "btn_payinfo", false, kCmdPayInfo);
    m_payInfo2 = AddButton(*this, "btn_payinfo", false, kCmdPayInfo2);
    // Both buttons take the same place, to the left of OK, which is why OK has to be positioned
    // first.
    for (UIBitmapButton* pay : {m_payInfo, m_payInfo2}) {
        pay->Move(m_ok->GetX() - pay->GetWidth() - kButtonGap, kButtonRowY);
        pay->SetEnabled(false);
    }
    m_reserve = AddButton(*this, "btn_delete_reserve", false, kCmdReserveDelete);
    // This is the same place as the delete button's. UpdateDeleteButtons never enables the two
    // together.
    m_reserve->Move(kButtonGap, kButtonRowY);
    m_reserve->SetEnabled(false);
    m_cancelReserve = AddButton(*this, "btn_delete_cancel", false, kCmdCancelReserve);
    m_cancelReserve->Move(m_delete->GetX() + m_delete->GetWidth() + kButtonGap, kButtonRowY);
    m_cancelReserve->SetEnabled(false);
    // With a single page there is nowhere to turn to, so the arrows are not made and their
    // pointers must not be assumed to be set.
    if (m_pageCount >= 2) {
        m_prevPage = AddButton(*this, "chr_arrow_l", false, kCmdPrevPage);
        m_prevPage->Move(kPrevArrowX, kArrowY);
        m_nextPage = AddButton(*this, "chr_arrow_r", false, kCmdNextPage);
        m_nextPage->Move(kNextArrowX, kArrowY);
    }
    const std::string empty = SelectFile("page_ball_empty.bmp");
    for (int page = 0; page < m_pageCount; ++page) {
        auto* ball = new UIBitmapButton();
        ball->SetBitmapName(empty.c_str(), UIBitmapButton::LOOK_NORMAL);
        ball->SetBitmapName(empty.c_str(), UIBitmapButton::LOOK_HOVER);
        ball->SetBitmapName(SelectFile("page_ball_fill.bmp").c_str(), UIBitmapButton::LOOK_DISABLED);
        const int width = ball->GetLargestWidth();
        ball->Create(width, ball->GetLargestHeight());
        // Centres the row: n balls take n * (width + 10) - 10 pixels, as the last one has no gap
        // after it. Three balls of width 10 take 50, so the row starts at (kWidth - 50) / 2.
        const int left = (kWidth - m_pageCount * (width + kPageBallGap) + kPageBallGap) / 2;
        ball->Move(page * (width + kPageBallGap) + left, kPageBallY);
        ball->SetId(kCmdPageBall);
        // SendMsg reads the page back from here when the ball is clicked, because the balls share
        // one command id.
        ball->m_userValue = page;
        AddChild(ball);
        // The current page's ball is the disabled one: that shows the filled bitmap.
        SetDisabledLook(ball, page == m_page);
        m_pageBalls.push_back(ball);
    }
    // The loop runs one past kDetailTexts, because the last text is the wider one for the map
    // name.
    for (int j = 0; j <= kDetailTexts; ++j) {
        auto* text = new UIStaticText();
        if (j < kDetailTexts) {
            text->Create(kTextWidth, kTextHeight);
            // Texts fill columns of six from top to bottom. Text 8 is in the second column, third
            // row: x = 1 * 156 + 111 = 267, y = 2 * 17 + 201 = 235.
            text->Move(j / 6 * 156 + 111, j % 6 * 17 + 201);
        } else {
            text->Create(kMapTextWidth, kTextHeight);
            text->Move(kMapTextX, kMapTextY);
        }
        AddChild(text);
        m_texts[j] = text;
    }
}

// Walks the slots once, checks each character found and prepares its figure. A character whose job
// does not fit its sex stops the walk, so later slots then keep their empty flag and blank view.
void UINewSelectCharWnd::BuildViews() {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        CHARACTER_INFO* record = FindCharToUpdate(slot);
        if (record == nullptr) {
            continue;
        }
        if (record->sex == kAccountSex) {
            // This is written into the login mode's own record, so later readers of the list see
            // the real sex.
            record->sex = static_cast<BYTE>(g_gameState.m_loginSession.sessionSex);
        }
        if (CGameState::IsJobWrongSex(record->job, record->sex)) {
            // A list the client cannot show: the program ends.
            ShowOkBox(FormatMsgText(MsgStr(kWrongSexMsg), {slot, kWrongSexCode}).c_str());
            SendModeRequest(LM_QUIT);
            return;
        }
        // The id is kept by slot for CancelReserve, which does not look up the record.
        m_slotChars[slot] = record->charId;
        // The flag is chosen by the slot the record itself names. The bound keeps a slot past the
        // last page from writing beyond the flags.
        if (record->slot < m_slotCount) {
            m_empty[record->slot] = 0;
        }
        BuildView(slot, *record);
    }
}

// Turns a record into what DrawFigure needs: position, pose, palettes and the file paths of five
// layers, which are body, head and three head gears. Without a resource manager, position and pose
// are set but the paths stay as they were.
void UINewSelectCharWnd::BuildView(int slot, CHARACTER_INFO& record) {
    UISelectCharView& view = m_views[static_cast<std::size_t>(slot)];
    const int sex = record.sex == kAccountSex ? g_gameState.m_loginSession.sessionSex : record.sex;
    // The position depends on the column alone, so slots 1 and 4 both stand at x = 163 + 124 = 287
    // on their own pages.
    view.x = slot % kSlotsPerPage * kFigureStep + kFigureX;
    view.y = kFigureY;
    view.job = record.job;
    view.sex = sex;
    view.robe = record.robe;
    view.baseAction = record.deleteTime > 0 ? kDeletedAction : 0;
    view.action = view.baseAction;
    view.motion = 0;
    m_accessoryCache[static_cast<std::size_t>(slot)] = record.accessory2;
    CUIResourceMgr* paths = CUIResourceMgr::GetInstance();
    if (paths == nullptr) {
        return;
    }
    // The head paths are built first, and the gear, palette and imf paths below use the same
    // variable, so they follow the style as it stands after those calls.
    int head = record.headStyle;
    view.actionPaths[0] = paths->GetBodyPath2(0, record.job, sex, record.bodyStyle);
    view.spritePaths[0] = paths->GetBodyPath2(1, record.job, sex, record.bodyStyle);
    view.actionPaths[1] = paths->GetHeadPath(0, record.job, sex, head);
    view.spritePaths[1] = paths->GetHeadPath(1, record.job, sex, head);
    // The builder's style is the one the list keeps from now on.
    record.headStyle = static_cast<std::int16_t>(head);
    const int accessories[3] = {record.accessory1, record.accessory2, record.accessory3};
    // Gears 1 to 3 go to layers 2 to 4, each with an action path (first argument 0) and a sprite
    // path (1).
    for (int i = 0; i < 3; ++i) {
        view.gearIds[i] = accessories[i];
        view.actionPaths[2 + i] = paths->GetAccessoryPath(0, record.job, sex, head, accessories[i]);
        view.spritePaths[2 + i] = paths->GetAccessoryPath(1, record.job, sex, head, accessories[i]);
    }
    // A third head gear that takes the hair's place is drawn instead of the head.
    std::string gearSprite;
    std::string gearAction;
    if (g_gameState.GetAccessorySpriteName(record.accessory3, gearSprite, gearAction)) {
        view.actionPaths[1] = gearAction;
        view.spritePaths[1] = gearSprite;
        // The third gear's own layer is emptied, as its picture now sits in the head's layer and
        // would otherwise be drawn twice.
        view.actionPaths[4].clear();
        view.spritePaths[4].clear();
    }
    view.bodyPalette = record.bodyPalette;
    // These jobs get at least body palette 1: a stored 0 becomes 1 and a palette path is built,
    // while a stored 3 stays 3. For other jobs 0 means no body palette path.
    if (record.job >= 4001 && record.job <= 4007) {
        view.bodyPalette = std::max(view.bodyPalette, 1);
    }
    if (view.bodyPalette != 0) {
        view.bodyPalettePath = paths->GetBodyPalettePath(record.job, sex, view.bodyPalette, record.bodyStyle);
    }
    view.hairColor = record.headPalette;
    if (view.hairColor != 0) {
        view.headPalettePath = paths->GetHeadPalettePath(head, record.job, sex, view.hairColor);
    }
    view.imfPath = paths->GetImfPath(record.job, sex, head);
}

// Shows the selected slot's character, or blanks the texts if it has none, and then brings the
// buttons in line. It must run after SetSelectedSlot, since it reads the slot from the session.
void UINewSelectCharWnd::UpdateInfo() {
    const CHARACTER_INFO* record = FindChar(GetSelectedSlot());
    if (record != nullptr) {
        if (CLoginMode* mode = LoginMode()) {
            mode->SetSexAndJobNames(record->sex == kAccountSex ? g_gameState.m_loginSession.sessionSex : record->sex);
        }
        // The longest 64-bit number takes 20 characters with its sign, so 32 bytes are enough for
        // every value printed here.
        char number[32];
        m_texts[0]->SetTextShortened(record->name.c_str());
        m_texts[1]->SetTextShortened(g_gameState.GetJobNameString(record->job).c_str());
        std::snprintf(number, sizeof(number), "%d", record->baseLevel);
        m_texts[2]->SetTextShortened(number);
        std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(record->baseExp));
        m_texts[3]->SetTextShortened(number);
        std::snprintf(number, sizeof(number), "%d", record->hp);
        m_texts[4]->SetTextShortened(number);
        std::snprintf(number, sizeof(number), "%d", record->sp);
        m_texts[5]->SetTextShortened(number);
        for (int i = 0; i < 6; ++i) {
            std::snprintf(number, sizeof(number), "%d", record->attributes[i]);
            m_texts[6 + i]->SetTextShortened(number);
        }
        m_texts[kDetailTexts]->SetTextShortened(g_gameState.GetMapDisplayName(record->lastMap.c_str()).c_str());
    } else {
        for (UIStaticText* text : m_texts) {
            text->SetTextShortened("");
        }
    }
    // OK stays visible on an empty slot and just shows its disabled bitmap.
    SetDisabledLook(m_ok, IsSlotEmpty(GetSelectedSlot()));
    UpdateAddButtons();
    UpdateDeleteButtons();
}

void UINewSelectCharWnd::UpdateAddButtons() {
    const BYTE* values = g_gameState.m_loginSession.slotValues;
    const int openLimit = values[3];
    const int validLimit = values[4];
    for (int column = 0; column < kSlotsPerPage; ++column) {
        const int slot = m_page * kSlotsPerPage + column;
        auto* add = dynamic_cast<UIButton*>(m_markers[column]->GetAddButton());
        if (add != nullptr) {
            // A slot must be empty and below both limits. With limits of 6 and 9, an empty slot 5
            // gets its add button while an empty slot 7 does not.
            add->SetEnabled(slot < validLimit && IsSlotEmpty(slot) && slot < openLimit);
        }
    }
}

// Chooses between three states: an empty slot has none of the buttons, a character without a
// deletion time offers the reservation, and one with a deletion time offers delete and cancel.
void UINewSelectCharWnd::UpdateDeleteButtons() {
    const int slot = GetSelectedSlot();
    if (IsSlotEmpty(slot)) {
        m_reserve->SetEnabled(false);
        m_cancelReserve->SetEnabled(false);
        m_delete->SetEnabled(false);
        return;
    }
    const CHARACTER_INFO* record = FindChar(slot);
    if (record == nullptr) {
        // The slot is flagged as taken but the mode gives no record, so the buttons keep their
        // last state.
        return;
    }
    if (record->deleteTime > 0) {
        m_reserve->SetEnabled(false);
        m_delete->SetEnabled(true);
        m_cancelReserve->SetEnabled(true);
        // SetDisabledLook preserves the show state it finds, so the button has to be enabled
        // first. Until the deletion time has passed it is then seen but cannot be used.
        SetDisabledLook(m_delete, !HasPassed(record->deleteTime));
    } else {
        m_reserve->SetEnabled(true);
        m_delete->SetEnabled(false);
        m_cancelReserve->SetEnabled(false);
    }
}

// Called at the end of OnDraw, so the delete button becomes usable once the time runs out, without
// the player having to select the slot again.
void UINewSelectCharWnd::RefreshDeleteButton() {
    const CHARACTER_INFO* record = FindChar(GetSelectedSlot());
    if (record != nullptr && record->deleteTime >= 1) {
        SetDisabledLook(m_delete, !HasPassed(record->deleteTime));
    }
}

void UINewSelectCharWnd::OnProcess() {
    const int left = g_mouse.GetLBtn();
    // The service menu is closed when the left button is released, wherever that happens.
    if (left == CMouse::BUTTON_RELEASED && g_windowMgr.GetWindow(kMenuWindow) != nullptr) {
        g_windowMgr.DeleteWindow(kMenuWindow);
    }
    // Repaints as long as the left button is in any state other than up.
    if (left != CMouse::BUTTON_UP) {
        Invalidate();
    }
}

// ---- drawing

void UINewSelectCharWnd::OnDraw() {
    // The background goes first, since everything after it is painted on top.
    DrawBitmap(0, 0, LoadUIBitmap(SelectFile("bg_select_character.bmp")), false);
    DrawPageInfo();
    const BYTE* values = g_gameState.m_loginSession.slotValues;
    for (int column = 0; column < kSlotsPerPage; ++column) {
        const int slot = m_page * kSlotsPerPage + column;
        const CHARACTER_INFO* record = FindChar(slot);
        DrawSlotGroupLabel(slot, column);
        if (!IsSlotEmpty(slot) && record != nullptr) {
            if (record->slotMoveCount > 0 || record->renameCount > 0) {
                DrawBitmap(m_markers[column]->GetX() + 6, m_markers[column]->GetY() + 5,
                           LoadUIBitmap(std::string(kUIFolder) + "Add_Ons.bmp"), false);
            }
            DrawFigure(m_views[static_cast<std::size_t>(slot)]);
        } else if (IsSlotEmpty(slot) && (slot >= values[4] || slot >= values[3])) {
            // The counterpart of the add button's rule: an empty slot at or above either limit is
            // shown as closed.
            DrawBitmap(column * kMarkerStep + 77, 92, LoadUIBitmap(SelectFile("slot_closed.bmp")), false);
        }
        // This also sets the view's action, after the figure was drawn, so a changed deletion time
        // alters the pose from the next drawing on.
        DrawDeleteTime(record, slot, column);
    }
    RefreshDeleteButton();
}

void UINewSelectCharWnd::DrawPageInfo() {
    const int count = g_gameState.m_loginSession.charCount;
    char text[32];
    std::snprintf(text, sizeof(text), "%2d / %2d", count, m_slotCount);
    TextOut(477, 182, text, 0, 0, kSmallFont, kBlack);
    if (count != 0) {
        return;
    }
    DrawBitmap(242, 38, LoadUIBitmap(SelectFile("balloon.bmp")), false);
    std::vector<std::string> lines;
    // The hint is wrapped at a length of 20, and its lines are set 13 pixels apart: the first at y
    // 47, the second at 60.
    WrapTextByLength(MsgStr(kNoCharMsg), lines, 20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextOutCentered(242, 47 + 13 * static_cast<int>(i), lines[i].c_str(), 92, 0, kSmallFont, kWhite);
    }
}

void UINewSelectCharWnd::DrawSlotGroupLabel(int slot, int column) {
    const BYTE* values = g_gameState.m_loginSession.slotValues;
    int label = 0;
    // The first three values are the sizes of consecutive slot groups. With 9, 3 and 2, slots 0 to
    // 8 get no label, 9 to 11 the second group's, 12 and 13 the third's, and from 14 on there is
    // none again.
    if (slot >= values[0] && slot < values[0] + values[1]) {
        label = kSecondGroupMsg;
    } else if (slot >= values[0] + values[1] && slot < values[0] + values[1] + values[2]) {
        label = kThirdGroupMsg;
    }
    if (label == 0) {
        return;
    }
    TextOut(column * kFigureStep + 136, 50, MsgStr(label), 0, 0, kSmallFont, kLabelColour);
    TextOut(column * kFigureStep + 142, 63, MsgStr(kGroupTailMsg), 0, 0, kSmallFont, kLabelColour);
}

void UINewSelectCharWnd::DrawDeleteTime(const CHARACTER_INFO* record, int slot, int column) {
    if (record == nullptr || slot < 0 || slot >= m_slotCount) {
        return;
    }
    UISelectCharView& view = m_views[static_cast<std::size_t>(slot)];
    // With no deletion time the pose goes back to normal, which is how a cancelled reservation
    // reaches the figure.
    if (record->deleteTime == 0) {
        view.baseAction = 0;
        view.action = 0;
        return;
    }
    const std::time_t when = static_cast<std::time_t>(record->deleteTime);
    std::tm local{};
    localtime_r(&when, &local);
    // The time is shown in the player's local zone. tm_mon counts from 0, so January needs the
    // added 1.
    const std::string text = FormatMsgText(
        MsgStr(kDeleteTimeMsg), {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
    const int width = GetTextWidth(text.c_str(), 0, 0, 12);
    // Centres the text in a 126-pixel field that starts 64 pixels into the column: a width of 100
    // leaves 13 on the left.
    TextOut(column * kFigureStep + 64 + (126 - width) / 2, 80, text.c_str(), 0, 0, kSmallFont,
            HasPassed(record->deleteTime) ? kPassedColour : kLabelColour);
    view.baseAction = kDeletedAction;
    view.action = kDeletedAction;
}

// ---- messages

void UINewSelectCharWnd::EnterGame() {
    const CHARACTER_INFO* record = FindChar(GetSelectedSlot());
    if (record == nullptr) {
        // Confirming a slot without a character leads to creation instead, by the same command the
        // add button uses.
        SendMsg(this, UIM_COMMAND, kCmdAdd, m_slotInPage, 0, 0);
        return;
    }
    // A character with a deletion time cannot enter, even when that time has already passed.
    if (record->deleteTime > 0) {
        return;
    }
    char name[CGameState::kNameBufferSize] = {};
    // A longer name is cut to leave one byte, and the zeroed buffer supplies the terminator.
    std::memcpy(name, record->name.data(), std::min(record->name.size(), sizeof(name) - 1));
    g_gameState.SetPlayerName(name);
    if (record->sex == kAccountSex) {
        g_gameState.SetSex(g_gameState.m_loginSession.sessionSex);
    } else {
        g_gameState.SetSex(record->sex);
        if (CLoginMode* mode = LoginMode()) {
            mode->SetSexAndJobNames(record->sex);
        }
    }
    // While this is set, page changes and slot steps are ignored. The blocked case clears it
    // again; after a request it stays set, so the selection cannot be paged away while the answer
    // is pending.
    m_busy = 1;
    if (const SBlockedChar* blocked = FindBlocked(record->charId)) {
        ShowOkBox(FormatMsgText(MsgStr(kBlockedMsg), {blocked->text}).c_str());
        m_busy = 0;
        return;
    }
    PlayButtonSound();
    SendModeRequest(LM_REQUEST, LMREQ_CHAR_CHOSEN);
}

void UINewSelectCharWnd::AddOrCreate(int column) {
    if (column != m_slotInPage && column >= 0 && column < kSlotsPerPage) {
        m_slotInPage = column;
        // Acts as if the column's marker had been clicked, so the session's slot is up to date
        // before it is read below.
        SendMsg(m_markers[column], UIM_COMMAND, kCmdMarker, 0, 0, 0);
    }
    const int slot = GetSelectedSlot();
    if (IsSlotEmpty(slot) && slot < g_gameState.m_loginSession.slotValues[4]) {
        g_windowMgr.MakeWindow(WID_NEWMAKECHARWND);
    }
}

void UINewSelectCharWnd::SelectColumn(UIWindow* sender, bool rightButton) {
    if (g_windowMgr.GetModalWindow() != nullptr) {
        return;
    }
    for (UISlotBitmap* marker : m_markers) {
        marker->Invalidate();
    }
    auto* marker = dynamic_cast<UISlotBitmap*>(sender);
    // A sender that is not a marker leaves the column unchanged, and then none of the markers is
    // sent the chosen state.
    if (marker != nullptr) {
        m_slotInPage = marker->GetSlotIndex();
    }
    // Has to come before the menu and UpdateInfo, which both read the slot from the session. Page
    // 2, column 1 gives slot 7.
    SetSelectedSlot(m_page * kSlotsPerPage + m_slotInPage);
    for (UISlotBitmap* other : m_markers) {
        other->SendMsg(this, UIM_DRAG_BEGIN, other == marker ? 0 : 1, 0, 0, 0);
    }
    if (rightButton) {
        ShowServiceMenu();
    }
    UpdateInfo();
    WriteCurSlot();
    Invalidate();
}

void UINewSelectCharWnd::ChoosePage(int page) {
    if (m_busy != 0 || page < 0 || page >= m_pageCount) {
        return;
    }
    for (int i = 0; i < m_pageCount; ++i) {
        SetDisabledLook(m_pageBalls[static_cast<std::size_t>(i)], i == page);
    }
    m_page = page;
    // The column is kept across pages: from slot 2 on page 0, choosing page 1 selects slot 5.
    // m_page must be set by now, because SelectColumn computes the slot from it.
    SendMsg(m_markers[m_slotInPage], UIM_COMMAND, kCmdMarker, 0, 0, 0);
}

// Moves one slot and wraps at both ends. With two pages, a step forward from slot 5 gives slot 0,
// and a step back from slot 0 gives slot 5.
void UINewSelectCharWnd::StepSlot(int step) {
    if (g_windowMgr.GetWindow(kMenuWindow) != nullptr) {
        g_windowMgr.DeleteWindow(kMenuWindow);
    }
    if (g_windowMgr.GetModalWindow() != nullptr || m_busy != 0) {
        return;
    }
    m_slotInPage += step;
    if (m_slotInPage < 0) {
        m_slotInPage = kSlotsPerPage - 1;
        m_page = m_page - 1 < 0 ? m_pageCount - 1 : m_page - 1;
    } else if (m_slotInPage >= kSlotsPerPage) {
        m_slotInPage = 0;
        m_page = m_page + 1 >= m_pageCount ? 0 : m_page + 1;
    }
    // The sender is the window, not a ball, so SendMsg takes the page from the argument.
    SendMsg(this, UIM_COMMAND, kCmdPageBall, m_page, 0, 0);
}

void UINewSelectCharWnd::ShowPayInfo() {
    std::string text;
    // The mode gets the address of the local string to fill in, so the text has to be there when
    // the call returns. If nothing is written, the box is empty.
    SendModeRequest(LM_GET_TEXT100, reinterpret_cast<std::intptr_t>(&text));
    ShowOkBox(text.c_str());
}

// Deletion passes three gates before the request goes out: the character is not blocked, the
// player answers yes, and the e-mail box is closed with OK. Stopping at any of them leaves the
// window open.
void UINewSelectCharWnd::DeleteChar() {
    const int slot = GetSelectedSlot();
    const CHARACTER_INFO* record = IsSlotEmpty(slot) ? nullptr : FindChar(slot);
    if (record == nullptr) {
        return;
    }
    if (const SBlockedChar* blocked = FindBlocked(record->charId)) {
        ShowOkBox(FormatMsgText(MsgStr(kBlockedMsg), {blocked->text}).c_str());
        return;
    }
    if (AskYesNo(MsgStr(kDeleteAskMsg)) != CMD_YES) {
        return;
    }
    m_busy = 1;
    if (g_windowMgr.ShowEmailAddressBox() == CMD_OK) {
        SendModeRequest(LM_REQUEST, LMREQ_DELETE_CHAR);
        // Destruction is deferred because this method is still running on the window and writes
        // m_busy afterwards.
        g_windowMgr.DestroyWindowLater(this);
    }
    m_busy = 0;
}

// Offers what the selected slot allows: moving here when another slot was picked as the source,
// moving from here while the character has moves left, and renaming while it has renames left. The
// source slot itself gets no move items.
void UINewSelectCharWnd::ShowServiceMenu() {
    CLoginMode* mode = LoginMode();
    if (mode == nullptr) {
        return;
    }
    const int slot = GetSelectedSlot();
    const CHARACTER_INFO* record = FindChar(slot);
    bool append = false;
    if (m_moveSource != slot && (slot < m_slotTotal || record != nullptr)) {
        if (m_moveSource != -1) {
            append = mode->AddServiceMenuItem(kMenuMoveHere, append);
        }
        if (record != nullptr && record->slotMoveCount > 0) {
            append = mode->AddServiceMenuItem(kMenuMoveFrom, append);
        }
    }
    if (record != nullptr && record->renameCount > 0) {
        mode->AddServiceMenuItem(kMenuRename, append);
    }
}

void UINewSelectCharWnd::OpenRename() {
    if (const CHARACTER_INFO* record = FindChar(GetSelectedSlot())) {
        UIChangeNameWnd::OpenFor(*record);
    }
}

void UINewSelectCharWnd::TakeRename() {
    CHARACTER_INFO* record = FindCharToUpdate(GetSelectedSlot());
    const SLoginSession& session = g_gameState.m_loginSession;
    // An answer for a character other than the selected one is ignored, so the name is not written
    // to the wrong record.
    if (record == nullptr || record->charId != session.renameCharId) {
        return;
    }
    // The answer's name field is 24 bytes; the name ends at its first zero.
    const std::string& name = session.renameName;
    record->name = name.substr(0, strnlen(name.c_str(), std::min(name.size(), CHARACTER_INFO::kNameSize)));
    m_texts[0]->SetTextShortened(record->name.c_str());
}

void UINewSelectCharWnd::ReserveDelete() {
    const int slot = GetSelectedSlot();
    const CHARACTER_INFO* record = IsSlotEmpty(slot) ? nullptr : FindChar(slot);
    if (record != nullptr) {
        SendLoginPacket(BuildDeleteReserve(record->charId));
    }
}

void UINewSelectCharWnd::CancelReserve() {
    const auto found = m_slotChars.find(GetSelectedSlot());
    // The id comes from the map filled by BuildViews; a slot without an entry sends 0.
    SendLoginPacket(BuildDeleteReserveCancel(found != m_slotChars.end() ? found->second : 0));
}

void UINewSelectCharWnd::MoveHere() {
    const int source = m_moveSource;
    // The source is forgotten before the question is asked, so answering no also ends the move.
    m_moveSource = -1;
    if (AskYesNo(MsgStr(kMoveAskMsg)) != CMD_YES) {
        return;
    }
    if (const CHARACTER_INFO* record = FindChar(source)) {
        SendLoginPacket(BuildMoveCharSlot(source, GetSelectedSlot(), record->slotMoveCount));
    }
}

// The press has to come first, because the move command takes the slot that is selected at that
// moment as its source.
void UINewSelectCharWnd::PickMarker(int column) {
    m_markers[column]->OnLBtnDown(0, 0);
    SendMsg(this, UIM_COMMAND, kCmdMoveFrom, 0, 0, 0);
}

int UINewSelectCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    // While the character-creation window is open, every message is dropped, including those the
    // base class would handle.
    if (g_windowMgr.GetWindow(WID_NEWMAKECHARWND) != nullptr) {
        return 0;
    }
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: EnterGame(); break;
        case CMD_CANCEL:
            // The login mode sends the same id after a refused rename, which leaves the
            // player here; only the title bar's close button goes back to the login.
            if (sender != nullptr && sender == m_close) {
                SendModeRequest(LM_DISCONNECT);
            }
            break;
        case kCmdAdd: AddOrCreate(static_cast<int>(b)); break;
        case kCmdMarker: SelectColumn(sender, b == UISlotBitmap::kRightPick); break;
        case kCmdNextPage:
        case kCmdPrevPage:
            if (m_busy == 0) {
                // The arrows step by one slot, not by a page, so the page changes only when the
                // step crosses its edge.
                SendMsg(this, a == kCmdNextPage ? kMsgNextSlot : kMsgPrevSlot, 0, 0, 0, 0);
            }
            break;
        case kCmdPayInfo:
        case kCmdPayInfo2: ShowPayInfo(); break;
        case kCmdPageBall: {
            // A ball's click carries its page.
            auto* ball = dynamic_cast<UIButton*>(sender);
            ChoosePage(ball != nullptr ? ball->m_userValue : static_cast<int>(b));
            break;
        }
        case CMD_CLOSE: SendModeRequest(LM_DISCONNECT); break;
        case kCmdDelete: DeleteChar(); break;
        case kCmdRename: OpenRename(); break;
        case kCmdRenamed: TakeRename(); break;
        case kCmdReserveDelete: ReserveDelete(); break;
        case kCmdCancelReserve: CancelReserve(); break;
        case kCmdMoveFrom: m_moveSource = GetSelectedSlot(); break;
        case kCmdMoveHere: MoveHere(); break;
        case kCmdPickFirst:
        case kCmdPickFirst + 1:
        // The pick ids are consecutive, so the distance from the first one is the column.
        case kCmdPickLast: PickMarker(static_cast<int>(a - kCmdPickFirst)); break;
        default: break;
        }
        return 0;
    case UIM_DRAG_BEGIN:
        if (a >= 0 && a < kSlotsPerPage) {
            m_slotInPage = static_cast<int>(a);
        }
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    case kMsgPrevSlot: StepSlot(-1); return 0;
    case kMsgNextSlot: StepSlot(1); return 0;
    // The key goes through the same command as the button, so it meets the same checks in
    // DeleteChar.
    case kMsgDeleteKey: return SendMsg(this, UIM_COMMAND, kCmdDelete, 0, 0, 0);
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
