/*
 * Shows one item in detail: picture, name, description, random options, card slots and buttons
 * that depend on the item. UIM_SHOWITEMINFO leads to ShowItem, which copies the record into
 * m_item, derives m_panel and m_optionRows from it and then sets the height; drawing, hit tests
 * and layout all work from these three. Right-clicking a card opens a second window of the derived
 * class, which shows the card through the same message. Pet facts come separately: SetPetFacts
 * stores them and kMsgPetFacts rebuilds the text, after ShowItem has set the item, since ShowItem
 * discards earlier facts. m_ownWindowId lets shared code close whichever of the two windows it
 * runs in.
 */
#include "ui/windows/general/ui_item_collection_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/file.h"
#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kResizeMode = 7;
constexpr int kPanelHeight = 175;
constexpr int kShownHeight = 149;
constexpr int kPreviewHeight = 172;
constexpr int kOutOfSight = -100;
// Buttons are shown or hidden by the formula 100 * shown - 94, which gives y 6 inside the window
// or y -94 above its top edge.
constexpr int kBookShift = 94;
constexpr DWORD kBookFrameMs = 100;
constexpr int kDescWrap = 26;
constexpr int kNarrowService = 6;
constexpr int kLanguageFolderService = 10;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRoundColour = 0xC0C0C0;
constexpr COLORREF kRed = 0x0000FF;
constexpr int kExpiryFormatMsg = 1260;
constexpr int kExpiryLineMsg = 1255;
constexpr int kPetEggMsg = 2865;
constexpr int kPreviewCaptionMsg = 2922;
constexpr int kParamChangeMsg = 64;
constexpr int kIllustMsg = 62;
constexpr int kBookOpenMsg = 94;
constexpr int kPreviewItemMsg = 23;
// The wearable places that can be previewed on the character.
constexpr std::uint32_t kPreviewPlaces[] = {0x1,   0x4,   0x100, 0x101,  0x200,  0x201,  0x300,  0x301,
                                            0x400, 0x800, 0xC00, 0x1000, 0x1400, 0x1800, 0x1C00, 0x2000};
// "책읽기" (read the book).
constexpr char kBookSprite[] = "book\\\xC3\xA5\xC0\xD0\xB1\xE2";
// "책이 없습니다" (there is no book).
constexpr char kNoBookText[] = "\xC3\xA5\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
// Pet facts: "이름 변경됨", "이름 변경되지않음", "레벨 : ", "만복도 : ", "친밀도 : ",
// "악세사리 : 장착됨", "악세사리 : 장착안됨".
constexpr char kRenamed[] = "\xC0\xCC\xB8\xA7 \xBA\xAF\xB0\xE6\xB5\xCA";
constexpr char kNotRenamed[] = "\xC0\xCC\xB8\xA7 \xBA\xAF\xB0\xE6\xB5\xC7\xC1\xF6\xBE\xCA\xC0\xBD";
constexpr char kLevel[] = "\xB7\xB9\xBA\xA7 : ";
constexpr char kHunger[] = "\xB8\xB8\xBA\xB9\xB5\xB5 : ";
constexpr char kIntimacy[] = "\xC4\xA3\xB9\xD0\xB5\xB5 : ";
constexpr char kAccessoryOn[] = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE : \xC0\xE5\xC2\xF8\xB5\xCA";
constexpr char kAccessoryOff[] = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE : \xC0\xE5\xC2\xF8\xBE\xC8\xB5\xCA";

std::string UIFolderFile(const char* rest) { return std::string(kUIFolder) + rest; }

bool LanguageTags() { return g_clientInfo.UseCharsetTags; }

// With no current language, or one without a prefix, the text comes back unchanged.
std::string WithLanguagePrefix(const std::string& text) {
    CLanguage* language = g_clientInfo.CurrentLanguage;
    const char* prefix = language != nullptr ? language->GetLangCodePrefix(true) : "";
    return FormatMsgText("%s%s", {prefix != nullptr ? prefix : "", text});
}

// Turns the third card value of a pet egg into a message number: 3 gives 669, while 0 or 6 falls
// to 2866.
int PetEggMessage(std::int32_t third) {
    switch (third) {
    case 1: return 672;
    case 2: return 673;
    case 3: return 669;
    case 4: return 674;
    case 5: return 675;
    default: return 2866;
    }
}

// Null when no game mode runs or the mode is of another type, so callers must test the result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

// Both ranges include their ends: 9001 and 9499 are reserved, 9000 and 9500 are not. Items in them
// get no card panel in ShowItem and no widened slot test in HitTestCardSlot.
bool IsReservedIdRange(std::int32_t itemId) {
    return (itemId >= 9001 && itemId <= 9499) || (itemId >= 10000 && itemId <= 10999);
}

UIItemCollectionWnd::UIItemCollectionWnd() = default;

UIItemCollectionWnd::~UIItemCollectionWnd() = default;

void UIItemCollectionWnd::OnCreate(int width, int height) {
    m_ownWindowId = WID_ITEMCOLLECTIONWND;
    m_viewer = new UITextViewer();
    m_viewer->Setup(91, 31, width - 98, height - 40, 0);
    m_viewer->m_backColor = 0xFF000000u | SkinChipColor(2, 2);
    AddChild(m_viewer);
    m_closeButton = AddCloseButton("ESC", 0);
    m_viewButton = new UIBitmapButton();
    m_viewButton->SetBitmapName(UIFolderFile("btn_view.bmp").c_str(), 0);
    m_viewButton->SetBitmapName(UIFolderFile("btn_view_a.bmp").c_str(), 1);
    m_viewButton->SetBitmapName(UIFolderFile("btn_view_b.bmp").c_str(), 2);
    // The size is at least 1 by 1, even if the bitmaps report no size.
    m_viewButton->Create(std::max(1, m_viewButton->GetLargestWidth()), std::max(1, m_viewButton->GetLargestHeight()));
    m_viewButton->Move(6, 6);
    m_viewButton->SetId(CMD_VIEW);
    AddChild(m_viewButton);
    const int bookCommands[2] = {CMD_BOOK, CMD_BOOK2};
    const int bookTips[2] = {1294, 1295};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UISpriteButton();
        button->SetSpriteName((std::string(kBookSprite) + ".spr").c_str());
        button->SetActName((std::string(kBookSprite) + ".act").c_str());
        button->Create(std::max(1, button->GetImageWidth(0, 0)), std::max(1, button->GetImageHeight(0, 0)));
        // Both book buttons start out of sight; PlaceBookButtons brings them in once a book from
        // the inventory is shown.
        button->Move(kOutOfSight, kOutOfSight);
        button->SetId(bookCommands[i]);
        button->SetToolTip(MsgStr(bookTips[i]));
        AddChild(button);
        m_bookButtons[i] = button;
    }
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    // The resizer's mode comes back as the first value of UIM_RESIZE_DRAG, where SendMsg compares
    // it with the same constant.
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFolderFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - 17, height - 17);
    AddChild(m_resizer);
    m_bookAnimStart = 0;
}

void UICombinedCardItemCollectionWnd::OnCreate(int width, int height) {
    UIItemCollectionWnd::OnCreate(width, height);
    // Must follow the base call, which sets the id of the ordinary window; in the other order this
    // window's close command would delete the wrong one.
    m_ownWindowId = WID_COMBINEDCARDITEMCOLLECTIONWND;
}

void UIItemCollectionWnd::StoreInfo() {
    // Only position and size are replaced; show and orgHeight are carried over from the old entry.
    if (m_rect != nullptr) {
        *m_rect = UIWindowRect{m_x, m_y, m_w, m_h, m_rect->show, m_rect->orgHeight};
    }
}

// Keeps its own entry, so the card window and the item window remember separate places.
void UICombinedCardItemCollectionWnd::StoreInfo() {
    if (m_combinedRect != nullptr) {
        *m_combinedRect = UIWindowRect{m_x, m_y, m_w, m_h, m_combinedRect->show, m_combinedRect->orgHeight};
    }
}

void UIItemCollectionWnd::OnProcess() {
    // Zero means that no animation runs; PlaceBookButtons sets the start time for a book and zero
    // for other items.
    if (m_bookAnimStart == 0) {
        return;
    }
    const DWORD now = timeGetTime();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 50 it gives 66. Only the second button is redrawn, as only that one is animated.
    if (now - m_bookAnimStart > kBookFrameMs) {
        if (m_bookButtons[1] != nullptr) {
            m_bookButtons[1]->Invalidate();
        }
        m_bookAnimStart = now;
    }
}

// ---- layout ----

int UIItemCollectionWnd::PanelTop() const {
    // The y at which the rows along the bottom edge begin. Option rows come first and count only
    // for an identified item, and the card row lies below them when m_panel is set.
    return m_h - (m_item.identified != 0 ? kRowHeight * m_optionRows : 0) - (m_panel != 0 ? kRowHeight : 0);
}

// Raises the wanted height to the minimum for the current panel and options, then caps it at
// kMaxHeight. It reads m_panel and m_optionRows, so both must be set before the call.
void UIItemCollectionWnd::SetHeight(int height) {
    const int least = (m_panel != 0 ? kPanelHeight : kHeight) + kRowHeight * m_optionRows;
    height = std::min(std::max(height, least), kMaxHeight);
    if (height == m_h) {
        return;
    }
    Resize(m_w, height);
    const int panelOff = m_panel != 0 ? 0 : 1;
    if (m_viewer != nullptr) {
        // Without a card panel the text gains one row height. With the panel, no options and a
        // height of 175, the viewer is 175 - 69 = 106 high and the resizer stands at y 175 - 46 =
        // 129.
        m_viewer->Resize(m_w - 98, height + kRowHeight * panelOff - kRowHeight * m_optionRows - 69);
    }
    if (m_resizer != nullptr) {
        m_resizer->Move(m_w - 17, kRowHeight * panelOff + height - kRowHeight * m_optionRows - 46);
    }
    if (m_viewer != nullptr) {
        m_viewer->SendMsg(this, 7, 0, 0, 0, 0);
    }
}

// Compares id text, refine and cards only; two records that differ just in options or expiry time
// count as the same item.
bool UIItemCollectionWnd::IsSameItem(const SItemRecord& item) const {
    return item.itemIdText == m_item.itemIdText && item.refine == m_item.refine && item.cards == m_item.cards;
}

// ---- drawing ----

void UIItemCollectionWnd::OnDraw() {
    const int top = PanelTop();
    FillRoundBox(0, 0, m_w, top, kWhite);
    DrawRoundBox(3, 3, m_w - 6, top - 6, kRoundColour);
    DrawBitmap(0, 0, LoadUIBitmap(UIFolderFile("basic_interface\\collection_bg.bmp")), true);
    if (!m_picturePath.empty()) {
        DrawBitmap(10, 11, LoadUIBitmap(m_picturePath), true);
    }
    DrawItemName(90, 10, m_item, m_item.identified != 0 ? kBlack : kGrey, 0, 12, false);
    // Without the panel neither option rows nor cards are drawn.
    if (m_panel == 0) {
        return;
    }
    DrawOptions(top);
    if (!m_item.IsNamedItem()) {
        // The card row moves down by the option rows only if these were drawn, which matches
        // PanelTop.
        DrawCards(top + kRowHeight * (m_item.identified != 0 ? m_optionRows : 0));
    }
}

void UIItemCollectionWnd::DrawOptions(int top) {
    if (m_item.identified == 0) {
        return;
    }
    CLuaHost* lua = g_gameState.m_luaState;
    for (int j = 0; j < m_optionRows && j < SItemRecord::kMaxOptions; ++j) {
        const SItemOption& option = m_item.options[static_cast<std::size_t>(j)];
        const int y = top + kRowHeight * j;
        // The row's box is drawn before the checks, so an option without a name still leaves an
        // empty row and the rows below keep their places.
        DrawSysBox(0, y, m_w, kRowHeight);
        std::string format;
        if (lua == nullptr || option.id == 0 ||
            !lua->CallFunction("GetVarOptionName", "d>s", static_cast<int>(option.id), &format) || format.empty()) {
            continue;
        }
        // The Lua function returns a format text, not a finished name; the option's value and
        // param are filled into it here.
        const std::string text =
            FormatMsgText(format.c_str(), {static_cast<int>(option.value), static_cast<int>(option.param)});
        TextOut(12, y + 8, text.c_str(), 0, 0, 12, kBlack);
    }
}

void UIItemCollectionWnd::DrawCards(int top) {
    DrawSysBox(0, top, m_w, kRowHeight);
    const int slots = m_item.GetSlotCount();
    for (int k = 0; k < SItemRecord::kCardSlots; ++k) {
        // Slots are 25 pixels apart, so slot 2 starts at x 54; HitTestCardSlot works back from the
        // same step.
        const int x = 4 + 25 * k;
        const std::int32_t card = m_item.cards[static_cast<std::size_t>(k)];
        // A card is shown even in a slot beyond the item's own count. The count only decides
        // whether a slot without a card looks empty or disabled.
        if (card >= 1) {
            DrawItemIconByName(x, top + 2, std::to_string(card).c_str(), true);
        } else {
            const char* name = k < slots ? "empty_card_slot.bmp" : "disable_card_slot.bmp";
            DrawBitmap(x, top + 2, LoadUIBitmap(UIFolderFile(name)), true);
        }
    }
}

// ---- card slots ----

int UIItemCollectionWnd::HitTestCardSlot(int x, int y, int& balloonX, int& balloonY) const {
    // Returns the slot under a point, or -1 when the point lies outside the row or the slot holds
    // no card. At x 60 the shifted value is 57, so the slot is 2 and the balloon's x is 2 * 25 + 4
    // = 54. The balloon position is filled in even when the result is -1.
    const int shifted = x - 3;
    balloonX = shifted / 25 * 25 + 4;
    balloonY = m_h - 50;
    GetGlobalCoor(balloonX, balloonY);
    if (y <= m_h - 26) {
        return -1;
    }
    int slots = m_item.GetSlotCount();
    // Ordinary equipment may hold cards beyond its own slots, so the test is widened to every card
    // place.
    if (m_item.IsEquipType() && !IsReservedIdRange(m_item.GetItemId()) && !m_item.IsNamedItem()) {
        slots = SItemRecord::kCardSlots;
    }
    for (int k = 0; k < slots && k < SItemRecord::kCardSlots; ++k) {
        // Both ends are excluded, so the single pixel column between two slots, such as x 28, hits
        // neither.
        if (shifted > 25 * k && shifted < 25 * k + 25) {
            return m_item.cards[static_cast<std::size_t>(k)] != 0 ? k : -1;
        }
    }
    return -1;
}

// Builds a bare record around a card's id, marked as identified. The slot is used as an index
// unchecked, so callers must first turn away the -1 of HitTestCardSlot.
SItemRecord UIItemCollectionWnd::CardRecord(int slot) const {
    SItemRecord card;
    card.Clear();
    card.identified = 1;
    card.type = 6;
    card.refine = 0;
    card.SetItemId(m_item.cards[static_cast<std::size_t>(slot)]);
    return card;
}

void UIItemCollectionWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseHover(x, y);
    if (m_panel == 0) {
        return;
    }
    int balloonX = 0;
    int balloonY = 0;
    const int slot = HitTestCardSlot(x, y, balloonX, balloonY);
    CMode* mode = g_modeMgr.GetCurMode();
    if (slot < 0 || mode == nullptr) {
        return;
    }
    const DWORD colour = slot < m_item.GetSlotCount() ? 0xFFFFFFFF : m_item.CountExtraCards();
    mode->ShowBalloonText(CardRecord(slot).GetDisplayName().c_str(), balloonX, balloonY, colour, 0);
}

void UIItemCollectionWnd::OnRBtnDown(int x, int y) {
    int balloonX = 0;
    int balloonY = 0;
    const int slot = HitTestCardSlot(x, y, balloonX, balloonY);
    if (slot < 0) {
        return;
    }
    const SItemRecord card = CardRecord(slot);
    // Marks a card that sits past the item's own slots. ShowItem then skips its closing toggle,
    // hides the view button and passes the card on to an open parameter window.
    const std::intptr_t beyond = slot >= m_item.GetSlotCount() ? 1 : 0;
    if (UIWindow* window = g_windowMgr.MakeWindow(WID_COMBINEDCARDITEMCOLLECTIONWND)) {
        // The card is a local, so the pointer is good only during this call; ShowItem copies the
        // record.
        window->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&card), beyond, 0, 0);
    }
}

void UIItemCollectionWnd::OnLBtnDown(int x, int y) {
    // Only presses right of x 60 and no lower than y 16 reach the frame's own handling; others are
    // ignored.
    if (x > 60 && y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

// ---- showing an item ----

void UIItemCollectionWnd::PlaceViewButton(std::intptr_t beyondSlots) {
    if (m_viewButton == nullptr) {
        return;
    }
    if (beyondSlots != 0) {
        m_viewButton->Move(6, kOutOfSight);
    } else {
        m_viewButton->Move(6, 100 * (IsCardItem(m_item.GetItemId()) ? 1 : 0) - kBookShift);
    }
}

void UIItemCollectionWnd::PlaceBookButtons(bool animate) {
    CGameMode* mode = RunningGameMode();
    // The book buttons are placed only while a game mode runs and the inventory holds the item.
    if (mode == nullptr || !mode->HasInventoryItem(m_item.GetItemId())) {
        return;
    }
    const bool book = IsBookItem(m_item.GetItemId());
    for (int i = 0; i < 2; ++i) {
        if (m_bookButtons[i] != nullptr) {
            // For a book the buttons stand side by side at y 6, the second one button width
            // further right; for other items they lie at y -94.
            m_bookButtons[i]->Move(i * m_bookButtons[i]->GetWidth() + 6, 100 * (book ? 1 : 0) - kBookShift);
        }
    }
    if (animate && m_bookButtons[1] != nullptr) {
        m_bookButtons[1]->m_animate = book ? 1 : 0;
        m_bookAnimStart = book ? timeGetTime() : 0;
    }
}

// The pointer is valid only during the call, as callers often pass a temporary string.
void UIItemCollectionWnd::AddLine(const std::string& text, int wrap) {
    if (m_viewer != nullptr) {
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), wrap, 0, 0);
    }
}

void UIItemCollectionWnd::AddDescription(std::vector<std::string>& lines) const {
    // Appends rather than replaces, which lets ShowPetFacts put the pet's lines above the
    // description.
    const std::vector<std::string>& source = m_item.GetDescription();
    lines.insert(lines.end(), source.begin(), source.end());
}

void UIItemCollectionWnd::ShowItem(const SItemRecord& item, std::intptr_t beyondSlots) {
    // Asking again for the item already shown closes the window. The test must come before m_item
    // is overwritten, and nothing may touch the window after the deletion.
    if (IsSameItem(item) && beyondSlots == 0) {
        g_windowMgr.DeleteWindow(m_ownWindowId);
        return;
    }
    // Level -1 means no pet facts, so those of an earlier item do not turn up with this one.
    m_petLevel = -1;
    m_item = item;
    const std::int32_t id = m_item.GetItemId();
    // The card panel is for identified equipment outside the reserved ids.
    m_panel = m_item.identified != 0 && !IsReservedIdRange(id) && m_item.IsEquipType() ? 1 : 0;
    // The clamp also keeps DrawOptions inside the options array, whatever count the record
    // carries.
    m_optionRows = std::clamp(m_item.optionCount, 0, SItemRecord::kMaxOptions);
    if (!((m_h == 144 && m_panel != 0) || (m_h == kHeight && m_panel == 0))) {
        // SetHeight applies its own minimum: with the panel and no options the 149 asked for here
        // becomes 175, as long as kMaxHeight allows it.
        SetHeight(kRowHeight * m_optionRows + (m_panel != 0 ? kShownHeight : kHeight));
        OnMoved();
    }
    m_picturePath = UIFolderFile("collection\\") + m_item.GetResName() + ".bmp";
    PlaceViewButton(beyondSlots);
    PlaceBookButtons(true);
    if (m_viewer != nullptr) {
        m_viewer->ClearItems();
    }
    const bool tags = LanguageTags();
    const bool narrow = g_clientInfo.ServiceType == kNarrowService;
    if (m_item.expireTime != 0) {
        const std::time_t when = static_cast<std::time_t>(m_item.expireTime);
        std::tm local{};
        // The buffer is zeroed and one byte longer than the limit passed on. A stamp that does not
        // fit makes strftime return 0, and the expiry line is left out.
        char stamp[129] = {};
        // A time the conversion refuses gives no expiry line.
        if (localtime_r(&when, &local) != nullptr && std::strftime(stamp, 128, MsgStr(kExpiryFormatMsg), &local) > 0) {
            std::string timeText = stamp;
            int wrap = narrow ? 24 : 32;
            if (tags) {
                timeText = WithLanguagePrefix(timeText);
                wrap = 32;
            }
            AddLine(FormatMsgText(MsgStr(kExpiryLineMsg), {timeText}), wrap);
        }
    }
    std::vector<std::string> lines;
    AddDescription(lines);
    // Tagged text wraps at 26 whatever the service; without tags the narrow service wraps at 24
    // and the others at 26.
    const int wrap = tags ? kDescWrap : narrow ? 24 : kDescWrap;
    for (const std::string& line : lines) {
        AddLine(tags ? WithLanguagePrefix(line) : line, wrap);
    }
    if (CGameState::IsPetEggItem(id)) {
        // In a pet egg the third card value is a code from 1 to 5 that selects a text, not a card
        // id.
        const std::string egg = FormatMsgText(MsgStr(kPetEggMsg), {MsgStr(PetEggMessage(m_item.cards[2]))});
        AddLine(tags ? WithLanguagePrefix(egg) : egg, wrap);
    }
    Invalidate();
    g_windowMgr.BringToFront(this);
    if (beyondSlots != 0) {
        // The parameter window is only informed if it is already open; it is not created here.
        if (UIWindow* preview = g_windowMgr.GetWindow(WID_ITEMPARAMCHANGEDISPLAYWND)) {
            preview->SendMsg(this, kParamChangeMsg, reinterpret_cast<std::intptr_t>(m_item.itemIdText.c_str()),
                             m_item.identified, 0, 0);
        }
    }
    // The button belongs to the previous item, so it is removed and the pointer cleared before
    // deciding anew; otherwise buttons would pile up over several items.
    if (m_previewButton != nullptr) {
        RemoveChild(m_previewButton, true);
        m_previewButton = nullptr;
    }
    const bool previewable =
        std::find(std::begin(kPreviewPlaces), std::end(kPreviewPlaces), m_item.location) != std::end(kPreviewPlaces);
    if (previewable && m_item.identified != 0) {
        MakePreviewButton();
    }
}

void UIItemCollectionWnd::MakePreviewButton() {
    // Stays false when there is no Lua state, and the button is then made.
    bool effectHat = false;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunctionUntilFailure("IsEffectHatItem", "d>b", static_cast<int>(m_item.GetItemId()), &effectHat);
    }
    if (effectHat) {
        return;
    }
    m_previewButton = new UIBasicButton();
    m_previewButton->Create(77, 16);
    m_previewButton->SetText(77, MsgStr(kPreviewCaptionMsg));
    m_previewButton->Move(9, 117);
    m_previewButton->SetId(CMD_PREVIEW);
    AddChild(m_previewButton);
    // Makes room for the button, which reaches down to y 117 + 16 = 133. A window already 172 or
    // higher keeps its size.
    if (m_h < kPreviewHeight) {
        SetHeight(kPreviewHeight);
    }
    Invalidate();
}

// ---- pet facts ----

void UIItemCollectionWnd::SetPetFacts(int level, int hunger, int intimacy, int accessory, int nameChanged,
                                      const std::string& name) {
    m_petLevel = static_cast<std::int16_t>(level);
    m_petHunger = static_cast<std::int16_t>(hunger);
    m_petIntimacy = static_cast<std::int16_t>(intimacy);
    m_petAccessory = static_cast<std::int16_t>(accessory);
    m_petNameChanged = nameChanged;
    // The name is cut to kNameBytes bytes, and the terminator may land at index kNameBytes, so
    // m_petName needs one byte more than that.
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(kNameBytes));
    std::memcpy(m_petName, name.data(), length);
    m_petName[length] = '\0';
}

void UIItemCollectionWnd::ShowPetFacts() {
    std::vector<std::string> lines;
    // Without pet facts only the description is shown. The facts go in first, so AddDescription
    // places its lines below them.
    if (m_petLevel != -1) {
        lines.emplace_back(m_petName);
        lines.emplace_back(m_petNameChanged != 0 ? kRenamed : kNotRenamed);
        lines.push_back(std::string(kLevel) + std::to_string(m_petLevel));
        lines.push_back(std::string(kHunger) + CGameState::GetPetHungerText(m_petHunger));
        lines.push_back(std::string(kIntimacy) + CGameState::GetPetIntimacyText(m_petIntimacy));
        lines.emplace_back(m_petAccessory != 0 ? kAccessoryOn : kAccessoryOff);
    }
    AddDescription(lines);
    PlaceViewButton(0);
    // Only the positions are refreshed; a running book animation keeps its timing.
    PlaceBookButtons(false);
    if (m_viewer != nullptr) {
        m_viewer->ClearItems();
    }
    for (const std::string& line : lines) {
        AddLine(line, kDescWrap);
    }
    Invalidate();
    g_windowMgr.BringToFront(this);
}

// ---- messages ----

int UIItemCollectionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        // The window is gone after this, so the case returns at once without touching a member.
        case CMD_CLOSE: g_windowMgr.DeleteWindow(m_ownWindowId); return 0;
        case CMD_VIEW:
            if (UIWindow* illust = g_windowMgr.MakeWindow(WID_CARDITEMILLUSTWND)) {
                illust->SendMsg(this, kIllustMsg, reinterpret_cast<std::intptr_t>(m_item.itemIdText.c_str()),
                                m_item.identified, 0, 0);
            }
            return 0;
        case CMD_BOOK:
        case CMD_BOOK2: OpenBook(static_cast<int>(a)); return 0;
        case CMD_PREVIEW:
            if (UIWindow* preview = g_windowMgr.MakeWindow(WID_PREVIEWEQUIPWND)) {
                preview->SendMsg(this, kPreviewItemMsg, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
            }
            return 0;
        default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
        }
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            // The third value is the wanted height; SetHeight keeps it between the item's minimum
            // and kMaxHeight.
            SetHeight(static_cast<int>(c));
        }
        return 0;
    case UIM_SHOWITEMINFO:
        if (a != 0) {
            ShowItem(*reinterpret_cast<const SItemRecord*>(a), b);
        }
        return 0;
    case kMsgPetFacts: ShowPetFacts(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIItemCollectionWnd::OpenBook(int command) {
    std::string path;
    CLanguage* language = g_clientInfo.CurrentLanguage;
    if (g_clientInfo.ServiceType == kLanguageFolderService && language != nullptr) {
        // The language folder is joined without a separator, so its text must end with one.
        // Elsewhere item 11000 is looked up as book\11000.txt.
        path = language->LanguageFolder + "book\\" + m_item.itemIdText + ".txt";
    } else {
        path = "book\\" + m_item.itemIdText + ".txt";
    }
    CFile file;
    // Opened just to learn whether the book exists; the book window gets the item id and the
    // command, which tells it which of the two buttons was pressed.
    if (file.Open(path.c_str(), 0, true, false)) {
        file.Close();
        if (UIWindow* book = g_windowMgr.MakeWindow(WID_BOOKWND)) {
            book->SendMsg(this, kBookOpenMsg, reinterpret_cast<std::intptr_t>(m_item.itemIdText.c_str()), command, 0,
                          0);
        }
        return;
    }
    // The chat is brought up before the line is added, so the red notice can be seen.
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(kNoBookText), kRed, 0, 0);
}

// An invalid entry is reset and the window placed on the screen: the x shifted to the
// screen's centre, the y scaled by the screen's height and kept inside it.
void UIItemCollectionWnd::BindRect(UIWindowRect* rect) {
    // Done before the null test, so a null entry is passed on as well and the window simply stays
    // where it is.
    KeepRect(rect);
    if (rect == nullptr) {
        return;
    }
    const int sw = g_windowMgr.GetUIWidth();
    const int sh = g_windowMgr.GetUIHeight();
    // An entry is taken over only if it has exactly the base size and lies wholly on the screen.
    if (rect->w == kWidth && rect->h == kHeight && rect->x >= 0 && rect->x <= sw - kWidth && rect->y >= 0 &&
        rect->y <= sh - kHeight) {
        Move(rect->x, rect->y);
        return;
    }
    rect->x = 280;
    rect->y = DefaultY();
    rect->w = kWidth;
    rect->h = kHeight;
    // std::clamp needs an upper bound no lower than the lower one, so the bound is held at 0 when
    // the window is larger than the screen. The entry keeps the unscaled default, while the window
    // moves to the adjusted place.
    const int x = std::clamp(ScreenCenterX(rect->x), 0, std::max(0, sw - m_w));
    const int y = std::clamp(ScaleToScreenHeight(rect->y), 0, std::max(0, sh - m_h));
    Move(x, y);
}
