/*
 * Runs the navigation window: the search with its groups and members, the route commands, and the
 * switch between small, full and hidden. What it shows is decided by g_naviMgr rather than by the
 * window: windowFlag picks the small form, windowPage 0 the search page and other pages the guide
 * layout, and noWindow hides it. Handlers change that state first and then call Refresh or a
 * layout method, which moves the controls to match. Input enters through SendMsg, which also
 * records commands for replays. Controls that a view does not use are parked outside the window,
 * not removed. The world map and the route list are told of changes when they are open.
 */
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

#include <algorithm>

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "ui/windows/hud/world_view_data.h"

namespace {

constexpr int kTitleCloseTip = 3045;
constexpr int kMaximizeTip = 2203;
constexpr int kMinimizeTip = 2204;
constexpr int kHelpTip = 2205;
constexpr int kRoadIconTip = 3211;
constexpr int kFileTip = 2201;
constexpr int kBackTip = 3208;
constexpr int kRouteListTip = 3205;
constexpr int kSearchTip = 2196;
constexpr int kServiceTip = 3212;
constexpr int kShareTip = 3206;
constexpr int kDirectionsTip = 2197;
constexpr int kCountTextMsg = 3207;
constexpr int kGroupCountMsg = 3210;
constexpr int kCategoryMsgs[] = {2206, 2207, 2208, 2209};
constexpr int kStopGuideMsg = 2239;
// The count classes: 100 and more, 50 to 99, 20 to 49, 5 to 19, 1 to 4.
constexpr int kCountClassMsgs[] = {2449, 2450, 2451, 2452, 2453};
// Serves two purposes: the place where unused controls are parked, and the x and y of a search
// result that has no cell, which ShowGroup tests for.
constexpr int kAway = -1000;
constexpr int kMaxEditLength = 30;
// A row is formatted into 50 bytes: 49 and the terminator.
constexpr std::size_t kRowBytes = 49;
// Icon styles run from 1 to this number; SetRoadIcon ignores others.
constexpr int kMaxRoadIcon = 8;
constexpr DWORD kAlphaFull = 255;
constexpr DWORD kAlphaSmall = 170;
constexpr int kComboListHeight = 67;
// Must not exceed the number of entries in kCategoryMsgs, which OnCreate indexes up to this count.
constexpr int kComboRowCount = 4;

std::string NaviPicture(const char* name) { return std::string(kUIFolder) + "navigation_interface3\\" + name; }

std::string FitRow(const std::string& text) {
    if (text.size() <= kRowBytes) {
        return text;
    }
    // Cuts at 49 bytes or just before, so that a multi-byte character of the current code page is
    // never split.
    return text.substr(0, FitToCharBoundary(text, kRowBytes, GetACP()));
}

UIBitmapButton* MakeButton(UIWindow& parent, int id, const std::string& normal, const std::string& over,
                           const std::string& press, const std::string& disabled, int toolTip) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(over.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(press.c_str(), UIBitmapButton::LOOK_PRESSED);
    // An empty name leaves the disabled look unset.
    if (!disabled.empty()) {
        button->SetBitmapName(disabled.c_str(), UIBitmapButton::LOOK_DISABLED);
    }
    // The size is taken from the largest picture, so the names must be set before this call.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->SetId(id);
    button->SetToolTip(MsgStr(toolTip));
    parent.AddChild(button);
    return button;
}

// A button of the three pictures name_normal, name_over and name_press.
UIBitmapButton* MakeNaviButton(UIWindow& parent, int id, const std::string& base, int toolTip) {
    // The base name "btn_share" gives btn_share_normal.bmp, btn_share_over.bmp and
    // btn_share_press.bmp in the navigation picture folder.
    return MakeButton(parent, id, NaviPicture((base + "_normal.bmp").c_str()),
                      NaviPicture((base + "_over.bmp").c_str()), NaviPicture((base + "_press.bmp").c_str()),
                      std::string(), toolTip);
}

UIListBox_NaviSearch* MakeList(UIWindow& parent, int id, int width, int height, int red, int green, int blue) {
    auto* list = new UIListBox_NaviSearch();
    list->SetBackColor(red, green, blue);
    list->SetId(id);
    list->Create(width, height);
    parent.AddChild(list);
    return list;
}

// Null when the world map is not open, so callers test the result. It is looked up on each use and
// not kept, because the map can close in between.
UITsMapWnd* WorldMap() { return dynamic_cast<UITsMapWnd*>(g_windowMgr.GetWindow(WID_TSMAPWND)); }

void Place(UIWindow* control, int x, int y) {
    // Accepting null lets the layout methods run whether or not a control has been made.
    if (control != nullptr) {
        control->Move(x, y);
    }
}

// A null map gives an empty name instead of a crash.
std::string MapNameOf(const CNavi_ObjectList* map) { return map != nullptr ? map->GetName() : std::string(); }

} // namespace

// ---- Creation and layout ------------------------------------------------------------

void UINavigationV4Wnd::OnCreate(int width, int) {
    // Most controls get no position here; the Refresh at the end places them. This close button
    // and the maximize button belong to the small form, while the full form uses the frame's own
    // close and minimize buttons made further down.
    m_closeButton = MakeNaviButton(*this, CMD_CLOSE, "btn_close", kTitleCloseTip);
    m_maxButton = MakeNaviButton(*this, kCmdMaximize, "btn_maximize", kMaximizeTip);
    m_minimizeBox = AddCheckBox(kMinimizeBoxId, 110, 12, "Minimize", 0, 0, false, MsgStr(kMinimizeTip),
                                UICheckBox::kDefaultLabelSize, UICheckBox::kDefaultLabelColor, nullptr, nullptr);
    m_roadIconButton = new UIBitmapButton();
    m_roadIconButton->SetId(kCmdRoadIcon);
    m_roadIconButton->SetToolTip(MsgStr(kRoadIconTip));
    AddChild(m_roadIconButton);
    // Sets the pictures from the stored style before Create below measures them. It needs
    // m_roadIconButton to be set already, as it returns early on null.
    SetRoadIcon(g_naviMgr.arrowSet);
    m_roadIconButton->Create(m_roadIconButton->GetLargestWidth(), m_roadIconButton->GetLargestHeight());
    m_routeListButton = MakeNaviButton(*this, kCmdRouteList, "btn_roadlistwnd", kRouteListTip);
    m_groupList = MakeList(*this, kGroupListId, 138, 244, 255, 255, 255);
    m_memberList = MakeList(*this, kMemberListId, 132, 80, 240, 244, 253);
    m_serviceBox =
        AddCheckBox(CMD_CHECKBOX, 110, 12, "service", 0, 0, g_naviMgr.permitLinks202to204, MsgStr(kServiceTip),
                    UICheckBox::kDefaultLabelSize, UICheckBox::kDefaultLabelColor, nullptr, nullptr);
    m_shareButton = MakeNaviButton(*this, kCmdShare, "btn_share", kShareTip);
    m_directionsButton = MakeNaviButton(*this, kCmdDirections, "btn_getdirections", kDirectionsTip);
    m_countText = new UIStaticText();
    m_countText->Create(100, 20);
    m_countText->SetTextColor(0, 0, 0);
    m_countText->SetText(MsgStr(kCountTextMsg), 0);
    AddChild(m_countText);
    m_frameClose = AddCloseButton(MsgStr(kTitleCloseTip), width);
    m_frameMinimize = AddMinimizeButton(MsgStr(kMinimizeTip), width);
    const std::string help = std::string(kUIFolder) + "navigation_interface\\";
    m_helpButton = MakeButton(*this, kCmdHelp, help + "NaviHelp_off.bmp", help + "NaviHelp_on.bmp",
                              help + "NaviHelp_on.bmp", std::string(), kHelpTip);
    m_fileButton = MakeNaviButton(*this, kCmdDataFiles, "btn_Navidata_Open", kFileTip);
    m_searchEdit = new UIBitmapEditCtrl();
    m_searchEdit->Create(113, 18);
    m_searchEdit->SetBitmap(NaviPicture("bg_search.bmp"));
    m_searchEdit->m_maxLength = kMaxEditLength;
    m_searchEdit->SetId(kSearchEditId);
    AddChild(m_searchEdit);
    m_searchButton =
        MakeButton(*this, kCmdSearch, NaviPicture("btn_searchbar_normal.bmp"), NaviPicture("btn_searchbar_over.bmp"),
                   NaviPicture("btn_searchbar_press.bmp"), NaviPicture("btn_searchbar_normal.bmp"), kSearchTip);
    m_backButton = MakeButton(*this, kCmdBack, NaviPicture("bt_back.bmp"), NaviPicture("bt_back_on.bmp"),
                              NaviPicture("bt_back_on.bmp"), NaviPicture("bt_back.bmp"), kBackTip);
    m_category = new UIComboBox_BmpWnd();
    m_category->m_listHeight = kComboListHeight;
    m_category->m_interiorRed = m_category->m_interiorGreen = m_category->m_interiorBlue = 232;
    m_category->m_borderRed = m_category->m_borderGreen = m_category->m_borderBlue = 100;
    AddChild(m_category);
    m_category->Setup(61, 18, NaviPicture("dropdown_on"), NaviPicture("bg_combo.bmp"));
    for (int i = 0; i < kComboRowCount; ++i) {
        m_category->AddText(MsgStr(kCategoryMsgs[i]), 0);
    }
    // The stored kind is clamped to a valid row, so 7 selects row 3 and -1 selects row 0. The rows
    // have to be added before one can be selected.
    m_category->Select(std::clamp(g_naviMgr.searchKind, 0, kComboRowCount - 1));
    // Last, because it sizes the window, places the controls and fills the lists made above.
    Refresh();
}

void UINavigationV4Wnd::Refresh() {
    if (g_naviMgr.windowFlag) {
        // Resize comes before any placing, since the positions below are counted from the right
        // edge through m_w.
        Resize(kSmallWidth, kSmallHeight);
        for (UIWindow* child : GetChildren()) {
            // Parks every child, including those the frame added, and then brings back just the
            // two buttons of the small form.
            child->Move(kAway, kAway);
        }
        Place(m_closeButton, m_w - 15, 2);
        Place(m_maxButton, m_w - 32, 2);
    } else {
        Resize(kFullWidth, kFullHeight);
        // Pages 1 and 2 share the guide layout.
        if (g_naviMgr.windowPage == 0) {
            LayoutSearchView();
        } else {
            LayoutGuideView();
        }
    }
    // Hiding is separate from the small form: a window hidden by noWindow still gets its size,
    // layout and lists, so it is up to date when shown.
    SetShow(g_naviMgr.noWindow ? 0 : 1);
    RefreshSearchList();
    // Fills the member rows again for the group chosen earlier, so that switching between forms
    // does not lose them.
    ShowGroup(g_naviMgr.currentGroup);
    g_naviMgr.LoadNpcSprite();
    g_naviMgr.GetStepMapTitle();
    g_naviMgr.GetStepPosText();
    g_naviMgr.GetGoalChatText();
    g_naviMgr.GetStepText();
    g_naviMgr.GetGoalLinkText();
    Invalidate();
}

void UINavigationV4Wnd::PlaceFull() {
    // Places the controls that both full pages share and parks the two buttons of the small form.
    // The window must already have its full size: with an m_w of 280 the help, minimize and close
    // buttons land at x 238, 252 and 266.
    Place(m_closeButton, kAway, kAway);
    Place(m_maxButton, kAway, kAway);
    Place(m_helpButton, m_w - 42, 3);
    Place(m_frameClose, m_w - 14, 3);
    Place(m_frameMinimize, m_w - 28, 3);
    Place(m_category, 29, 21);
    Place(m_searchEdit, 94, 21);
    Place(m_searchButton, 207, 21);
    Place(m_fileButton, 236, 21);
    Place(m_backButton, 4, 21);
    Place(m_roadIconButton, 237, 317);
    Place(m_minimizeBox, 9, 321);
    Place(m_routeListButton, 203, 317);
}

void UINavigationV4Wnd::LayoutSearchView() {
    // Adds the search controls to the shared ones. It neither resizes the window nor changes
    // windowPage, so callers take care of both.
    PlaceFull();
    Place(m_countText, 20, 48);
    Place(m_groupList, 1, 70);
    Place(m_memberList, 139, 166);
    Place(m_serviceBox, 146, 247);
    Place(m_shareButton, 145, 263);
    Place(m_directionsButton, 145, 288);
    Invalidate();
}

void UINavigationV4Wnd::LayoutGuideView() {
    PlaceFull();
    // These are the controls that LayoutSearchView places. One added there must be added here too,
    // or it stays visible on the guide page.
    for (UIWindow* control : std::initializer_list<UIWindow*>{m_countText, m_groupList, m_memberList, m_serviceBox,
                                                              m_shareButton, m_directionsButton}) {
        Place(control, kAway, kAway);
    }
    Invalidate();
}

// ---- Lists --------------------------------------------------------------------------

const char* UINavigationV4Wnd::CountClassText(int count) {
    // The limits are tested from the top down, so the first match is the right class: 35 fails 100
    // and 50 and gives message 2451. Zero and negative counts would fall into the last class,
    // which is why WithCount filters them out.
    if (count >= 100) {
        return MsgStr(kCountClassMsgs[0]);
    }
    if (count >= 50) {
        return MsgStr(kCountClassMsgs[1]);
    }
    if (count >= 20) {
        return MsgStr(kCountClassMsgs[2]);
    }
    if (count >= 5) {
        return MsgStr(kCountClassMsgs[3]);
    }
    return MsgStr(kCountClassMsgs[4]);
}

namespace {

// The count of a monster record (its job word's high half); 0 for other entries.
int RecordCount(const SNaviSearchResult& result) {
    const CNavi_Object* object = result.Object();
    return object != nullptr ? object->GetJobIdHigh() : 0;
}

std::string WithCount(std::string text, int count) {
    if (count > 0) {
        text += FormatMsgText(" (%s)", {UINavigationV4Wnd::CountClassText(count)});
    }
    return text;
}

} // namespace

std::string UINavigationV4Wnd::MakeGroupText(int kind, const SNaviSearchResult& result) {
    // The row text of a whole group, taken from one of its results: the map's name for kinds 0 and
    // 1, the object's name for 2 and 3. The kind must fit the entry, because the pointers behind
    // it are not tested again.
    if (result.entry == nullptr) {
        return std::string();
    }
    switch (kind) {
    case 0:
    case 1: return result.Map()->GetName();
    case 2:
    case 3: return result.Object()->GetName();
    default: return std::string();
    }
}

std::string UINavigationV4Wnd::MakeMemberText(int kind, const SNaviSearchResult& result) {
    if (result.entry == nullptr) {
        return std::string();
    }
    switch (kind) {
    case 0:
    // Unlike the group row, which uses GetName, a member row of a map shows its display name.
    case 1: return result.Map()->GetDisplayName();
    // The members of a group share its map: each row names its own character.
    case 2: {
        const auto [x, y] = result.Object()->GetPosition();
        return FormatMsgText("%s [%d,%d]", {result.Object()->GetName(), x, y});
    }
    // A count of 0 adds nothing, so the row is then the bare name.
    case 3: return WithCount(result.Object()->GetName(), RecordCount(result));
    default: return std::string();
    }
}

std::string UINavigationV4Wnd::MakeMonsterText(const SNaviSearchResult& result) {
    // Used for results without a cell. Kinds 0 and 1 have no object name to show and give an empty
    // text.
    if (result.entry == nullptr || result.kind < 2) {
        return std::string();
    }
    return WithCount(result.Object()->GetName(), RecordCount(result));
}

void UINavigationV4Wnd::RefreshSearchList() {
    if (m_groupList == nullptr) {
        return;
    }
    m_groupList->ClearItems();
    m_groupList->Invalidate();
    for (const std::vector<int>& group : g_naviMgr.groups) {
        if (group.empty()) {
            continue;
        }
        // A group is a list of result indices; its first result supplies the text and icon for the
        // whole row.
        const SNaviSearchResult first = g_naviMgr.GetResult(group.front());
        // A kind 0 result with a name of its own shows that name when it differs from the map's
        // name; otherwise the usual group text is used.
        const std::string text = first.kind == 0 && !first.name.empty() && first.name != MakeGroupText(0, first)
                                     ? first.name
                                     : MakeGroupText(first.kind, first);
        // The prefix is the number of results in the group, as in "[3]" before the name. It counts
        // towards the 49 bytes, so a long name loses its end and not the number.
        const std::string row = FormatMsgText("[%d]%s", {static_cast<int>(group.size()), text});
        m_groupList->AddItem(FitRow(row).c_str(), first.kind);
    }
    if (m_countText != nullptr) {
        m_countText->SetText(FormatMsgText(MsgStr(kGroupCountMsg), {static_cast<int>(g_naviMgr.groups.size())}).c_str(),
                             0);
    }
    Invalidate();
}

void UINavigationV4Wnd::ShowGroup(int group) {
    if (m_memberList == nullptr) {
        return;
    }
    m_memberList->Invalidate();
    m_memberList->ClearItems();
    // With no groups the list stays empty and currentGroup keeps its old value.
    if (g_naviMgr.groups.empty()) {
        Invalidate();
        return;
    }
    // Stored before the range test, so a row of -1 is remembered as no group and leaves the member
    // list empty.
    g_naviMgr.currentGroup = group;
    if (group >= 0 && group < static_cast<int>(g_naviMgr.groups.size())) {
        for (int index : g_naviMgr.groups[static_cast<std::size_t>(group)]) {
            const SNaviSearchResult r = g_naviMgr.GetResult(index);
            std::string text;
            // Both coordinates at -1000 mark a result without a cell, so the row shows a name and
            // count class and no position.
            if (r.x == kAway && r.y == kAway) {
                text = MakeMonsterText(r);
            } else {
                text = MakeMemberText(r.kind, r);
                if (r.kind == 0) {
                    // MakeMemberText gives only the map's name for kind 0, so the cell is added
                    // here; for kind 2 it is already in the text.
                    text += FormatMsgText(" [%d,%d]", {r.x, r.y});
                }
            }
            m_memberList->AddItem(FitRow(text).c_str(), r.kind);
        }
    }
    Invalidate();
}

void UINavigationV4Wnd::SelectMember(int row) {
    // A row of -1 means nothing is selected, and the earlier selection is kept.
    if (row == -1) {
        Invalidate();
        return;
    }
    g_naviMgr.focusedMember = row;
    // If the row cannot be selected, the first member is tried instead, and the list below is told
    // whichever row ended up in focusedMember.
    if (!g_naviMgr.SelectCurrentResult()) {
        g_naviMgr.focusedMember = 0;
        g_naviMgr.SelectCurrentResult();
    }
    if (m_memberList != nullptr) {
        m_memberList->SendMsg(nullptr, UIM_SETSELECTION, g_naviMgr.focusedMember, 0, 0, 0);
        m_memberList->Invalidate();
    }
    // The selection may have changed the target, so an open world map has to draw its mark anew.
    if (UITsMapWnd* map = WorldMap()) {
        map->RefreshTargetMark();
    }
    Invalidate();
}

void UINavigationV4Wnd::SetRoadIcon(int style) {
    // A style outside 1 to 8 changes nothing, neither the stored style nor the pictures.
    if (style < 1 || style > kMaxRoadIcon || m_roadIconButton == nullptr) {
        return;
    }
    g_naviMgr.arrowSet = style;
    // The order matters: the loop index is also the look number given to the button. Style 3 with
    // look 1 gives btn_roadIocn_select3_over.bmp.
    const char* looks[] = {"btn_roadIocn_select%d_normal.bmp", "btn_roadIocn_select%d_over.bmp",
                           "btn_roadIocn_select%d_press.bmp"};
    for (int look = 0; look < 3; ++look) {
        m_roadIconButton->SetBitmapName(NaviPicture(FormatMsgText(looks[look], {style}).c_str()).c_str(), look);
    }
    m_roadIconButton->Invalidate();
    // Called after arrowSet has its new value, so that the names can follow the new style.
    g_naviMgr.BuildRoadIconNames();
}

// ---- Hooks --------------------------------------------------------------------------

bool UINavigationV4Wnd::IsMinimizeChecked() { return m_minimizeBox != nullptr && m_minimizeBox->GetCheck() != 0; }

bool UINavigationV4Wnd::IsNaviMinimized() { return g_naviMgr.windowFlag; }

// Only sets the flag; the window is shown or hidden at the next Refresh.
void UINavigationV4Wnd::SetNaviEmbedded(bool embedded) { g_naviMgr.noWindow = embedded; }

void UINavigationV4Wnd::RestartNaviFadeIn() { SetTargetAlpha(kAlphaFull); }

// ---- Frame --------------------------------------------------------------------------

void UINavigationV4Wnd::OnProcess() {
    // Page 2 is repainted on each call, while other pages wait until something invalidates them.
    if (g_naviMgr.windowPage == 2) {
        Invalidate();
    }
}

void UINavigationV4Wnd::StoreInfo() {
    // Without a bound rectangle there is nowhere to store the placement.
    if (m_rect == nullptr) {
        return;
    }
    m_rect->w = m_w;
    m_rect->h = m_h;
    m_rect->x = m_x;
    m_rect->y = m_y;
    ClampNavigationRect(*m_rect, ModeScreenWidth(), ModeScreenHeight());
    // The size is written again after the clamp, so only the position can come out changed. The
    // window then moves there, which keeps the screen and the stored values equal.
    m_rect->w = m_w;
    m_rect->h = m_h;
    Move(m_rect->x, m_rect->y);
}

void UINavigationV4Wnd::BindRect(UIWindowRect* rect) {
    // Keeps the pointer, not a copy, and StoreInfo writes through it later, so the rectangle must
    // stay alive while it is bound. Null unbinds it.
    m_rect = rect;
    if (m_rect == nullptr) {
        return;
    }
    ClampNavigationRect(*m_rect, ModeScreenWidth(), ModeScreenHeight());
    // Only the position is taken from the rectangle; the size comes from Refresh.
    Move(m_rect->x, m_rect->y);
    Invalidate();
}

// ---- Messages -----------------------------------------------------------------------

int UINavigationV4Wnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        if (sender != nullptr && sender == m_searchEdit && !m_searchEdit->GetText().empty()) {
            // Sent as a command instead of calling Search directly, so a search started from the
            // edit box is recorded like a click on the button.
            SendMsg(m_searchEdit, UIM_COMMAND, kCmdSearch, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND: {
        const int id = static_cast<int>(a);
        if (id == kGroupListId || id == kMemberListId) {
            UIListBox_NaviSearch* list = id == kGroupListId ? m_groupList : m_memberList;
            // In live play the row comes from the list itself. During playback nobody has clicked
            // the list, so the recorded row in b is used.
            const int row = IsReplayPlayingBack() || list == nullptr ? static_cast<int>(b) : list->GetSelected();
            if (id == kGroupListId) {
                ChooseGroup(row);
            } else {
                SelectMember(row);
            }
            // Records the row that was resolved above and not the incoming b, since playback
            // depends on it.
            RecordReplayCommand(id, row, static_cast<int>(c), static_cast<int>(d));
            return 0;
        }
        // Recorded before it runs, because a close command can delete this window.
        RecordReplayCommand(id, static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        HandleCommand(id, b);
        return 0;
    }
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_COMBO_SELCHANGE:
        // A change from the category box regroups the results; one from any other sender is taken
        // as the choice of a data file, which is not loaded during playback.
        if (sender != nullptr && sender == m_category) {
            OnCategoryChosen(static_cast<int>(a));
        } else if (!IsReplayPlayingBack()) {
            LoadNaviDataFile(static_cast<int>(a));
        }
        return 0;
    case UIM_SETSELECTION: SetRoadIcon(static_cast<int>(a)); return 0;
    default: return 0;
    }
}

void UINavigationV4Wnd::OnCategoryChosen(int row) {
    g_naviMgr.searchKind = row;
    // Groups again the results already held for the new kind, without a new search.
    g_naviMgr.GroupResults();
    RefreshSearchList();
    Invalidate();
    if (IsReplayPlayingBack() && m_category != nullptr) {
        // During playback the box was not clicked, so it has to be told which row to show.
        m_category->SendMsg(nullptr, UIM_COMBO_SHOWROW, row, 0, 0, 0);
    }
}

void UINavigationV4Wnd::HandleCommand(int id, std::intptr_t value) {
    switch (id) {
    case kCmdRoadIcon: ToggleWindow(WID_NAVIGATIONROADICONWND); break;
    case kCmdDataFiles: ListDataFiles(); break;
    case kCmdMaximize: Maximize(); break;
    case CMD_CLOSE: Close(); break;
    case CMD_MINIMIZE: Minimize(); break;
    case CMD_CHECKBOX:
        // The check box switches both link permissions together and turns useScrolls off in either
        // state. No route is searched here, so a route already found stays as it is until
        // directions are asked for again.
        g_naviMgr.permitLinks202to204 = value != 0;
        g_naviMgr.useScrolls = false;
        g_naviMgr.permitLinks205 = value != 0;
        break;
    case kCmdBack: Back(); break;
    case kCmdSearch: Search(); break;
    case kCmdHelp: ToggleWindow(WID_NAVIGATIONHELPWND); break;
    case kCmdShare: Share(); break;
    case kCmdDirections: Directions(); break;
    case kCmdRouteList: OpenRouteList(); break;
    default: break;
    }
}

void UINavigationV4Wnd::ToggleWindow(int id) {
    // The window's existence is the only open state, so the same command opens and closes it.
    if (g_windowMgr.GetWindow(id) != nullptr) {
        g_windowMgr.DeleteWindow(id);
    } else {
        g_windowMgr.MakeWindow(id);
    }
}

void UINavigationV4Wnd::OpenRouteList() {
    if (g_windowMgr.GetWindow(WID_NAVIGATIONRUIDEWND) != nullptr) {
        // Closing is tested first and works even when the route is gone; opening needs at least
        // one step.
        g_windowMgr.DeleteWindow(WID_NAVIGATIONRUIDEWND);
    } else if (g_naviMgr.GetRouteStepCount() > 0) {
        g_windowMgr.MakeWindow(WID_NAVIGATIONRUIDEWND);
    }
}

void UINavigationV4Wnd::Maximize() {
    // The flags must be set before Refresh, which reads them. Clearing noWindow also brings back a
    // window that had been hidden.
    g_naviMgr.windowFlag = false;
    SetTargetAlpha(kAlphaFull);
    g_naviMgr.noWindow = false;
    Refresh();
}

void UINavigationV4Wnd::Minimize() {
    g_naviMgr.windowFlag = true;
    // The small form fades to 170 of 255, about two thirds opaque.
    SetTargetAlpha(kAlphaSmall);
    if (UITsMapWnd* map = WorldMap()) {
        // Called once windowFlag is set, so the map can arrange its controls for the small form.
        map->PlaceNaviControls();
    }
    Refresh();
}

void UINavigationV4Wnd::Search() {
    // An empty search text leaves the earlier results, page and selection untouched.
    if (m_searchEdit == nullptr || m_searchEdit->GetText().empty()) {
        return;
    }
    g_naviMgr.label = m_searchEdit->GetText();
    g_naviMgr.Search();
    if (m_memberList != nullptr) {
        // The member rows belong to the old results, so they are cleared and stay empty until a
        // group is chosen.
        m_memberList->ClearItems();
        m_memberList->Invalidate();
    }
    g_naviMgr.ClearSelection();
    g_naviMgr.LoadNpcSprite();
    RefreshSearchList();
    g_naviMgr.windowPage = 0;
    if (UITsMapWnd* map = WorldMap()) {
        // Follows the search, so that an open world map marks the new results.
        map->RefreshSearchMarks();
    }
    LayoutSearchView();
}

void UINavigationV4Wnd::ChooseGroup(int row) {
    // Comes first because it stores the row as currentGroup and fills the member list that
    // receives the selection below. A row of -1 stops after this with an empty member list.
    ShowGroup(row);
    if (row == -1) {
        Invalidate();
        return;
    }
    g_naviMgr.focusedMember = 0;
    // Choosing a group also selects its first member, so the target follows without a second
    // click.
    if (!g_naviMgr.SelectCurrentResult()) {
        g_naviMgr.focusedMember = 0;
        g_naviMgr.SelectCurrentResult();
    }
    if (m_memberList != nullptr) {
        m_memberList->SendMsg(nullptr, UIM_SETSELECTION, g_naviMgr.focusedMember, 0, 0, 0);
        m_memberList->Invalidate();
    }
    if (UITsMapWnd* map = WorldMap()) {
        map->RefreshTargetMark();
    }
    Invalidate();
}

void UINavigationV4Wnd::Back() {
    const bool guiding = g_naviMgr.guideMode == 2;
    // A reference, so assigning to page changes the manager's own windowPage, which Refresh reads
    // afterwards.
    int& page = g_naviMgr.windowPage;
    if (g_naviMgr.GetTarget().entry != nullptr) {
        // With a target, page 1 goes back to the search, and so does page 2 unless a guide is
        // running. The rest, page 0 and page 2 while guiding, go to page 1 at the current step.
        if (page == 1 || (page == 2 && !guiding)) {
            page = 0;
            g_naviMgr.SelectCurrentResult();
        } else {
            page = 1;
            g_naviMgr.SelectResultAt(g_naviMgr.GetCurrentStep());
        }
        Refresh();
        return;
    }
    // Without a target only page 2 can be left: to the guide page while guiding, otherwise to the
    // search.
    if (page != 2) {
        return;
    }
    if (guiding) {
        page = 1;
        g_naviMgr.SelectResultAt(g_naviMgr.GetCurrentStep());
        LayoutGuideView();
    } else {
        page = 0;
        g_naviMgr.SelectCurrentResult();
        LayoutSearchView();
    }
}

void UINavigationV4Wnd::Directions() {
    Invalidate();
    int code = g_naviMgr.SetGuideFromTarget();
    // Any other code skips the route search and is reported below as it is.
    if (code == 0) {
        const SNaviSearchResult target = g_naviMgr.GetTarget();
        code = g_naviMgr.FindRouteTo(target.x, target.y);
        // A negative code means no route: the page and the map's marks stay as they were, and only
        // the report tells the user.
        if (code >= 0) {
            g_naviMgr.windowPage = 1;
            g_naviMgr.SetTargetFromStep(g_naviMgr.GetCurrentStep());
            if (UITsMapWnd* map = WorldMap()) {
                map->RefreshRouteMarks();
            }
        }
    }
    g_naviMgr.ReportGuideResult(code, 1);
    Refresh();
    if (UIWindow* routeList = g_windowMgr.GetWindow(WID_NAVIGATIONRUIDEWND)) {
        // The route list keeps no copy of the route, so an open one must be told to read it again.
        routeList->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void UINavigationV4Wnd::Share() {
    if (g_naviMgr.GetSelectedMapName().empty()) {
        return;
    }
    const SNaviSearchResult selected = g_naviMgr.GetSelected();
    // Objects have a place of their own, so their link goes in at once. Kinds 0 and 1 are maps and
    // switch to page 2 instead.
    if (selected.kind >= 2) {
        const CNavi_Object* object = selected.Object();
        if (object == nullptr) {
            return;
        }
        // Only kind 2 has its cell put into the link; kinds above it send 1000 for both
        // coordinates.
        int x = 1000;
        int y = 1000;
        if (selected.kind == 2) {
            std::tie(x, y) = object->GetPosition();
        }
        InsertNaviLink(MapNameOf(object->GetMap()), x, y);
        return;
    }
    LayoutGuideView();
    g_naviMgr.windowPage = 2;
    // An end time on the timeGetTime clock, kHintMs milliseconds from now.
    m_hintTime = timeGetTime() + kHintMs;
}

void UINavigationV4Wnd::Close() {
    // Closing while guiding ends only the guide, after a confirmation, and leaves the window open
    // on the search page. It takes a second close to delete the window.
    if (g_naviMgr.guideMode == 2) {
        if (g_windowMgr.ShowMessageBox(MsgStr(kStopGuideMsg), 2, 1, 0, 0, "message", 280, 120, 0) != CMD_YES) {
            return;
        }
        g_naviMgr.SetViewKind(1);
        g_naviMgr.windowPage = 0;
        // The route is cleared before Refresh, so nothing of it is laid out again.
        g_naviMgr.ClearRoute();
        g_windowMgr.DeleteWindow(WID_NAVIGATIONRUIDEWND);
        Refresh();
        g_worldViewData.ClearRouteMaps();
        return;
    }
    // The manager outlives this window, so its page and size flags are reset here; otherwise the
    // next window would open in the old state.
    g_naviMgr.windowPage = 0;
    g_naviMgr.windowFlag = false;
    g_naviMgr.Reset(true);
    g_worldViewData.ClearRouteMaps();
    g_worldViewData.ClearSearchMaps();
    g_worldViewData.ClearTarget();
    g_windowMgr.DeleteWindow(WID_NAVIGATIONRUIDEWND);
    // This deletes the window itself, so the lines after it use only globals and no member.
    g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
    // With this window gone the world map offers its own search again.
    if (UITsMapWnd* map = WorldMap()) {
        map->PlaceNaviControls();
    }
}
