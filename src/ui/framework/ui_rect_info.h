// The saved window layout: one rectangle per persistent kind of window, with the extra
// words some windows keep beside it. The window manager owns one set and hands each
// window its entry when the window is made (UIM_BINDRECTINFO); the window validates the
// entry, applies it and writes its position back through StoreInfo.
#pragma once

#include "platform/win32/win_types.h"

struct UIWindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    // Reopen flag ("SHOW", "ISSHOW"): the basic information window reopens the window.
    int show = 0;
    int orgHeight = 0;
    int curTab = 0;
    int curRadio[3] = {};
    int questDisplay = 0;
    // The messenger's current tab ("RADIO") and size mode.
    int radio = 0;
    int sizeMode = 0;
    int isScreen = 0;
    // The minimap record: its first position and its three display switches.
    int firstX = 0;
    int firstY = 0;
    int showQuest = 0;
    int showNpc = 0;
    int showMember = 0;
};

// The entries, in the order the layout is stored; those after RECT_STORED_COUNT are kept
// for the program's life only.
enum UIRectKind {
    RECT_SAYDIALOG,
    RECT_CHOOSE,
    RECT_BASICINFO,
    RECT_ITEM,
    RECT_QUEST,
    RECT_QUESTDISP,
    RECT_STATUS,
    RECT_EQUIP,
    RECT_OPTION,
    RECT_SHORTENITEM,
    RECT_SHORTCUT,
    RECT_CHATROOM,
    RECT_ITEMSTORE,
    RECT_ITEMSTORE_SUB0,
    RECT_ITEMSTORE_SUB6 = RECT_ITEMSTORE_SUB0 + 6,
    RECT_ITEMSTOREFIND,
    RECT_BOOKINGLIST,
    RECT_BOOKINGMB,
    RECT_BOOKING,
    RECT_BOOKINGMBCHECK,
    RECT_ITEMSHOP,
    RECT_ITEMSELL,
    RECT_ITEMPURCHASE,
    RECT_MESSENGERGROUP,
    RECT_EXCHANGEACCEPT,
    RECT_SKILLLIST,
    RECT_MERCHANTITEM,
    RECT_MERCHANTMIRRORITEM,
    RECT_MERCHANTSHOPMAKE,
    RECT_MERCHANTITEMSHOP,
    RECT_MERCHANTITEMMYSHOP,
    RECT_MERCHANTITEMPURCHASE,
    RECT_ITEMCOLLECTION,
    RECT_COMBINEDCARDITEMCOLLECTION,
    RECT_ITEMPARAMCHANGEDISPLAY,
    RECT_PARTYSETTING,
    RECT_DETAILLEVEL,
    RECT_WHISPER,
    RECT_FRIENDOPTION,
    RECT_ITEMCOMPOSITION,
    RECT_ITEMIDENTIFY,
    RECT_SUBCHATST,
    RECT_SUBCHATBT,
    RECT_QUICKSLOT,
    RECT_BATTLEFIELD,
    RECT_BUYINGSTOREMAKE,
    RECT_BUYINGSTOREMIRRORITEM,
    RECT_BUYINGSTOREITEMMYSHOP,
    RECT_BUYINGSTOREITEMSHOP,
    RECT_BUYINGSTOREITEMSELL,
    RECT_BUYINGSTOREMIRRORSELLLIST,
    RECT_REPLAYRECCONTROL,
    RECT_NAVIGATION,
    RECT_MINIMAP,
    RECT_ACHTRACING,
    RECT_PREVIEWEQUIP,
    RECT_SWAPEQUIPMENT,
    RECT_STORED_COUNT,
    RECT_GUILD = RECT_STORED_COUNT,
    RECT_NEWSKILLLIST,
    RECT_SKILLLIST2,
    RECT_EMOTION,
    RECT_EMOTIONLIST,
    RECT_PETINFO,
    RECT_HOMUNINFO,
    RECT_MERINFO,
    RECT_NCASH,
    RECT_NCASHCALL,
    RECT_CLAN,
    RECT_COUNT,
    RECT_NONE = -1,
};

struct UIRectInfo {
    UIWindowRect rects[RECT_COUNT];
    // The guild tab windows' shared size.
    int guildWidth = 400;
    int guildHeight = 317;
    // Flags kept in single bytes.
    BYTE chatStickOn = 1;
    BYTE onSTSubChat = 0;
    BYTE onBTSubChat = 0;
    BYTE storeSubWnd = 0;
    BYTE storeFindWnd = 0;

    UIWindowRect& operator[](UIRectKind kind) { return rects[kind]; }
    // True when the pointer is one of the entries.
    bool Holds(const void* entry) const;
};

// The minimap record's start values for a screen width: {SW - 536, 190} twice, 516 x 559,
// every display switch on.
void ResetMiniMapWndRect(UIWindowRect& rect, int screenWidth);
// The guild entry's start values: (0, 34), the guild size, tab 0.
void ResetGuildWndRect(UIWindowRect& rect, const UIRectInfo& info);
// The guild entry as the guild window accepts it: the guild size, inside the screen,
// a tab of 0 to 6.
bool IsGuildWndRectValid(const UIWindowRect& rect, const UIRectInfo& info, int screenWidth, int screenHeight);

// Whether a window class accepts its saved entry when it is bound (otherwise it resets
// the entry to its default). `flag` is the wide flag of UIMerchantItemShopWnd and the
// extended flag of UIEquipWnd. A class without a rule accepts any entry that lies inside
// the screen.
bool IsWindowRectValid(const char* className, const UIWindowRect& rect, int screenWidth, int screenHeight,
                       const UIRectInfo& info, bool flag = false);
class UIWindow;
// Writes a window's place and size into its saved entry (nothing when there is none).
void StoreWindowRect(UIWindowRect* rect, const UIWindow& window);
// H = 338, W = 272 on the screen (228 otherwise), the place brought inside the screen.
void ClampNavigationRect(UIWindowRect& rect, int screenWidth, int screenHeight);
