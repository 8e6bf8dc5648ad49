/*
 * Draws the clan window's frame, remembers its place on screen, and fills it with the clan
 * information page. The page reads the clan manager afresh on each draw, but the emblem is loaded
 * beforehand, at creation and again on an update message, and kept for drawing. Messages reach the
 * page first, and those it doesn't handle pass to the frame, which binds the saved rectangle and
 * moves the window there. Pictures are looked up by clan id, with fallbacks when a clan has no
 * file of its own.
 */
#include "ui/windows/social/ui_clan_wnd.h"

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr COLORREF kBlack = 0;
constexpr int kTextSize = 12;
constexpr int kRowHeight = 16;
// "Clan", the word of the page label: the window's title too.
constexpr int kClanWndTitleMsg = 2355;
// "illust\펫_포주루비.bmp": the illustration of a clan without its own.
constexpr char kDefaultIllust[] = "illust\\\xC6\xEA_\xC6\xF7\xC1\xD6\xB7\xE7\xBA\xF1.bmp";

// The format carries the id as two digits, so clan 3 looks for a name ending in 03.bmp.
std::string ClanFile(const char* format, int clanId) {
    return std::string(kUIFolder) + FormatMsgText(format, {clanId});
}

bool Exists(const std::string& name) { return CResMgr::GetInstance().IsExist(name); }

} // namespace

// ---- the frame ----

void UIClanWnd::OnDraw() {
    ClearDC(kColourKey);
    // Each area is filled twice, first in the edge colour and then one pixel further in, which
    // leaves a thin outline. The tab's inner fill ends at y = 41, where the page's inner fill
    // begins in the same colour, so no line separates them.
    FillRect(0, 17, m_w, 24, SkinChipColor(10, 2));
    FillRect(1, 18, 64, 23, SkinChipColor(2, 2));
    DrawTitleBar(false, MsgStr(kClanWndTitleMsg), 0);
    FillRect(0, 41, m_w, m_h - 41, SkinChipColor(14, 6));
    FillRect(1, 41, m_w - 2, m_h - 41, SkinChipColor(2, 2));
    DrawButtonBar(2, 0, 1);
}

// Copies the current place and size into the bound rectangle. That rectangle belongs to whoever
// sent the bind message, so before binding, or after a null bind, there is nothing to write to.
void UIClanWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
}

int UIClanWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: {
        // The rectangle is kept by pointer, not copied, so it must stay valid for as long as the
        // window may call StoreInfo.
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect == nullptr) {
            return 0;
        }
        UIRectInfo& info = g_windowMgr.GetRectInfo();
        const int sw = g_windowMgr.GetUIWidth();
        const int sh = g_windowMgr.GetUIHeight();
        // The order matters: a bad rectangle first gets a reset, is checked again, and only if
        // still bad takes the window's present geometry. Move comes last so that it uses whichever
        // values survived.
        if (!IsWindowRectValid("UIClanWnd", *m_rect, sw, sh, info)) {
            g_windowMgr.ResetRectInfo(RECT_CLAN);
        }
        // The manager keeps no defaults for this entry: the place the window was made at.
        if (!IsWindowRectValid("UIClanWnd", *m_rect, sw, sh, info)) {
            StoreInfo();
        }
        Move(m_rect->x, m_rect->y);
        return 0;
    }
    case UIM_UPDATE: InvalidateAll(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- the information page ----

std::string UIClanInfoManageWnd::HomeMapName(const std::string& mapName) {
    std::string name = mapName;
    const std::size_t gat = name.find(".gat");
    // Turns "town.gat" into "town.rsw", the form OnDraw passes to the display name lookup. A bare
    // ".gat" has no map name in front and is returned as it is, like names without that ending.
    if (name.size() > 4 && gat != std::string::npos) {
        name.replace(gat, 4, ".rsw");
    }
    return name;
}

std::string UIClanInfoManageWnd::IllustrationName(int clanId) {
    const std::string own = ClanFile("clan_system\\clan_illust%02d.bmp", clanId);
    // Id 0 takes the default picture without a file check, and so does a clan whose numbered file
    // doesn't exist.
    return clanId != 0 && Exists(own) ? own : std::string(kUIFolder) + kDefaultIllust;
}

std::string UIClanInfoManageWnd::EmblemName(int clanId) {
    const std::string own = ClanFile("clan_system\\clan_emblem%02d.bmp", clanId);
    // The fallback is emblem 01, and its own existence isn't checked here; LoadEmblem stores the
    // load result and OnDraw tests it for null.
    return Exists(own) ? own : ClanFile("clan_system\\clan_emblem%02d.bmp", 1);
}

void UIClanInfoManageWnd::OnCreate(int, int) {
    // The label doubles as a marker that the child controls exist, so a second OnCreate resets the
    // selection and emblem without adding the label and close button again.
    if (m_tabLabel == nullptr) {
        m_tabLabel = new UIStaticText();
        m_tabLabel->Create(62, 15);
        m_tabLabel->Move(3, 22);
        m_tabLabel->SetText(MsgStr(2355), 0);
        AddChild(m_tabLabel);
        AddCloseButton("Ctrl+G", 0);
    }
    // -1 matches no row in DrawRelations, so neither list starts with a highlighted entry.
    m_firstSelected = -1;
    m_secondSelected = -1;
    CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    if (clan != nullptr && clan->m_inClan) {
        // This writes into the shared manager, not a copy, so the number that OnDraw prints is
        // replaced each time the page is created for a clan member.
        clan->m_shownNumber = 1;
    }
    LoadEmblem();
}

void UIClanInfoManageWnd::LoadEmblem() {
    const CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    // Outside a clan the previous emblem is left in place; OnDraw keeps it hidden as long as the
    // clan id is 0.
    if (clan == nullptr || !clan->m_inClan) {
        return;
    }
    m_emblemName = EmblemName(clan->m_clanId);
    m_emblem = LoadUIBitmap(m_emblemName);
}

// Clears one list panel and draws the relations of the given kind in it. Rows count only matching
// entries, so selected is a position within that kind, not an index into m_relations.
void UIClanInfoManageWnd::DrawRelations(int kind, int top, int selected) {
    FillRect(200, top - 2, 168, 48, SkinChipColor(14, 6));
    const CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    if (clan == nullptr) {
        return;
    }
    int row = 0;
    for (const CClanInfoMgr::lcRelation& relation : clan->m_relations) {
        if (relation.kind != kind) {
            continue;
        }
        const int y = top + kRowHeight * row;
        if (row == selected) {
            FillRect(204, y, 80, kRowHeight, SkinChipColor(6, 2));
        }
        TextOut(204, y, relation.name.c_str(), 0, 0, kTextSize, kBlack);
        // Stops once the panel's row limit is reached; further relations of this kind are not
        // drawn.
        if (++row >= kRelationRows) {
            return;
        }
    }
}

void UIClanInfoManageWnd::OnDraw() {
    UIClanWnd::OnDraw();
    // Stands in when there is no manager, so the page still draws its labels with default values.
    // It must be declared in this scope because the reference below may point to it for the rest
    // of the draw.
    CClanInfoMgr empty;
    const CClanInfoMgr* found = CClanInfoMgr::GetInstance();
    const CClanInfoMgr& clan = found != nullptr ? *found : empty;
    const auto text = [this](int x, int y, const std::string& line) {
        TextOut(x, y, line.c_str(), 0, 0, kTextSize, kBlack);
    };
    text(8, 49, FormatMsgText("%s : %s", {MsgStr(2357), clan.m_clanName}));
    text(8, 65, FormatMsgText("%s : %d", {MsgStr(2356), clan.m_shownNumber}));
    text(8, 81, FormatMsgText("%s : %s", {MsgStr(2362), clan.m_secondName}));
    text(8, 97, FormatMsgText("%s : ", {MsgStr(2363)}));
    if (const CBitmapRes* online = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\grp_online.bmp")) {
        DrawBitmap(128, 95, online, true);
    }
    text(138, 97, FormatMsgText("   %d", {clan.m_onlineMembers}));
    const std::string map = g_gameState.GetMapDisplayName(HomeMapName(clan.m_mapName).c_str());
    text(8, 113, FormatMsgText("%s : %s", {MsgStr(2364), map}));
    const bool hasId = clan.m_clanId != 0;
    if (const CBitmapRes* illust = LoadUIBitmap(IllustrationName(clan.m_clanId))) {
        // The left edge depends on the id and not on which file was found: a clan with an id but
        // no picture of its own shows the default at 8, while id 0 shows it at 50.
        DrawBitmap(hasId ? 8 : 50, 145, illust, true);
    }
    text(200, 65, MsgStr(2358));
    FillRect(279, 64, 26, 26, SkinChipColor(6, 2));
    // The emblem goes one pixel inside the box filled above. Both tests are needed, since an
    // emblem from an earlier clan can remain loaded and a load can also give null.
    if (hasId && m_emblem != nullptr) {
        DrawBitmap(280, 65, m_emblem, true);
    }
    text(200, 139, MsgStr(2359));
    text(200, 213, MsgStr(2360));
    DrawRelations(0, 157, m_firstSelected);
    DrawRelations(1, 231, m_secondSelected);
}

int UIClanInfoManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_CLANINFOMANAGEWND);
        }
        // Commands end here whether or not they were the close command, so the frame classes never
        // see them; menu commands are swallowed in the same way below.
        return 0;
    case UIM_UPDATE:
        // The emblem is reloaded before the redraw, because OnDraw reads the other clan data
        // directly but only uses the stored emblem.
        LoadEmblem();
        InvalidateAll();
        return 0;
    case UIM_MENUCOMMAND: return 0;
    default: return UIClanWnd::SendMsg(sender, message, a, b, c, d);
    }
}
