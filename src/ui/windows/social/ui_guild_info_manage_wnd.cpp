/*
 * Shows the guild's main data, emblem, alliances and hostilities, and lets the master change the
 * emblem or remove a relation. An emblem goes from the edit button to OpenEmblemList, whose choice
 * returns as UIM_COMBO_SELCHANGE and reaches UploadEmblem. A relation goes from OnRBtnUp, which
 * selects the row, to OpenMenu, and comes back as UIM_MENUCOMMAND for RemoveSelectedRelation. Both
 * popups report a row number, so m_emblemFiles and m_menuItems must keep the order in which they
 * were sent. Guild id and emblem version are copied from the store and refreshed by UIM_UPDATE.
 */
#include "ui/windows/social/ui_guild_info_manage_wnd.h"

#include <zlib.h>

#include <algorithm>

#include "app/mouse.h"
#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/folder_utils.h"
#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/guild_info_store.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/emblem_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr COLORREF kBlack = 0;
// COLORREF keeps red in the lowest byte, so this is pure red and not blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr int kTextSize = 12;
constexpr int kMaxLevelShown = 50;
constexpr int kEmblemSide = 24;
constexpr int kListRowHeight = 16;
constexpr int kListWidth = 160;
constexpr int kListMaxHeight = 160;
constexpr int kRemoveMsg = 351;
constexpr int kAllyTop = 157;
constexpr int kEnemyTop = 231;
constexpr float kGraphScale = 0.42f;

// The value is passed as an argument, so a percent sign in a guild or character name is not read
// as a format.
std::string Line(int msg, const std::string& value) { return FormatMsgText("%s : %s", {MsgStr(msg), value}); }

std::string Line(int msg, int value) { return FormatMsgText("%s : %d", {MsgStr(msg), value}); }

bool IsMaster() { return g_guildInfoStore.m_isMaster != 0; }

} // namespace

std::string UIGuildInfoManageWnd::EmblemFolder() { return MakeDataPath("..\\emblem\\"); }

void UIGuildInfoManageWnd::OnCreate(int, int) {
    CreateTabs();
    m_allySelected = -1;
    m_enemySelected = -1;
    if (g_guildInfoStore.m_masterName.empty()) {
        RequestPage(0);
    }
    // Both copies must be set before RequestInfo, which builds the emblem file name from them and
    // sends m_guildId in the emblem request.
    m_guildId = g_guildInfoStore.m_guildId;
    m_emblemVersion = g_guildInfoStore.m_emblemVersion;
    RequestInfo();
    m_emblemButton = AddStateButton(*this, UIFile("btn_edit"), 0, 0, CMD_EMBLEM);
    PlaceEmblemButton();
}

void UIGuildInfoManageWnd::PlaceEmblemButton() {
    if (m_emblemButton == nullptr) {
        return;
    }
    if (IsMaster()) {
        m_emblemButton->Move(m_w - m_emblemButton->GetWidth() - 8, 69);
    } else {
        // Players who are not the master get the button moved out of the window. UIM_UPDATE calls
        // this again, so a change of master shows or hides it.
        m_emblemButton->Move(-200, -200);
    }
}

void UIGuildInfoManageWnd::RequestInfo() {
    g_guildInfoStore.m_requested[GUILD_TAB_INFO] = 1;
    g_guildInfoStore.m_requested[GUILD_TAB_MEMBERS] = 1;
    RequestPage(0);
    RequestPage(1);
    MakeEmblemFileName();
    // The emblem is requested only when no file for this guild and version exists yet.
    if (!CResMgr::GetInstance().IsExist(m_emblemFileName)) {
        SendGameModeRequest(gamemsg::MM_REQ_GUILD_EMBLEM, m_guildId);
    }
}

void UIGuildInfoManageWnd::MakeEmblemFileName() {
    m_emblemFileName = g_gameState.GetEmblemFileName(m_guildId, m_emblemVersion);
}

void UIGuildInfoManageWnd::ListEmblemFiles() {
    m_emblemFiles.clear();
    FindFiles(m_emblemFiles, EmblemFolder(), "*.bmp");
}

// Fills m_emblemData with the zlib-compressed file, and leaves it empty on failure, so an earlier
// emblem's data cannot remain. The file must parse as a bitmap of exactly 24 by 24 pixels.
bool UIGuildInfoManageWnd::LoadEmblemFile(const std::string& name) {
    m_emblemData.clear();
    CFile file;
    if (!file.Open(("..\\emblem\\" + name).c_str(), 0, true, true) || file.GetData() == nullptr) {
        return false;
    }
    CBitmapRes bitmap;
    if (!bitmap.LoadFromMemory(name.c_str(), file.GetData(), file.GetSize(), true) ||
        bitmap.GetWidth() != kEmblemSide || bitmap.GetHeight() != kEmblemSide) {
        return false;
    }
    // Room for the worst case, so a bitmap that does not shrink still fits.
    uLongf length = compressBound(file.GetSize());
    std::vector<unsigned char> data(length);
    if (compress(data.data(), &length, file.GetData(), file.GetSize()) != Z_OK) {
        return false;
    }
    // compress has replaced the worst-case length with the real one, so the spare bytes are
    // dropped and are not uploaded.
    data.resize(length);
    m_emblemData = std::move(data);
    return true;
}

void UIGuildInfoManageWnd::OpenEmblemList() {
    // An open list is closed before the files are read again, because its rows refer to the old
    // m_emblemFiles; it stays closed when the folder has no bitmaps.
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    ListEmblemFiles();
    const int count = static_cast<int>(m_emblemFiles.size());
    if (count == 0) {
        return;
    }
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (const std::string& name : m_emblemFiles) {
        list->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, UIM_SETSELECTION, -1, 0, 0, 0);
    // The height grows by 16 pixels per file up to 160: four files give 64, and ten or more give
    // 160.
    list->Resize(kListWidth, std::min(kListRowHeight * count, kListMaxHeight));
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_GUILDINFOMANAGEWND, 0, 0, 0);
    int x = m_w - 163;
    int y = 86;
    // Popup windows are placed in screen coordinates, so the point below the edit button is
    // converted from window coordinates first.
    GetGlobalCoor(x, y);
    list->Move(x + 1, y + 1);
}

void UIGuildInfoManageWnd::UploadEmblem(int row) {
    // The row comes from the popup's message, so it is checked against the list, which also turns
    // away -1 for no selection.
    if (m_emblemFiles.empty() || row < 0 || row >= static_cast<int>(m_emblemFiles.size())) {
        return;
    }
    const std::string& name = m_emblemFiles[static_cast<std::size_t>(row)];
    if (name.empty()) {
        return;
    }
    // Bitmaps are named from their folder under the data folder, two levels below the
    // emblem folder.
    const auto* bitmap = CResMgr::GetInstance().GetAs<CBitmapRes>(("..\\..\\emblem\\" + name).c_str());
    if (bitmap == nullptr || bitmap->GetWidth() != kEmblemSide || bitmap->GetHeight() != kEmblemSide) {
        return;
    }
    if (!LoadEmblemFile(name)) {
        return;
    }
    // The buffer is a member, so the pointer handed over stays valid after this method returns,
    // until the next LoadEmblemFile call. The emblem is then requested again to show the new one.
    SendGameModeRequest(gamemsg::MM_GUILD_EMBLEM_UPLOAD, reinterpret_cast<std::intptr_t>(m_emblemData.data()),
                        static_cast<std::intptr_t>(m_emblemData.size()), g_guildInfoStore.m_guildId);
    SendGameModeRequest(gamemsg::MM_REQ_GUILD_EMBLEM, g_guildInfoStore.m_guildId);
}

void UIGuildInfoManageWnd::OpenMenu() {
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    if (IsMaster()) {
        m_menuItems.emplace_back(MsgStr(kRemoveMsg), kRemoveRelationCode);
    }
    // The only entry is reserved for the master, so for other members no menu opens at all.
    if (m_menuItems.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, WID_GUILDINFOMANAGEWND, 0, 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens one pixel beside the mouse but is pulled back at the screen edge: with a UI width of
    // 800, a menu 100 wide and the mouse at 750, x becomes 700. The width is read only after the
    // items and the fit message were sent.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

// The selection is a position among relations of one kind, while the store mixes both kinds, so
// the list is walked and only matches are counted. With kinds 0, 1, 0 and m_allySelected 1, the
// third relation is meant. Kind 0 is the upper list and 1 the lower.
void UIGuildInfoManageWnd::RemoveSelectedRelation() {
    const int kind = m_allySelected != -1 ? 0 : (m_enemySelected != -1 ? 1 : -1);
    if (kind < 0) {
        return;
    }
    const int selected = kind == 0 ? m_allySelected : m_enemySelected;
    int index = 0;
    for (const SGuildRelationInfo& relation : g_guildInfoStore.m_relations) {
        if (relation.kind != kind) {
            continue;
        }
        if (index == selected) {
            if (relation.guildId != 0) {
                SendGameModeRequest(gamemsg::MM_GUILD_ALLY_DELETE, relation.guildId, kind);
            }
            return;
        }
        if (++index >= kRelationRows) {
            return;
        }
    }
}

void UIGuildInfoManageWnd::OnRBtnUp(int x, int y) {
    if (x < 201 || x > 287) {
        return;
    }
    int kind = -1;
    int row = 0;
    if (y >= 158 && y <= 204) {
        kind = 0;
        // Rows are 16 pixels high, so the accepted range gives rows 0 to 2: y 158 is 1 / 16 = 0
        // and y 204 is 47 / 16 = 2.
        row = (y - kAllyTop) / kListRowHeight;
    } else if (y >= 232 && y <= 278) {
        kind = 1;
        row = (y - kEnemyTop) / kListRowHeight;
    } else {
        return;
    }
    // Both selections are cleared first, so at most one list has a selected row;
    // RemoveSelectedRelation relies on that to find the kind.
    m_allySelected = -1;
    m_enemySelected = -1;
    const int count = g_guildInfoStore.CountRelations(kind);
    if (count > 0) {
        (kind == 0 ? m_allySelected : m_enemySelected) = row;
        // A click below the last relation opens no menu, and the stored row then matches nothing
        // when drawn.
        if (row < count) {
            SendMsg(this, UIM_MEMBERMENU, 0, 0, 0, 0);
        }
    }
    Invalidate();
}

// ---- drawing ----

void UIGuildInfoManageWnd::DrawOnlineCount(const std::string& line) {
    const CBitmapRes* online = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\grp_online.bmp");
    const int count = g_guildInfoStore.m_onlineCount;
    if (g_clientInfo.ServiceType == 0) {
        if (online != nullptr) {
            DrawBitmap(128, 95, online, true);
        }
        TextOut(138, 97, FormatMsgText("   %d", {count}).c_str(), 0, 0, kTextSize, kBlack);
        return;
    }
    // The member line starts at x 8, so its width plus 16 leaves a gap of 8 pixels before the
    // icon. The count follows the icon, or takes its place when the bitmap is not loaded.
    const int x = GetColorTextWidth(line.c_str(), 0, 0, kTextSize) + 16;
    int imageWidth = 0;
    if (online != nullptr) {
        DrawBitmap(x, 95, online, true);
        imageWidth = online->GetWidth();
    }
    TextOut(x + imageWidth, 97, FormatMsgText(" %d", {count}).c_str(), 0, 0, kTextSize, kBlack);
}

void UIGuildInfoManageWnd::DrawGraph() {
    FillRect(23, 188, 90, 90, SkinChipColor(14, 6));
    FillRect(24, 189, 88, 88, SkinChipColor(6, 2));
    FillRect(67, 189, 2, 88, SkinChipColor(22, 2));
    FillRect(24, 232, 88, 2, SkinChipColor(22, 2));
    TextOut(63, 176, "R", 0, 0, kTextSize, kBlack);
    TextOut(11, 227, "V", 0, 0, kTextSize, kBlack);
    TextOut(64, 281, "W", 0, 0, kTextSize, kBlack);
    TextOut(116, 227, "F", 0, 0, kTextSize, kBlack);
    // The scale fits marks from -100 to 100 into the 88-pixel square: 100 lies about 42 pixels
    // from the centre lines. The vertical part is subtracted below because screen y grows
    // downwards.
    const float a = static_cast<float>(g_guildInfoStore.m_markX) * kGraphScale;
    const float b = static_cast<float>(g_guildInfoStore.m_markY) * kGraphScale;
    FillRect(67 + static_cast<int>(a), 232 - static_cast<int>(b), 2, 2, SkinChipColor(2, 2));
}

void UIGuildInfoManageWnd::DrawRelations(int kind, int top, int selected) {
    FillRect(200, top - 2, 168, 48, SkinChipColor(14, 6));
    int row = 0;
    for (const SGuildRelationInfo& relation : g_guildInfoStore.m_relations) {
        if (relation.kind != kind) {
            continue;
        }
        const int y = top + kListRowHeight * row;
        if (row == selected) {
            FillRect(204, y, 80, kListRowHeight, SkinChipColor(6, 2));
        }
        TextOut(204, y, relation.guildName.c_str(), 0, 0, kTextSize, kBlack);
        // Only relations of the wanted kind advance the row, which gives the same numbering as
        // OnRBtnUp and RemoveSelectedRelation.
        if (++row >= kRelationRows) {
            break;
        }
    }
}

void UIGuildInfoManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    const CGuildInfoStore& store = g_guildInfoStore;
    TextOut(8, 49, Line(328, store.m_guildName).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(8, 65, Line(329, store.m_guildValue1).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(8, 81, Line(330, store.m_masterName).c_str(), 0, 0, kTextSize, kBlack);
    const std::string members = FormatMsgText("%s : %d / %d", {MsgStr(331), store.m_memberCount, store.m_maxMembers});
    TextOut(8, 97, members.c_str(), 0, 0, kTextSize, kBlack);
    DrawOnlineCount(members);
    TextOut(8, 113, Line(332, store.m_guildValue2).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(8, 129, Line(333, store.m_thirdName).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(8, 161, MsgStr(334), 0, 0, kTextSize, kBlack);
    // From level 50 on, the line for message 335 shows 0 in red instead of the stored value.
    const bool topLevel = store.m_guildValue1 >= kMaxLevelShown;
    TextOut(200, 49, Line(335, topLevel ? 0 : store.m_guildValue3).c_str(), 0, 0, kTextSize, topLevel ? kRed : kBlack);
    TextOut(200, 73, MsgStr(336), 0, 0, kTextSize, kBlack);
    TextOut(200, 97, Line(337, store.m_guildValue5).c_str(), 0, 0, kTextSize, kBlack);
    TextOut(200, 139, MsgStr(338), 0, 0, kTextSize, kBlack);
    TextOut(200, 213, MsgStr(339), 0, 0, kTextSize, kBlack);
    FillRect(299, 64, 26, 26, SkinChipColor(6, 2));
    CResMgr& resources = CResMgr::GetInstance();
    // Until the emblem file exists only the frame is drawn; at 26 pixels it leaves a border of one
    // pixel around the 24-pixel emblem.
    if (resources.IsExist(m_emblemFileName)) {
        if (auto* emblem = resources.GetAs<CEmblemRes>(m_emblemFileName.c_str())) {
            DrawBitmap(300, 65, &emblem->m_bitmap, true);
        }
    }
    DrawGraph();
    DrawRelations(0, kAllyTop, m_allySelected);
    DrawRelations(1, kEnemyTop, m_enemySelected);
}

int UIGuildInfoManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_GUILDWND);
        } else if (a == CMD_EMBLEM) {
            OpenEmblemList();
        }
        return 0;
    case UIM_DRAG_BEGIN:
        // These two values end the drag message here; others go on to UIGuildWnd.
        if (a == 162 || a == 163) {
            return 0;
        }
        break;
    case UIM_COMBO_SELCHANGE: UploadEmblem(static_cast<int>(a)); return 0;
    case UIM_MENUCOMMAND:
        // The row is checked against m_menuItems and then compared by its command code, so further
        // entries could be added without shifting the meaning of this one.
        if (a >= 0 && a < static_cast<std::intptr_t>(m_menuItems.size()) &&
            m_menuItems[static_cast<std::size_t>(a)].command == kRemoveRelationCode) {
            RemoveSelectedRelation();
        }
        return 0;
    case UIM_MEMBERMENU: OpenMenu(); return 0;
    case UIM_UPDATE:
        // The copies are refreshed before MakeEmblemFileName, which would otherwise build the name
        // of the previous emblem.
        m_guildId = g_guildInfoStore.m_guildId;
        m_emblemVersion = g_guildInfoStore.m_emblemVersion;
        MakeEmblemFileName();
        PlaceEmblemButton();
        InvalidateAll();
        return 0;
    default: break;
    }
    return UIGuildWnd::SendMsg(sender, message, a, b, c, d);
}
