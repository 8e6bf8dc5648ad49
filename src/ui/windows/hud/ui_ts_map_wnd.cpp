/*
 * Builds the world map's controls and turns the pointer, the party list and the route guide's
 * state into marks for the drawing code. World and guide marks live in the global g_worldViewData;
 * party and hover marks belong to the window. Mouse moves set the hovered party mark and a copy of
 * the map under the pointer. A left release opens a list of a dungeon's maps or, failing that,
 * searches for the hovered map. The list answers through SendMsg, where the picked row becomes a
 * search too. After such a search, PlaceNaviControls decides whether the search bar shows.
 */
#include "ui/windows/hud/ui_ts_map_wnd.h"

#include <algorithm>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/navi_result_view.h"

namespace {

constexpr int kDetailsLabelMsg = 2440;
constexpr int kSearchTipMsg = 2196;
constexpr int kNaviTipMsg = 3213;
constexpr int kEditTextMsg = 2210;
// Controls are hidden by moving them here, not by a visibility flag. The edit box is 200 wide, so
// it is its height of 18 that hides it: it ends at y = -82, above the window.
constexpr int kOffScreen = -100;
constexpr int kSelectorWidth = 110;
constexpr int kSelectorListHeight = 67;
constexpr int kEditMaxLength = 60;
constexpr int kPopupFontSize = 14;
constexpr int kGuiding = 2;

std::string UIFile(const std::string& name) { return std::string(kUIFolder) + name; }

// A map file name without its ".rsw" ending.
std::string WithoutExtension(std::string name) {
    // Cuts the last four characters whatever they are, so "abc.rsw" becomes "abc". A name of four
    // characters or fewer stays whole.
    if (name.size() > 4) {
        name.resize(name.size() - 4);
    }
    return name;
}

UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    // The size comes from the bitmaps, so they must be set before Create. The lower bound of 1
    // keeps the button from being created with a zero size.
    button->Create(std::max(button->GetLargestWidth(), 1), std::max(button->GetLargestHeight(), 1));
    return button;
}

} // namespace

UITsMapWnd::UITsMapWnd()
    : m_route1(1, UIFile("worldview_interface\\wv_Airf3.bmp"), 0xAAFFFFFF),
      m_route2(0, UIFile("worldview_interface\\wv_Airf3.bmp"), 0xAAFFFFFF) {}

UITsMapWnd::~UITsMapWnd() {
    FreeHoverMark();
    m_popupRect.reset();
    m_previewRect.reset();
    m_popupTexts.clear();
    m_partyMarks.clear();
}

void UITsMapWnd::OnCreate(int width, int) {
    m_selector = new UIComboBoxDefWnd();
    m_selector->m_listHeight = kSelectorListHeight;
    m_selector->m_interiorRed = m_selector->m_interiorGreen = m_selector->m_interiorBlue = 232;
    m_selector->m_borderRed = m_selector->m_borderGreen = m_selector->m_borderBlue = 100;
    m_selector->Create(kSelectorWidth, m_selectorHeight);
    m_selector->Move(17, 0);
    AddChild(m_selector);
    // Rows are added in world order, so a row number is also a world index. SendMsg relies on this
    // when it stores the selected row in m_curWorld.
    for (const SWorldViewWorld* world : g_worldViewData.m_worlds) {
        m_selector->AddText(world->name, 0);
    }
    const int current = g_worldViewData.SelectWorldOfCurrentMap();
    // An index at or past the world count selects no row.
    if (current < g_worldViewData.GetWorldCount()) {
        m_selector->Select(current);
    }

    // The guide's target, results and route are held outside this window and may have been set
    // before it was created, so they are copied into the world data now.
    g_worldViewData.PrepareForScreen();
    RefreshTargetMark();
    RefreshSearchMarks();
    RefreshRouteMarks();

    UIBitmapButton* close =
        MakeButton(UIFile("basic_interface\\world_close_off.bmp"), UIFile("basic_interface\\world_close_on.bmp"),
                   UIFile("basic_interface\\world_close_on.bmp"));
    close->Move(width - 18, 0);
    close->SetId(CMD_CLOSE);
    close->SetToolTip("ctrl+`");
    AddChild(close);

    m_detailsBox = new UICheckBox();
    m_detailsBox->Create(80, 12);
    m_detailsBox->SetBitmapsAndText(UIFile("checkbox_1.bmp").c_str(), UIFile("checkbox_0.bmp").c_str(),
                                    MsgStr(kDetailsLabelMsg));
    m_detailsBox->SetId(kDetailsCommand);
    m_detailsBox->Move(width - 100, 3);
    // Set quietly because the box only mirrors m_details here; ToggleDetails is the place where
    // the flag changes.
    m_detailsBox->SetCheckQuiet(m_details ? 1 : 0);
    m_detailsBox->SetToolTip("Tab");
    AddChild(m_detailsBox);

    m_searchButton =
        MakeButton(UIFile("navigation_interface\\NaviSearch_A.bmp"), UIFile("navigation_interface\\NaviSearch_B.bmp"),
                   UIFile("navigation_interface\\NaviSearch_C.bmp"));
    m_searchButton->Move(kOffScreen, kOffScreen);
    m_searchButton->SetId(kSearchCommand);
    m_searchButton->SetToolTip(MsgStr(kSearchTipMsg));
    AddChild(m_searchButton);

    const std::string down = UIFile("scroll0down.bmp");
    m_naviButton = MakeButton(down, down, down);
    m_naviButton->Move(kOffScreen, kOffScreen);
    m_naviButton->SetId(kNaviCommand);
    m_naviButton->SetToolTip(MsgStr(kNaviTipMsg));
    AddChild(m_naviButton);

    m_searchEdit = new UIEditCtrl();
    m_searchEdit->Create(200, 18);
    m_searchEdit->Move(kOffScreen, kOffScreen);
    m_searchEdit->m_maxLength = kEditMaxLength;
    m_searchEdit->SetBackColor(232, 232, 232);
    m_searchEdit->SetBorderColor(200, 100, 100);
    m_searchEdit->m_fillAll = 0;
    m_searchEdit->SetText(MsgStr(kEditTextMsg));
    AddChild(m_searchEdit);
    // During replay playback the edit box is disabled but still created, so the code that moves or
    // reads it needs no special case.
    if (IsReplayPlayingBack()) {
        m_searchEdit->m_disabled = 1;
        m_searchEdit->Invalidate();
    }

    // Must come after the button and edit box are created, because PlaceNaviControls moves them
    // without null checks.
    PlaceNaviControls();
    BuildPartyMarks();
}

void UITsMapWnd::PlaceNaviControls() {
    // The bar shows when the navigation window is absent or windowFlag is set. Otherwise the three
    // controls go off screen. Call this again after changing either condition, since nothing here
    // watches them.
    if (g_windowMgr.GetWindow(WID_NAVIGATIONV4WND) == nullptr || g_naviMgr.windowFlag) {
        m_searchButton->Move(335, 0);
        m_naviButton->Move(375, 3);
        m_searchEdit->Move(131, 0);
        g_naviMgr.noWindow = true;
    } else {
        m_searchButton->Move(kOffScreen, kOffScreen);
        m_naviButton->Move(kOffScreen, kOffScreen);
        m_searchEdit->Move(kOffScreen, kOffScreen);
    }
    Invalidate();
}

// ---- Messages ------------------------------------------------------------------------

int UITsMapWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // Only the search box with text in it starts a search; an empty box falls through to the
        // frame's own handling.
        if (sender != nullptr && sender == m_searchEdit && !m_searchEdit->GetText().empty()) {
            StartEditSearch();
            return 0;
        }
        break;
    case UIM_COMMAND:
        switch (a) {
        case kDetailsCommand: ToggleDetails(); return 0;
        case kNaviCommand: OpenNavigation(); return 0;
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_TSMAPWND); return 0;
        case kSearchCommand: StartEditSearch(); return 0;
        default: break;
        }
        break;
    case UIM_COMBO_SELCHANGE:
        // Two lists send this message. The selector's row is a world index, while a row from
        // another sender is taken as a pick from the dungeon pop-up.
        if (sender != nullptr && sender == m_selector) {
            g_worldViewData.m_curWorld = static_cast<int>(a);
            Invalidate();
        } else {
            PickPopupRow(a);
        }
        return 0;
    case UIM_UPDATE:
        // The reset has to come first: BuildPartyMarks appends to the list, so without it names
        // already listed would be added a second time.
        ResetPartyMarks();
        BuildPartyMarks();
        Invalidate();
        return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

void UITsMapWnd::ToggleDetails() {
    m_details = !m_details;
    if (m_detailsBox != nullptr) {
        // The Tab tooltip and the command share this one path, so the box is brought in line with
        // the flag here, without relying on the control having changed itself.
        m_detailsBox->SetCheckQuiet(m_details ? 1 : 0);
        m_detailsBox->Invalidate();
    }
    Invalidate();
}

void UITsMapWnd::OpenNavigation() {
    if (UIWindow* navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND)) {
        // The same command is passed on to the navigation window. The controls are placed
        // afterwards because that window's existence decides where they go.
        navi->SendMsg(this, UIM_COMMAND, kNaviCommand, 0, 0, 0);
    }
    PlaceNaviControls();
}

void UITsMapWnd::StartEditSearch() {
    const std::string text = m_searchEdit != nullptr ? m_searchEdit->GetText() : std::string();
    if (text.empty()) {
        return;
    }
    // The marks are rebuilt only when SetSearchTarget reports success; otherwise the earlier ones
    // stay.
    if (g_naviMgr.SetSearchTarget(text, 0, true)) {
        RefreshSearchMarks();
    }
}

// A row number indexes field->maps directly, since BuildFieldPopup adds one text per map in the
// same order. The field and row are checked again because the selector may have changed the
// current world while the list was open, and the remembered field index would then refer to
// another world.
void UITsMapWnd::PickPopupRow(std::intptr_t row) {
    if (row < 0 || row >= static_cast<std::intptr_t>(m_popupTexts.size())) {
        return;
    }
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (world == nullptr || m_clickedField < 0 || m_clickedField >= static_cast<int>(world->fields.size())) {
        return;
    }
    const SWorldViewField* field = world->fields[static_cast<std::size_t>(m_clickedField)];
    if (row >= static_cast<std::intptr_t>(field->maps.size())) {
        return;
    }
    StartMapSearch(field->maps[static_cast<std::size_t>(row)]->name);
    PlaceNaviControls();
    Invalidate();
}

void UITsMapWnd::StartMapSearch(std::string mapName) {
    // Clearing windowFlag lets PlaceNaviControls hide the search bar when the navigation window
    // exists. That is why the callers run it after this method.
    g_naviMgr.windowFlag = false;
    g_naviMgr.SetSearchTarget(WithoutExtension(std::move(mapName)), 0, false);
    // The navigation window shows the first group and its first result.
    if (auto* navi = dynamic_cast<UINaviResultView*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND))) {
        navi->ShowResultGroup(0);
        navi->SelectResult(0);
    }
}

// ---- Mouse ---------------------------------------------------------------------------

void UITsMapWnd::OnLBtnDown(int, int) {}

void UITsMapWnd::OnMouseMove(int x, int y) {
    // Hover stays frozen while this window holds the mouse capture, and a repeated message for the
    // same point does no work.
    if (g_windowMgr.GetCapture() == this || (x == m_lastMouseX && y == m_lastMouseY)) {
        return;
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
    // UpdateHoveredParty goes first and always invalidates, which also covers the early returns of
    // UpdateHoveredMap, where an old hover mark is dropped without a redraw request.
    UpdateHoveredParty(x, y);
    UpdateHoveredMap(x, y);
}

void UITsMapWnd::OnLBtnUp(int x, int y) {
    // The dungeon list takes precedence over the hovered map, so a dungeon's maps are searched
    // through the list.
    if (BuildFieldPopup(x, y)) {
        OpenFieldPopup(x, y);
        return;
    }
    if (m_hoverMark != nullptr) {
        StartMapSearch(m_hoverMark->mapName);
        PlaceNaviControls();
    }
}

void UITsMapWnd::OnRBtnUp(int, int) {
    if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    }
    m_clickedField = 0;
}

bool UITsMapWnd::BuildFieldPopup(int x, int y) {
    // Emptied before the first return, so a click that misses leaves no rows behind for
    // PickPopupRow to accept.
    m_popupTexts.clear();
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (world == nullptr) {
        return false;
    }
    int index = 0;
    const SWorldViewField* field = world->FindDungeonFieldAt(index, x, y);
    if (field == nullptr) {
        return false;
    }
    // Remembered because the later selection message carries only a row, not the field it belongs
    // to.
    m_clickedField = index;
    for (const SWorldViewMap* map : field->maps) {
        m_popupTexts.push_back(map->firstText);
    }
    // A dungeon field without maps counts as a miss, and OnLBtnUp goes on to the hovered map.
    return !m_popupTexts.empty();
}

void UITsMapWnd::OpenFieldPopup(int x, int y) {
    // An open list is deleted first, so its old rows cannot mix with the new ones.
    if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    }
    UIWindow* popup = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (popup == nullptr) {
        return;
    }
    int widest = 0;
    for (const std::string& text : m_popupTexts) {
        popup->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        widest = std::max(widest, GetTextWidth(text.c_str(), 0, 0, kPopupFontSize));
    }
    popup->SendMsg(this, UIM_SETSELECTION, 0, 0, 0, 0);
    // Three rows give a height of 48; twelve would need 192 and are capped at 160.
    const int height = std::min(kPopupRowHeight * static_cast<int>(m_popupTexts.size()), kPopupMaxHeight);
    const int width = std::max(widest, 1);
    popup->Resize(width, height);
    popup->SendMsg(this, UIM_COMBO_SETTARGET, WID_TSMAPWND, 0, 0, 0);
    int px = x + 2;
    // Keeps the list inside the right edge. With m_w = 1000, a click at x = 950 and a width of
    // 100, 952 + 100 is too far, so px becomes 900. The bottom edge is handled likewise.
    if (px + width > m_w) {
        px = m_w - width;
    }
    int py = y + 1;
    if (py + height > m_h) {
        py = m_h - height;
    }
    popup->Move(px, py);
}

void UITsMapWnd::UpdateHoveredParty(int x, int y) {
    m_hoveredParty = nullptr;
    for (SWorldViewMark& mark : m_partyMarks) {
        // The world is compared as well as the box, because marks of the other worlds are in the
        // same list and their coordinates may overlap. The first match wins.
        if (mark.worldIndex == g_worldViewData.m_curWorld && mark.mapRect.Contains(x, y)) {
            // Points into the std::list, where later push_backs do not move elements. Clearing the
            // list does invalidate it, so ResetPartyMarks also sets the pointer to null.
            m_hoveredParty = &mark;
            break;
        }
    }
    Invalidate();
}

void UITsMapWnd::UpdateHoveredMap(int x, int y) {
    FreeHoverMark();
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (world == nullptr) {
        return;
    }
    int fieldIndex = 0;
    const SWorldViewMap* map = world->FindMapAt(fieldIndex, x, y);
    if (map == nullptr) {
        return;
    }
    // FindMapAt also reports the index of the field that holds the map. The values are copied into
    // the mark, so drawing needs no pointer back into the world data.
    const SWorldViewField* field = world->fields[static_cast<std::size_t>(fieldIndex)];
    m_hoverMark = std::make_unique<SWorldViewMark>();
    m_hoverMark->worldIndex = g_worldViewData.m_curWorld;
    m_hoverMark->fieldNumber = field->id;
    m_hoverMark->mapName = map->name;
    m_hoverMark->mapRect = map->rect;
    m_hoverMark->mapValue = map->value;
    m_hoverMark->fieldRect = field->rect;
    m_hoverMark->fieldValue = field->value;
    Invalidate();
}

void UITsMapWnd::FreeHoverMark() {
    if (m_hoverMark != nullptr) {
        m_hoverMark->names.clear();
        m_hoverMark->mapName.clear();
    }
    m_hoverMark.reset();
}

// ---- Party marks ---------------------------------------------------------------------

void UITsMapWnd::BuildPartyMarks() {
    const int count = g_gameState.GetPartyCount();
    // Without a party, the player alone gets a mark, using the current map name.
    if (count < 1) {
        SWorldViewMark mark;
        mark.mapName = WorldViewCurrentMapName();
        mark.names.push_back(g_gameState.GetPlayerName());
        if (ResolveMarkMap(mark)) {
            m_partyMarks.push_back(mark);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const SPartyMemberRecord member = g_gameState.GetPartyMemberAt(i);
        if (member.accountId == 0 || member.state != 0) {
            continue;
        }
        // There is one mark per map: three members, two of them on the same map, give two marks,
        // one with two names.
        auto it = std::find_if(m_partyMarks.begin(), m_partyMarks.end(),
                               [&](const SWorldViewMark& mark) { return mark.mapName == member.mapName; });
        if (it != m_partyMarks.end()) {
            AddNameToPartyMark(*it, member.name);
            continue;
        }
        SWorldViewMark mark;
        mark.mapName = member.mapName;
        mark.names.push_back(member.name);
        // A member whose map is found in none of the worlds gets no mark.
        if (ResolveMarkMap(mark)) {
            m_partyMarks.push_back(mark);
        }
    }
}

// Searches the worlds in order and stops at the first that has the map. On failure the mark is
// left as it was, and the callers discard it.
bool UITsMapWnd::ResolveMarkMap(SWorldViewMark& mark) const {
    for (int w = 0; w < g_worldViewData.GetWorldCount(); ++w) {
        if (const SWorldViewMap* map = g_worldViewData.GetWorld(w)->FindMapByName(mark.mapName)) {
            mark.worldIndex = w;
            mark.mapRect = map->rect;
            mark.mapValue = map->value;
            return true;
        }
    }
    return false;
}

void UITsMapWnd::AddNameToPartyMark(SWorldViewMark& mark, const std::string& name) { mark.names.push_back(name); }

void UITsMapWnd::ResetPartyMarks() {
    m_partyMarks.clear();
    m_previewTexture = nullptr;
    // The hover mark goes too. OnMouseMove ignores an unchanged position, so it returns only once
    // the pointer moves.
    FreeHoverMark();
    m_popupRect.reset();
    m_previewRect.reset();
    m_hoveredParty = nullptr;
}

// ---- The route guide's marks ---------------------------------------------------------

void UITsMapWnd::RefreshRouteMarks() {
    // Cleared whatever the mode, so a refresh after guiding has ended removes the old route.
    g_worldViewData.ClearRouteMaps();
    if (g_naviMgr.guideMode == kGuiding) {
        for (int i = 0; i < g_naviMgr.GetRouteLength(); ++i) {
            const CNavi_Link* link = g_naviMgr.GetRouteLink(i);
            const CNavi_ObjectList* map = link != nullptr ? link->GetMap() : nullptr;
            // The guide's names have no file ending while the world data is given map file names,
            // hence the added ".rsw". Links without a map are skipped.
            if (map != nullptr) {
                g_worldViewData.AddRouteMap((map->GetName() + ".rsw").c_str());
            }
        }
        if (const CNavi_ObjectList* goal = g_naviMgr.GetGoalMap()) {
            g_worldViewData.AddRouteMap((goal->GetName() + ".rsw").c_str());
        }
    }
    Invalidate();
}

void UITsMapWnd::RefreshTargetMark() {
    Invalidate();
    const std::string name = g_naviMgr.GetSelectedMapName();
    // No selected map means no target, so a previous one is cleared rather than kept.
    if (name.empty()) {
        g_worldViewData.ClearTarget();
        return;
    }
    g_worldViewData.SetTarget((name + ".rsw").c_str());
}

void UITsMapWnd::RefreshSearchMarks() {
    g_worldViewData.ClearSearchMaps();
    for (int i = 0; i < g_naviMgr.GetResultCount(); ++i) {
        const auto [name, count] = g_naviMgr.GetResultMapName(i);
        if (!name.empty()) {
            g_worldViewData.AddSearchMap((name + ".rsw").c_str(), count);
        }
    }
    Invalidate();
}
