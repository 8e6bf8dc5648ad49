/*
 * Draws the current map's picture with marks on it and turns clicks on its buttons into route
 * guides, memo changes or filters. ComputeGeometry fixes one scale and origin when the window is
 * created, and CellToPixelX and CellToPixelY use them to place everything given in cells. Warp,
 * guild and party marks are plain pixel positions painted in OnDraw, while facilities, quests,
 * memos, the boss and the player's head are child buttons. Positions arrive through SendMsg, and
 * button presses end in HandleCommand, which tells them apart by id range.
 */
#include "ui/windows/hud/ui_mini_map_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "graphics/dc_bitmap.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

// The place of a memo being added, in window pixels, written by OnLBtnDown just before it makes
// the edit window.
int g_memoPosX = 0;
int g_memoPosY = 0;

namespace {

constexpr float kPictureSize = 512.0f;
constexpr int kPictureLeft = 2;
constexpr int kPictureTop = 19;
// The picture's top plus its size, 19 + 512; it has to change with either of them.
constexpr float kPictureBottom = 531.0f;
constexpr int kTitleHeight = 18;
constexpr DWORD kGreyArea = 0xFFAAAAAA;
constexpr int kPictureDimming = -50;
// Facility buttons carry kFacilityIdBase plus their table index, and HandleCommand takes ids up to
// this one as facilities.
constexpr int kLastFacilityId = 1999;
// The offsets are taken off both pixel coordinates, which puts a picture's top left corner that
// far left of and above its cell.
constexpr int kMarkOffset = 6;
constexpr int kWarpOffset = 8;
constexpr int kHeadOffset = 13;
constexpr int kBossOffset = 12;
constexpr int kBoxWidth = 100;
constexpr int kBoxHeight = 12;
constexpr int kPlacingCursor = 1;
constexpr int kWarpFacilityKind = 8;
constexpr int kCloseTipMsg = 2741;
constexpr int kMemoTipMsg = 2748;
constexpr int kBossTipMsg = 2749;
constexpr int kHeadTipMsg = 2750;
constexpr int kDeleteMemoMsg = 2751;
constexpr int kQuestTipMsg = 2752;
// Route guide to a cell of a map, walking and warping (options 5), without the window.
constexpr int kGuideToCell = 0;
constexpr int kGuideOptions = 5;
constexpr int kGuideJob = 1002;

// One filter box: its command id, its x, and the message numbers of its label and tooltip.
struct BoxRow {
    int id;
    int x;
    int label;
    int toolTip;
};
constexpr BoxRow kBoxes[] = {{UIMiniMapWnd::kQuestBox, 20, 2742, 2743},
                             {UIMiniMapWnd::kFacilityBox, 120, 2744, 2745},
                             {UIMiniMapWnd::kMemberBox, 220, 2746, 2747}};

std::string UIFile(const std::string& name) { return std::string(kUIFolder) + name; }

// Null when there is no current mode or it is not a game mode, so callers test the result.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The bitmaps are named before Create because the button's size is asked from them. The caller
// still has to give it an id and a place and add it as a child.
UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    return button;
}

UIBitmapButton* MakeButton(const std::string& bitmap) { return MakeButton(bitmap, bitmap, bitmap); }

// A map name cut before its first ".".
std::string BareMapName(const std::string& name) { return name.substr(0, name.find('.')); }

void StartGuideTo(int x, int y) {
    g_naviMgr.StartGuide(BareMapName(g_gameState.GetCurrentMap()), kGuideToCell, kGuideOptions, true, x, y, kGuideJob);
}

} // namespace

UIMiniMapWnd::UIMiniMapWnd() = default;

UIMiniMapWnd::~UIMiniMapWnd() = default;

// On a map of 256 x 512 cells the scale is 1 and m_xOffset is 130, so cell x 100 with offset 6
// gives 100 - 6 + 130 = 224.
int UIMiniMapWnd::CellToPixelX(int cellX, int offset) const {
    return static_cast<int>(m_scale * static_cast<float>(cellX) - static_cast<float>(offset) + m_xOffset);
}

// Cells count upwards and pixels downwards, so the cell is taken off the bottom line: with scale 1
// and m_yBase 531, cell y 100 with offset 6 gives 531 - 106 = 425.
int UIMiniMapWnd::CellToPixelY(int cellY, int offset) const {
    return static_cast<int>(m_yBase - (m_scale * static_cast<float>(cellY) + static_cast<float>(offset)));
}

// Without a map (no size) every cell stands at the picture's bottom left corner.
void UIMiniMapWnd::ComputeGeometry(int w, int h) {
    const int largest = std::max(w, h);
    m_scale = largest > 0 ? kPictureSize / static_cast<float>(largest) : 0.0f;
    m_xOffset = static_cast<float>(kPictureLeft);
    m_yBase = kPictureBottom;
    // The longer side fills all 512 pixels, and the shorter one is centred by half of what it
    // leaves free. A map of 512 x 256 cells leaves 256 pixels, so m_yBase rises by 128 to 403.
    const float half = static_cast<float>(std::abs(w - h)) * 0.5f * m_scale;
    if (w < h) {
        m_xOffset += half;
    } else if (w > h) {
        m_yBase -= half;
    }
}

void UIMiniMapWnd::OnCreate(int width, int height) {
    const CGameMode* mode = GameMode();
    // The geometry comes first because the facility buttons, and quest marks when they are added,
    // are placed by it. Outside a game mode the size is 0 x 0.
    ComputeGeometry(mode != nullptr ? mode->GetAttrWidth() : 0, mode != nullptr ? mode->GetAttrHeight() : 0);
    AddCheckBoxes(width, height);
    AddCloseButton(MsgStr(kCloseTipMsg), width);
    AddBitmapButton123(kMemoCommand, width - 120, height - 23, "minimap\\memo_ready", MsgStr(kMemoTipMsg), true);
    AddFacilityButtons();
    m_bossButton = AddBitmapButton123(kBossId, kOffScreen, kOffScreen, "minimap\\boss", MsgStr(kBossTipMsg), true);
    if (CGameMode* mode = GameMode()) {
        mode->SendQuestMarks();
    }
    // The memo buttons are made before LoadMemos, off the picture until a memo gives them a place.
    AddMemoButtons();
    LoadMemos();
    AddHeadButton();
}

void UIMiniMapWnd::AddCheckBoxes(int, int height) {
    for (const BoxRow& row : kBoxes) {
        UICheckBox* box = AddCheckBoxFixed(row.id, kBoxWidth, kBoxHeight, MsgStr(row.label), row.x, height - 19, true,
                                           MsgStr(row.toolTip));
        (row.id == kQuestBox ? m_questBox : row.id == kFacilityBox ? m_facilityBox : m_memberBox) = box;
    }
}

void UIMiniMapWnd::AddFacilityButtons() {
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    if (towns == nullptr) {
        return;
    }
    const std::string map = g_gameState.GetCurrentMap();
    // The table ends at the first entry without an icon. n also counts the warp entries, so a
    // button's id still leads back to its entry: with a warp at index 1, the buttons on either
    // side get base + 0 and base + 2.
    for (std::uint32_t n = 0;; ++n) {
        const STownInfo info = towns->GetTownInfo(map, n);
        if (info.icon.empty()) {
            break;
        }
        if (info.kind == kWarpFacilityKind) {
            // Warps become painted marks and get no button, so they cannot be clicked and the
            // facility box does not hide them.
            m_marks[kWarpList].push_back({CellToPixelX(info.x, kMarkOffset), CellToPixelY(info.y, kMarkOffset)});
            continue;
        }
        UIBitmapButton* button = MakeButton(info.icon);
        button->SetId(kFacilityIdBase + static_cast<int>(n));
        button->SetToolTip(info.name.c_str());
        button->Move(CellToPixelX(info.x, kMarkOffset), CellToPixelY(info.y, kMarkOffset));
        AddChild(button);
        m_facilityButtons[static_cast<int>(n)] = button;
    }
}

void UIMiniMapWnd::AddMemoButtons() {
    for (int i = 0; i < kMemoCount; ++i) {
        m_memoButtons[static_cast<std::size_t>(i)] =
            AddBitmapButton123(kFirstMemoId + i, kOffScreen, kOffScreen, "minimap\\memopoint", "", true);
    }
}

// The player's head; a head that cannot be loaded leaves a 2 x 2 button off the map.
void UIMiniMapWnd::AddHeadButton() {
    m_headButton = new UIHeadsprButton();
    const std::string sprite = g_gameState.GetMyHeadPath(1);
    m_headButton->SetSpriteName(sprite.c_str());
    m_headButton->SetActName(g_gameState.GetMyHeadPath(0).c_str());
    // The image size is asked only after the sprite and act names are set, as it depends on them.
    const int width = m_headButton->GetImageWidth(0, 0);
    const int height = m_headButton->GetImageHeight(0, 0);
    if (width > 0 && height > 0) {
        m_headButton->Create(width, height);
    } else {
        m_headButton->Create(2, 2);
        m_headButton->Move(kOffScreen, kOffScreen);
    }
    m_headButton->SetId(kHeadId);
    m_headButton->SetToolTip(MsgStr(kHeadTipMsg));
    AddChild(m_headButton);
}

UICheckBox* UIMiniMapWnd::GetCheckBox(int id) const {
    switch (id) {
    case kQuestBox: return m_questBox;
    case kFacilityBox: return m_facilityBox;
    case kMemberBox: return m_memberBox;
    default: return nullptr;
    }
}

void UIMiniMapWnd::OnDraw() {
    const std::string map = g_gameState.GetCurrentMap();
    // Stays 0 0 in the title outside a game mode.
    int cellX = 0;
    int cellY = 0;
    if (const CGameMode* mode = GameMode()) {
        mode->GetPlayerCell(&cellX, &cellY);
    }
    char title[256];
    std::snprintf(title, sizeof(title), "%s ( %s ) %d %d",
                  g_gameState.GetMapDisplayName((map + ".rsw").c_str()).c_str(), map.c_str(), cellX, cellY);
    DrawBackground(kTitleHeight, 0, nullptr);
    DrawTitleBar(false, title, 0);
    // The grey area remains visible when the map has no picture.
    FillRect(kPictureLeft, kPictureTop, static_cast<int>(kPictureSize), static_cast<int>(kPictureSize), kGreyArea);
    if (CBitmapRes* picture = LoadUIBitmap(UIFile("map\\" + map + ".bmp"))) {
        const int size = static_cast<int>(kPictureSize);
        DrawBitmapScaled(kPictureLeft, kPictureTop, size, size, picture, false);
        if (m_dc != nullptr) {
            // Dimmed before the marks are painted, so that they keep their full brightness.
            m_dc->AdjustBrightness(kPictureLeft, kPictureTop, size, size, kPictureDimming);
        }
    }
    DrawMarks(m_marks[kWarpList], "minimap\\warp.bmp");
    // Warps are painted whatever the boxes say; guild and party marks need the member box. Party
    // marks come last and cover a guild mark on the same spot.
    if (m_memberBox != nullptr && m_memberBox->GetCheck() != 0) {
        DrawMarks(m_marks[kGuildList], "minimap\\guild.bmp");
        DrawMarks(m_marks[kPartyList], "minimap\\Party.bmp");
    }
}

void UIMiniMapWnd::DrawMarks(const std::vector<MarkPos>& marks, const char* bitmap) {
    CBitmapRes* picture = LoadUIBitmap(UIFile(bitmap));
    // The marks already hold window pixels with their offset taken off, so no conversion is needed
    // here.
    for (const MarkPos& mark : marks) {
        DrawBitmap(mark.x, mark.y, picture, true);
    }
}

void UIMiniMapWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Only a click in the body, clear of the borders and the bottom row of controls, uses up the
    // placing mode; a click elsewhere leaves it on.
    if (m_placing && x > 1 && y > kTitleHeight && x <= m_w - 2 && y <= m_h - 19) {
        m_placing = false;
        // A memo keeps x 1 at least: the loader takes no memo at x 0.
        g_memoPosX = std::max(x - 6, 1);
        g_memoPosY = y - 6;
        g_windowMgr.MakeWindow(WID_EDITCTRLWND);
    }
}

void UIMiniMapWnd::OnSetCursor(int, int) { SetModeCursor(m_placing ? kPlacingCursor : kCursorArrow); }

int UIMiniMapWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    const int ia = static_cast<int>(a);
    const int ib = static_cast<int>(b);
    switch (message) {
    case UIM_COMMAND: HandleCommand(ia); return 0;
    case UIM_BINDRECTINFO:
        // The record's address arrives as an integer and is followed only if the window manager's
        // rectangle info holds it.
        if (a != 0 && g_windowMgr.GetRectInfo().Holds(reinterpret_cast<const void*>(a))) {
            BindRect(reinterpret_cast<UIWindowRect*>(a));
        }
        return 0;
    case UIM_MINIMAP_SETPLAYER:
        if (m_headButton != nullptr) {
            m_headButton->Move(CellToPixelX(ia, kHeadOffset), CellToPixelY(ib, kHeadOffset));
            Invalidate();
        }
        return 0;
    case UIM_MINIMAP_SETBOSS:
        if (m_bossButton != nullptr) {
            m_bossButton->Move(CellToPixelX(ia, kBossOffset), CellToPixelY(ib, kBossOffset));
            Invalidate();
        }
        return 0;
    // For the mark messages a is the list and b the index or count; SetMark takes the cell from c
    // and d.
    case UIM_MINIMAP_SETMARK: SetMark(ia, ib, static_cast<int>(c), static_cast<int>(d)); return 0;
    case UIM_MINIMAP_SETMARKCOUNT: SetMarkCount(ia, ib); return 0;
    case UIM_MINIMAP_ADDQUEST: AddQuestMark(ia, ib, static_cast<int>(c), static_cast<int>(d)); return 0;
    case UIM_MINIMAP_CLEARQUESTS: ClearQuestMarks(); return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

// Fixed commands are matched first, then the id ranges. The quest range has no upper end, so it is
// tested last.
void UIMiniMapWnd::HandleCommand(int id) {
    switch (id) {
    case kFacilityBox: ShowButtons(m_facilityButtons, kFacilityBox); return;
    case kQuestBox: ShowButtons(m_questButtons, kQuestBox); return;
    // Member marks are painted and have no buttons to hide, so a redraw is enough.
    case kMemberBox: Invalidate(); return;
    case kMemoCommand: m_placing = true; return;
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_MINIMAPWND); return;
    default: break;
    }
    if (id >= kFirstMemoId && id < kFirstMemoId + kMemoCount) {
        DeleteMemo(id - kFirstMemoId);
    } else if (id >= kFacilityIdBase && id <= kLastFacilityId) {
        const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
        // The entry is looked up again by its index, id less the base. An empty icon means there
        // is no such entry, and no guide starts.
        const STownInfo info = towns != nullptr ? towns->GetTownInfo(g_gameState.GetCurrentMap(),
                                                                     static_cast<std::uint32_t>(id - kFacilityIdBase))
                                                : STownInfo{};
        if (!info.icon.empty()) {
            StartGuideTo(info.x, info.y);
        }
    } else if (id >= kFirstQuestId) {
        // These positions are cells, unlike the pixel positions in m_marks, because the guide
        // needs a cell.
        const auto found = m_questPositions.find(id);
        if (found != m_questPositions.end()) {
            StartGuideTo(found->second.x, found->second.y);
        }
    }
}

// A missing box counts as unticked and hides the buttons.
void UIMiniMapWnd::ShowButtons(const std::map<int, UIBitmapButton*>& buttons, int boxId) {
    const UICheckBox* box = GetCheckBox(boxId);
    const int show = box != nullptr && box->GetCheck() != 0 ? 1 : 0;
    for (const auto& [key, button] : buttons) {
        button->SetShow(show);
    }
    Invalidate();
}

void UIMiniMapWnd::DeleteMemo(int index) {
    // Any answer but yes leaves the memo as it is.
    if (g_windowMgr.ShowMessageBox(MsgStr(kDeleteMemoMsg), 2, 1, 0, 0, "message", 280, 120, 0) != CMD_YES) {
        return;
    }
    UIBitmapButton* button = m_memoButtons[static_cast<std::size_t>(index)];
    // The button is cleared and taken off the picture before the memos are saved, and loading them
    // again then sets the buttons from what was stored.
    button->SetToolTip("");
    button->Move(kOffScreen, kOffScreen);
    SaveMemos();
    LoadMemos();
    Invalidate();
}

// Moves a mark that already exists; SetMarkCount has to make room first, since an index beyond the
// list is ignored.
void UIMiniMapWnd::SetMark(int list, int index, int cellX, int cellY) {
    if (list < 0 || list > kWarpList) {
        return;
    }
    std::vector<MarkPos>& marks = m_marks[static_cast<std::size_t>(list)];
    if (index < 0 || index >= static_cast<int>(marks.size())) {
        return;
    }
    const int offset = list == kWarpList ? kWarpOffset : kMarkOffset;
    const MarkPos place{CellToPixelX(cellX, offset), CellToPixelY(cellY, offset)};
    MarkPos& mark = marks[static_cast<std::size_t>(index)];
    // A redraw is asked for only when the pixel changes. At scale 0.5, cells x 100 and 101 with
    // offset 6 give 46 and 46.5, both cut to 46, so that step costs nothing.
    if (mark.x != place.x || mark.y != place.y) {
        mark = place;
        Invalidate();
    }
}

void UIMiniMapWnd::SetMarkCount(int list, int count) {
    if (list < 0 || list > kWarpList || count < 0) {
        return;
    }
    std::vector<MarkPos>& marks = m_marks[static_cast<std::size_t>(list)];
    if (static_cast<std::size_t>(count) == marks.size()) {
        return;
    }
    // Added marks wait off the screen until SetMark places them; a smaller count drops marks from
    // the end, and the others keep their places.
    marks.resize(static_cast<std::size_t>(count), MarkPos{kOffScreen, kOffScreen});
    Invalidate();
}

void UIMiniMapWnd::AddQuestMark(int type, int variant, int cellX, int cellY) {
    // Ids count up from kFirstQuestId by the number of marks. They stay unique because quest marks
    // are removed only all at once.
    const int id = kFirstQuestId + static_cast<int>(m_questButtons.size());
    char name[64];
    // Type 1 and variant 2 name the picture Quest_1_2.bmp.
    std::snprintf(name, sizeof(name), "minimap\\Quest_%d_%d.bmp", type, variant);
    UIBitmapButton* button = MakeButton(UIFile(name));
    button->SetId(id);
    button->SetToolTip(MsgStr(kQuestTipMsg));
    button->Move(CellToPixelX(cellX, kMarkOffset), CellToPixelY(cellY, kMarkOffset));
    AddChild(button);
    m_questButtons[id] = button;
    m_questPositions[id] = MarkPos{cellX, cellY};
    Invalidate();
}

void UIMiniMapWnd::ClearQuestMarks() {
    for (const auto& [id, button] : m_questButtons) {
        // The buttons are taken out of the window while the map still holds their pointers; after
        // the clear, ids start again at kFirstQuestId.
        RemoveChild(button, true);
    }
    m_questButtons.clear();
    m_questPositions.clear();
    Invalidate();
}

// A record that does not hold this window's rectangle on the screen starts from the
// window's defaults.
void UIMiniMapWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    const int screenWidth = ModeScreenWidth();
    const int screenHeight = ModeScreenHeight();
    // The size must match exactly and the whole window must fit: at a width of 516 on a screen 800
    // wide, x may be 0 to 284.
    const bool valid = rect->w == m_w && rect->h == m_h && rect->x >= 0 && rect->x <= screenWidth - rect->w &&
                       rect->y >= 0 && rect->y <= screenHeight - rect->h;
    if (!valid) {
        ResetMiniMapWndRect(*rect, screenWidth);
    }
    // Place and ticks are read after a possible reset, so the defaults reach the window too.
    Move(rect->x, rect->y);
    m_questBox->SetCheckQuiet(rect->showQuest != 0 ? 1 : 0);
    m_facilityBox->SetCheckQuiet(rect->showNpc != 0 ? 1 : 0);
    m_memberBox->SetCheckQuiet(rect->showMember != 0 ? 1 : 0);
}

// Writes into the record that BindRect kept, and does nothing before one is bound. The size goes
// in as well, since BindRect compares it the next time.
void UIMiniMapWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
    m_rect->showQuest = m_questBox->GetCheck() != 0 ? 1 : 0;
    m_rect->showNpc = m_facilityBox->GetCheck() != 0 ? 1 : 0;
    m_rect->showMember = m_memberBox->GetCheck() != 0 ? 1 : 0;
}
