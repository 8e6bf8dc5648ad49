// UIWindowMgr: the window factory. MakeWindow runs an id's row of the factory table;
// the steps that no column of the table covers are keyed by id here.
#include <cstdlib>

#include "actors/player.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/lua_host.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_placeholder_wnd.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/framework/window_factory_rows.h"
#include "world/map_property_mgr.h"
#include "world/world.h"

namespace {

// Divisor for coordinates laid out on a screen 480 high. A y of 240 becomes 240 * 768 / 480 = 384
// on a screen 768 high.
constexpr int kLayoutHeight = 480;
constexpr int kScriptLayoutWidth = 1024;
constexpr int kScriptLayoutHeight = 768;
// Stands in for both the x and the y of the navigation window when that window is not open.
constexpr int kNaviDefault = 200;
constexpr int kNoteGap = 5;
constexpr int kVendingProperty = 40;
constexpr int kNoVendingMessage = 2380;
constexpr int kMailOpenForRefiningMessage = 2991;
constexpr std::intptr_t kRedLine = 0xFF;
// Title of the first store sub window; the others follow by index, so the seven titles run from
// 1465 to 1471.
constexpr int kStoreSubTitleMessage = 1465;
constexpr int kStoreFindTitleMessage = 1095;
constexpr int kMessengerTabCommand = 204;
constexpr int kMemorialDunDefaultY = 310;
// A window side larger than this is not taken from a script or a saved record.
constexpr int kMaxWindowSide = 4096;
// The storage password window's random place: x in 101-399 and y in 101-299.
constexpr int kRandomXRange = 400;
constexpr int kRandomYRange = 300;
constexpr int kRandomLow = 101;

// Accepts 1 to 4096. Zero, negative sides and 4097 or more are refused.
bool SideOk(int side) { return side > 0 && side <= kMaxWindowSide; }

} // namespace

// ---- MakeWindow ----

UIWindow* UIWindowMgr::MakeWindow(int id) {
    TouchWindowId(id);
    const WindowRow* row = FindWindowRow(id);
    // An id with no row makes nothing. Callers must expect null here as well as from a row whose
    // conditions are not met.
    if (row == nullptr) {
        return nullptr;
    }
    UIWindow* window = nullptr;
    switch (row->lookup) {
    case WindowLookup::Script:
        window = MakeScriptPlacedWindow(id);
        // Runs for a window that already existed too, so asking for a hidden script-placed window
        // brings it back.
        if (window != nullptr) {
            window->SetShow(1);
        }
        break;
    case WindowLookup::Special:
        // Any special row other than the guild and messenger ones ends in MakeRefiningWindow, so a
        // new special id needs its own branch here.
        window = id == WID_GUILDWND          ? MakeGuildWindow()
                 : id == WID_MESSENGERTABWND ? MakeMessengerTab()
                                             : MakeRefiningWindow();
        break;
    default: window = BuildFromRow(*row); break;
    }
    // For the guild this runs twice on one window: the inner MakeWindow enters it under the tab's
    // id, then the outer call sets its id to WID_GUILDWND and adds a second map entry. The
    // messenger tab returns null, so its group window keeps its own id.
    if (window != nullptr) {
        window->SetId(id);
        m_windowMap[id] = window;
    }
    return window;
}

// The conditions of the rows that make a window only sometimes.
bool UIWindowMgr::RowAllowsMaking(const WindowRow& row) {
    // Called before an existing window is looked for, so a refused row does not show or raise an
    // open one either.
    switch (row.id) {
    case WID_MESSENGERGROUPWND: return !IsReplayPlayingBack() || GetReplayOptionByte(kReplayShowFriends) != 0;
    // Vending needs the map's property to be set; a missing property manager counts as not
    // allowed. The refusal opens the chat first so that the player can see the line explaining it.
    case WID_MERCHANTITEMWND: {
        const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
        if (properties != nullptr && properties->GetProperty(g_gameState.m_curMapId, kVendingProperty) != 0) {
            return true;
        }
        SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kNoVendingMessage)), kRedLine, 0, 0);
        return false;
    }
    // An id of -1 means there is no pet, and the homunculus and mercenary rows below use the same
    // mark.
    case WID_PETINFOWND: return g_gameState.m_petId != -1;
    case WID_HOMUNINFOWND: return g_gameState.m_homunId != -1;
    case WID_MERINFOWND: return g_gameState.m_mercId != -1;
    case WID_MEMORIALDUNWND: return !g_gameState.m_memorialDunName.empty();
    case WID_SEEKPARTYMBWND: return GetWindow(WID_SEEKPARTYWND) == nullptr;
    default: return true;
    }
}

// Rows with a lookup other than Pointer or GetWindow find nothing here, so BuildFromRow makes a
// new window for them each time.
UIWindow* UIWindowMgr::ExistingFromRow(const WindowRow& row, bool* found) {
    UIWindow* existing = nullptr;
    if (row.lookup == WindowLookup::Pointer) {
        existing = DedicatedOrNull(row.id);
    } else if (row.lookup == WindowLookup::GetWindow) {
        existing = GetWindow(row.id);
        // The achievement windows count only a frame window as theirs.
        if (existing != nullptr && (row.id == WID_ACHIEVEMENTWND || row.id == WID_ACHTRACINGWND) &&
            !existing->IsFrameWnd()) {
            existing = nullptr;
        }
    }
    *found = existing != nullptr;
    return existing;
}

// Makes the window of an ordinary row, or deals with the one already open. The order is fixed:
// conditions, existing window, construction, mode word and titles, layer, the row's build steps,
// then the follow-ups. Null means that nothing is open as a result or that the row declined.
UIWindow* UIWindowMgr::BuildFromRow(const WindowRow& row) {
    if (!RowAllowsMaking(row)) {
        return nullptr;
    }
    if (row.id == WID_MESSENGERGROUPWND) {
        // Closes an open messenger window, so that a new one is made each time.
        DeleteWindow(WID_MESSENGERTABWND);
    }
    bool found = false;
    if (UIWindow* existing = ExistingFromRow(row, &found)) {
        // Replace is the one case that goes on to build; the others return. Close makes the
        // request act as a toggle: asking for an open window shuts it and gives null.
        switch (row.whenExists) {
        case WhenExists::Null: return nullptr;
        case WhenExists::Return:
        case WhenExists::Unchanged: return existing;
        case WhenExists::Show: existing->SetShow(1); return existing;
        case WhenExists::ShowAndRaise:
            existing->SetShow(1);
            BringToFront(existing);
            return existing;
        case WhenExists::Close: DeleteWindow(row.id); return nullptr;
        case WhenExists::Replace:
            // The old window is only queued, so it still exists while the new one is built. Its
            // slot is emptied at once so that the new window can take it.
            DestroyWindowLater(existing);
            Dedicated(row.id) = nullptr;
            break;
        // The follow-ups run with made set to false, which leaves out steps meant for a new
        // window, such as the zoom effect and the basic window's menu icon.
        case WhenExists::ShowAndSteps:
            if (row.id == WID_ILLUSTWND) {
                existing->SendMsg(nullptr, UIM_BINDRECTINFO, -1, 0, 0, 0);
            }
            existing->SetShow(1);
            RunFollowUps(row, existing, false);
            return existing;
        case WhenExists::StepsWithoutShow: RunFollowUps(row, existing, false); return existing;
        case WhenExists::HideAndSteps:
            existing->SetShow(0);
            RunFollowUps(row, existing, false);
            return existing;
        }
    }
    BeforeConstruct(row);
    // The replay control window is built according to whether a recording is running; other rows
    // pass their fixed argument.
    const int argument = row.id == WID_REPLAYRECCONTROLWND ? (IsReplayRecording() ? 1 : 0) : row.ctorArg;
    UIWindow* window = MakeWindowOfClass(row.className, argument);
    // The slot is filled before the build steps, so code that runs during them can already reach
    // the window through it.
    if (DedicatedPointerSlot(row.id) >= 0) {
        Dedicated(row.id) = window;
    }
    UIWindowHooks* hooks = HooksOf(window);
    // Mode words and titles are set ahead of the build steps, so a window that sizes or lays
    // itself out there already knows which variant it is.
    if (hooks != nullptr) {
        switch (row.id) {
        case WID_EQUIPWND:
        case WID_SKILLLISTWND: hooks->SetModeWord(0); break;
        case WID_EQUIPWND2:
        case WID_SKILLLISTWND2: hooks->SetModeWord(1); break;
        case WID_ITEMSTORESUBWND:
        case WID_ITEMSTORESUBWND2:
        case WID_ITEMSTORESUBWND3:
        case WID_ITEMSTORESUBWND4:
        case WID_ITEMSTORESUBWND5:
        case WID_ITEMSTORESUBWND6:
        case WID_ITEMSTORESUBWND7:
            // The sub window's index serves twice: the second one gets mode word 1 and title 1465
            // + 1 = 1466.
            hooks->SetModeWord(row.id - WID_ITEMSTORESUBWND);
            hooks->SetTitleText(MsgStr(kStoreSubTitleMessage + row.id - WID_ITEMSTORESUBWND));
            break;
        case WID_ITEMSTOREFINDWND: hooks->SetTitleText(MsgStr(kStoreFindTitleMessage)); break;
        case WID_NAVIGATIONV4WND: hooks->SetNaviEmbedded(false); break;
        default: break;
        }
    }
    // A layer of 0 leaves the window's own layer in place. It is set before the steps because 'l'
    // sorts by it.
    if (row.layer != 0) {
        window->SetLayer(row.layer);
    }
    // Each letter of the order string is one step, run from left to right. "cma" creates the
    // window, moves it and adds it to the list. Creation belongs before a move, since many places
    // are worked out from the window's size.
    for (const char* step = row.order; *step != '\0'; ++step) {
        RunBuildStep(*step, row, window);
    }
    RunFollowUps(row, window, true);
    return window;
}

// Steps of a new window that come before it exists.
void UIWindowMgr::BeforeConstruct(const WindowRow& row) {
    // Reached only when a window is really built, so returning or showing an existing one records
    // no opening.
    if (IsRecordedOpenId(row.id)) {
        RecordReplayOpen(row.id);
    }
}

void UIWindowMgr::RunBuildStep(char step, const WindowRow& row, UIWindow* window) {
    switch (step) {
    case 'c': CreateFromRow(row, window); break;
    // Both letters move the window: 'm' takes the row's first pair of coordinates and 'M' the
    // second, so one row can move it at two points of its order.
    case 'm':
    case 'M':
        if (row.place != PlaceRule::NotMoved) {
            const POINT place = PlaceFromRow(row, window, step == 'M');
            window->Move(place.x, place.y);
        }
        break;
    case 'a': AddWindow(window); break;
    case 'b': AddWindowBottom(window); break;
    case 'r': BindRectInfo(row, window); break;
    case 'n':
        // Windows that are not frame windows skip the snap steps without an error, here and under
        // 'A'.
        if (auto* frame = dynamic_cast<UIFrameWnd*>(window)) {
            g_snapMgr.AddWindow(frame);
        }
        break;
    case 'A':
        if (auto* frame = dynamic_cast<UIFrameWnd*>(window)) {
            g_snapMgr.AddAnchorWindow(frame);
        }
        break;
    case 's': window->SetShow(1); break;
    case 'h': window->SetShow(0); break;
    case 'l': SortByLayer(); break;
    // Gives the window its id during the build, for steps that need it; MakeWindow sets it again
    // at the end.
    case 'i': window->SetId(row.id); break;
    // Sends orderMessage in the middle of the build, whereas followMessage goes out from
    // RunFollowUps after the last step.
    case 'k': window->SendMsg(nullptr, UIM_BINDRECTINFO, row.orderMessage, 0, 0, 0); break;
    default: break;
    }
}

void UIWindowMgr::CreateFromRow(const WindowRow& row, UIWindow* window) {
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    UIWindowHooks* hooks = HooksOf(window);
    switch (row.sizeRule) {
    case SizeRule::Fixed: window->Create(row.w, row.h); break;
    case SizeRule::ChatHeight: window->Create(row.w, m_chatHeight); break;
    case SizeRule::Candidate:
        // The candidate window is 120 by 212 when its list runs vertically and 292 by 34
        // otherwise.
        window->Create(m_verticalCandidates != 0 ? 120 : 292, m_verticalCandidates != 0 ? 212 : 34);
        break;
    // The window is 245 high for a player in a party and 180 for one without.
    case SizeRule::PartySetting: window->Create(280, g_gameState.GetPartyCount() != 0 ? 245 : 180); break;
    case SizeRule::Guild: window->Create(m_rectInfo.guildWidth, m_rectInfo.guildHeight); break;
    case SizeRule::Screen: window->Create(screenWidth, screenHeight); break;
    case SizeRule::ScreenQuarter:
        // The fraction is cut off: a width of 1366 gives 341.
        window->Create(static_cast<int>(screenWidth * 0.25), static_cast<int>(screenHeight * 0.25));
        break;
    case SizeRule::FromRect: {
        // A record with no usable size starts again from its defaults.
        UIWindowRect& rect = m_rectInfo[row.rect];
        // rect is a reference into m_rectInfo, so the repaired size is kept there, and
        // BindRectInfo hands out the same repaired record.
        if (!SideOk(rect.w) || !SideOk(rect.h)) {
            ResetMiniMapWndRect(rect, screenWidth);
        }
        window->Create(rect.w, rect.h);
        break;
    }
    case SizeRule::SelfSized:
        // Without hooks a SelfSized row falls back to the row's own size, while an OwnLayout row
        // below is left without a Create call.
        if (hooks != nullptr) {
            hooks->SizeSelf(row.w, row.h);
        } else {
            window->Create(row.w, row.h);
        }
        break;
    case SizeRule::OwnLayout:
        if (hooks != nullptr) {
            hooks->LayoutSelf();
        }
        break;
    case SizeRule::None: break;
    }
}

// Works out where a window goes without moving it. Most rules read the window's width and height,
// so it must have been created by then. The special rules return early; the rest are evaluated per
// axis at the end.
POINT UIWindowMgr::PlaceFromRow(const WindowRow& row, const UIWindow* window, bool second) const {
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    switch (row.place) {
    case PlaceRule::Random: {
        int x = std::rand() % kRandomXRange;
        int y = std::rand() % kRandomYRange;
        // Draws again until both values are at least 101, so the window stays clear of the top
        // left. The two extra calls throw numbers away and merely advance the generator.
        while (x < kRandomLow || y < kRandomLow) {
            std::rand();
            std::rand();
            x = std::rand() % kRandomXRange;
            y = std::rand() % kRandomYRange;
        }
        return POINT{ScreenCenterX(x), y * screenHeight / kLayoutHeight};
    }
    case PlaceRule::MemorialDun: {
        // A saved place off this screen is not taken.
        const int x = g_gameState.m_memorialDunWndX;
        const int y = g_gameState.m_memorialDunWndY;
        // The saved place is used only if the whole window fits. On a screen 1024 wide, a window
        // 200 wide may start at 824 at most.
        if (x >= 0 && y >= 0 && x <= screenWidth - window->GetWidth() && y <= screenHeight - window->GetHeight()) {
            return POINT{x, y};
        }
        return POINT{0, kMemorialDunDefaultY};
    }
    case PlaceRule::BesideVending:
        if (const UIWindow* vending = GetWindow(WID_MERCHANTSHOPMAKEWND)) {
            // Five pixels right of the vending window and level with its top: one at x 100 and 280
            // wide puts this window at 385. With no vending window it is centred instead.
            return POINT{vending->GetX() + vending->GetWidth() + kNoteGap, vending->GetY()};
        }
        return POINT{static_cast<int>((screenWidth - window->GetWidth()) * 0.5),
                     static_cast<int>((screenHeight - window->GetHeight()) * 0.5)};
    default: break;
    }
    const UIWindow* navi = GetWindow(WID_NAVIGATIONV4WND);
    // One evaluator serves both axes; the flag picks the screen side, the window side and the
    // matching coordinate of the mouse or the navigation window.
    auto eval = [&](const WindowCoord& coord, bool xAxis) {
        const int screen = xAxis ? screenWidth : screenHeight;
        const int size = xAxis ? window->GetWidth() : window->GetHeight();
        switch (coord.base) {
        case CoordBase::Abs: return coord.a;
        case CoordBase::Shift: return xAxis ? ScreenCenterX(coord.a) : ScreenCenterY(coord.a);
        // Multiplied before dividing, so the integer division loses less. With a = 240, d = 10 and
        // a screen of 768 the result is 384 - 10 = 374.
        case CoordBase::Scaled: return coord.a * screen / kLayoutHeight - coord.d;
        case CoordBase::FromEnd: return screen - coord.a;
        // Sets the window flush with the far edge and ignores a, unlike FromEnd, which counts a
        // back from the edge and ignores the size.
        case CoordBase::FromEndSize: return screen - size;
        case CoordBase::Half: return screen / 2 + coord.a;
        // Centres the window itself, where Half puts its near edge on the middle. For a screen of
        // 1024, a size of 200 and a = 0, Half gives 512 and Centred 412.
        case CoordBase::Centred: return (screen - size) / 2 + coord.a;
        case CoordBase::HalfFloat: return static_cast<int>(screen * 0.5 + coord.a);
        case CoordBase::CentredFloat: return static_cast<int>((screen - size) * 0.5);
        case CoordBase::UIWidth: return m_uiWidth - coord.a;
        case CoordBase::Navi: return (navi != nullptr ? (xAxis ? navi->GetX() : navi->GetY()) : kNaviDefault) + coord.a;
        case CoordBase::Mouse: return xAxis ? g_mouse.GetXPos() : g_mouse.GetYPos();
        }
        return 0;
    };
    const WindowCoord& x = second ? row.x2 : row.x;
    const WindowCoord& y = second ? row.y2 : row.y;
    return POINT{eval(x, true), eval(y, false)};
}

// The window receives the address of the manager's own record and not a copy, so a write through
// it lands in m_rectInfo. RECT_NONE returns early because it has no record to point to.
void UIWindowMgr::BindRectInfo(const WindowRow& row, UIWindow* window) {
    if (row.rect == RECT_NONE) {
        return;
    }
    window->SendMsg(nullptr, row.bindMessage, reinterpret_cast<std::intptr_t>(&m_rectInfo[row.rect]), 0, 0, 0);
}

// The steps after the build; for an existing window they run again.
void UIWindowMgr::RunFollowUps(const WindowRow& row, UIWindow* window, bool made) {
    if (row.followMessage != WindowRow::kNoMessage) {
        window->SendMsg(nullptr, UIM_BINDRECTINFO, row.followMessage, 0, 0, 0);
    }
    // Marks the window as open; DeleteDedicated sets the mark back to 0. An existing window that
    // is merely returned or shown does not come through here.
    if (row.reopen && row.rect != RECT_NONE) {
        m_rectInfo[row.rect].show = 1;
    }
    UIWindowHooks* hooks = HooksOf(window);
    switch (row.id) {
    case WID_BASICINFOWND: RunBasicInfoSteps(window, made); break;
    // Chat lines that arrived before there was a chat window are handed to it now.
    case WID_NEWCHATWND: FlushPendingChatLines(window); break;
    case WID_SKILLLISTWND:
    case WID_SKILLLISTWND2:
        // BuildFromRow sets the mode word for a new window only, so an existing skill window gets
        // it from here.
        if (hooks != nullptr) {
            hooks->SetModeWord(row.id == WID_SKILLLISTWND ? 0 : 1);
        }
        break;
    case WID_MEMORIALDUNWND: g_gameState.m_isMemorialDunWndOpen = 1; break;
    case WID_TSMAPWND:
        // The map is raised first and the navigation window second, so that navigation ends up in
        // front.
        BringToFront(window);
        BringToFront(GetWindow(WID_NAVIGATIONV4WND));
        break;
    case WID_SEEKPARTYWND: g_gameState.m_partyBooking.m_recruitWindowOpen = 1; break;
    case WID_MINIMAPZOOMWND:
        if (made) {
            LaunchMinimapZoomEffect();
        }
        break;
    default: break;
    }
    // This calls back into MakeWindow, so rows must not name each other in a circle. A negative
    // value means no such step; 0 counts as an id.
    if (row.makeAfter >= 0) {
        MakeWindow(row.makeAfter);
    }
    if (row.deleteAfter >= 0) {
        DeleteWindow(row.deleteAfter);
    }
}

// The zoom window marks the world's player with its effect.
void UIWindowMgr::LaunchMinimapZoomEffect() {
    // Outside a game mode, or before the world has its player, the effect is left out and the zoom
    // window still opens.
    auto* gameMode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    CWorld* world = gameMode != nullptr ? gameMode->GetWorld() : nullptr;
    if (world != nullptr && world->player != nullptr) {
        world->player->LaunchEffect164();
    }
}

void UIWindowMgr::RunBasicInfoSteps(UIWindow* window, bool made) {
    // The menu icon and button bar are made once, with a new basic window. The steps after this
    // block run again whenever the row's follow-ups do.
    if (made) {
        if (UIWindow* menuIcon = MakeWindow(WID_MENUICONWND)) {
            menuIcon->Move(window->GetX(), window->GetY() + window->GetHeight());
        }
        // The main button bar hangs below it too; the basic window places and shows it by
        // its layout.
        if (MakeWindow(WID_BUTTONSOFBASICWND) != nullptr) {
            if (UIWindowHooks* hooks = HooksOf(window)) {
                // The layout runs again now that the button bar exists, because that is what
                // places and shows it.
                hooks->LayoutSelf();
            }
        }
    }
    // During playback the recorded option decides whether the basic window and its buttons are
    // seen; otherwise the window is shown.
    if (IsReplayPlayingBack()) {
        const int show = GetReplayOptionByte(kReplayShowBasicInfo);
        window->SetShow(show);
        if (UIWindow* buttons = GetWindow(WID_BUTTONSOFBASICWND)) {
            buttons->SetShow(show);
        }
    } else {
        window->SetShow(1);
    }
    // Reopens the windows whose saved record says they were open. The flags come from RunFollowUps
    // and DeleteDedicated.
    for (int id : {WID_ITEMWND, WID_EQUIPWND, WID_STATUSWND, WID_OPTIONWND, WID_NEWSKILLLISTWND, WID_NEWQUESTWND}) {
        const WindowRow* row = FindWindowRow(id);
        if (row != nullptr && m_rectInfo[row->rect].show != 0) {
            MakeWindow(id);
        }
    }
    const auto* gameMode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    if (gameMode != nullptr && gameMode->m_minimapZoomFlag != 0) {
        MakeWindow(WID_MINIMAPZOOMWND);
    }
    // A machine short of memory is offered the detail settings while the full detail is on.
    if (g_gameState.m_isLowMemory != 0 && g_gameState.m_bAutoOpenDetailWindowIfLowMemory != 0 &&
        g_display.spriteMode == 2 && g_display.textureMode == 2) {
        MakeWindow(WID_DETAILLEVELWND);
    }
    // Applies the remembered visibility to the chat and the shortcut bar, and hides the item drop
    // counter whatever its state was.
    SetWindowShow(WID_NEWCHATWND, m_chatShown);
    SetWindowShow(WID_SHORTCUTWND, m_rectInfo[RECT_SHORTCUT].show);
    SetWindowShow(WID_ITEMDROPCNTWND, 0);
    if (m_rectInfo[RECT_MESSENGERGROUP].show != 0) {
        MakeWindow(WID_MESSENGERTABWND);
    }
    if (g_gameState.HasTrackedAchievements()) {
        MakeWindow(WID_ACHTRACINGWND);
    }
    RestoreMiniPartyWindows();
}

// Opens the tab the player last used, after resetting a record that does not fit the screen.
// curTab counts from 0: 2 opens the third tab id. A value outside the range makes no window.
UIWindow* UIWindowMgr::MakeGuildWindow() {
    UIWindowRect& rect = m_rectInfo[RECT_GUILD];
    if (!IsGuildWndRectValid(rect, m_rectInfo, ScreenWidth(), ScreenHeight())) {
        ResetGuildWndRect(rect, m_rectInfo);
    }
    const int tab = rect.curTab;
    if (tab < 0 || tab > WID_GUILDTOTALINFOWND - WID_GUILDINFOMANAGEWND) {
        return nullptr;
    }
    // The tab window answers for the guild window as a whole as well.
    return MakeWindow(WID_GUILDINFOMANAGEWND + tab);
}

// Makes the group window and selects its tab: command value 2 if the saved radio is set, else 1.
// It returns null even on success, so MakeWindow registers nothing under the tab's id.
UIWindow* UIWindowMgr::MakeMessengerTab() {
    if (UIWindow* messenger = MakeWindow(WID_MESSENGERGROUPWND)) {
        messenger->SendMsg(nullptr, UIM_COMMAND, kMessengerTabCommand,
                           m_rectInfo[RECT_MESSENGERGROUP].radio != 0 ? 2 : 1, 0, 0);
    }
    return nullptr;
}

// The refining window stands centred, the item window right of it; an open mail inbox
// closes with its compose and contents windows.
UIWindow* UIWindowMgr::MakeRefiningWindow() {
    const WindowRow* row = FindWindowRow(WID_REFININGWND);
    // On a 1024 by 768 screen, a 400 by 300 window goes to 312, 234. The item window then starts
    // at x 712, and its bottom edge lines up at 534.
    const int x = static_cast<int>((ScreenWidth() - row->w) * 0.5);
    const int y = static_cast<int>((ScreenHeight() - row->h) * 0.5);
    MakeWindow(WID_ITEMWND);
    // The item window is looked up again instead of using MakeWindow's result, which can be null
    // depending on the row.
    if (UIWindow* items = GetWindow(WID_ITEMWND)) {
        items->Move(x + row->w, y + row->h - items->GetHeight());
    }
    if (UIWindow* inbox = GetWindow(WID_TSDEXINBOXWND)) {
        // Compose closes before contents. Closing contents clears the pending slots only when no
        // compose window is open, and closing compose has by then returned its items.
        DeleteWindow(WID_TSDEXCOMPOSEWND);
        DeleteWindow(WID_TSDEXCONTENTSWND);
        inbox->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kMailOpenForRefiningMessage)), kRedLine, 0,
                0);
    }
    // An open refining window is returned where it stands; the item window and the mail windows
    // have been dealt with by this point.
    if (UIWindow* existing = GetWindow(WID_REFININGWND)) {
        return existing;
    }
    UIWindow* window = MakeWindowOfClass(row->className, 0);
    window->Create(row->w, row->h);
    window->Move(x, y);
    AddWindow(window);
    return window;
}

// ---- script-placed windows ----

UIWindow* UIWindowMgr::MakeScriptPlacedWindow(int id) {
    // The script supplies size and place for a 1024 by 768 layout, and the place is scaled to the
    // real screen. Null comes back without a Lua state, when the call fails, for a bad size, or
    // for an id with no class here.
    CLuaHost* lua = g_gameState.m_luaState;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    if (lua == nullptr || !lua->CallFunction("GetWindowInfo", "d>dddd", id, &width, &height, &x, &y)) {
        return nullptr;
    }
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    // The product is formed in 64 bits so that a large script value cannot overflow it. An x of
    // 512 on a screen 1920 wide becomes 960.
    x = static_cast<int>(static_cast<long long>(screenWidth) * x / kScriptLayoutWidth);
    y = static_cast<int>(static_cast<long long>(screenHeight) * y / kScriptLayoutHeight);
    // An open window is returned before the size and class checks, and it is not moved.
    if (UIWindow* existing = GetWindow(id)) {
        return existing;
    }
    const WindowRow* row = FindWindowRow(id);
    const bool hasClass =
        row != nullptr && row->className != nullptr &&
        (id == WID_HOTKEYWND || id == WID_QUIKSLOTWND || id == WID_SERACHSTOREINFOWND || id == WID_BUTTONSOFBASICWND);
    // A size the script cannot mean makes no window.
    if (!hasClass || !SideOk(width) || !SideOk(height)) {
        return nullptr;
    }
    UIWindow* window = MakeWindowOfClass(row->className, 0);
    // DeleteWindow undoes both marks: it empties the hotkey slot and sets the store search flag
    // back to 0.
    if (id == WID_HOTKEYWND) {
        Dedicated(id) = window;
    } else if (id == WID_SERACHSTOREINFOWND) {
        g_gameState.m_isStoreSearchOpen = 1;
    }
    int placeX = x;
    int placeY = y;
    // A place remembered by DeleteWindow comes before the option values.
    if (auto closed = m_closedPositions.find(id); closed != m_closedPositions.end()) {
        placeX = closed->second.x;
        placeY = closed->second.y;
    } else {
        placeX = g_gameState.GetOptionValue("", x);
        placeY = g_gameState.GetOptionValue("", y);
    }
    window->SetId(id);
    window->Create(width, height);
    // Tested after Create, since it needs the real size. If either coordinate puts part of the
    // window off screen, both fall back to the script's place, so the two sources are not mixed.
    const bool inside = placeX >= 0 && placeX <= screenWidth - window->GetWidth() && placeY >= 0 &&
                        placeY <= screenHeight - window->GetHeight();
    window->Move(inside ? placeX : x, inside ? placeY : y);
    AddWindow(window);
    // Of the script-placed windows, this one alone is given its saved record.
    if (id == WID_QUIKSLOTWND) {
        BindRectInfo(*row, window);
    }
    return window;
}
