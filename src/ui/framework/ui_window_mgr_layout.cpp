// UIWindowMgr: the saved window layout ("\UIRectInfo": 281 DWORD values), the short-cut
// bar slots per server and character ("\ShortcutItem") and the skill-use levels
// ("\SkillUseLevelInfo"), all under the program's registry root.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell_info.h"
#include "foundation/lua_host.h"
#include "gamedata/skill_queries.h"
#include "locale/client_info.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

// One registry value of the layout and where it lives.
struct LayoutSlot {
    // The kind fixes how the stored DWORD and the field convert. Int is copied whole, Byte loads
    // the low eight bits and saves as 0 or 1, and Float carries its bit pattern unchanged.
    enum Kind { Int, Byte, Float };
    std::string name;
    Kind kind;
    // Borrowed address of a field in the window manager, its rectangle table or the game state.
    // Its real type has to match the kind, because loading and saving cast it without a further
    // check.
    void* place;
    // When false, a value absent from the registry leaves the field exactly as it was before the
    // load.
    bool hasMissing;
    DWORD missing;
    // The minimap record starts from its defaults just before its values are read.
    bool resetMinimapFirst;
};

namespace {

constexpr char kRectInfoKey[] = "\\UIRectInfo";
constexpr char kShortCutKey[] = "\\ShortcutItem\\";
constexpr char kSkillUseKey[] = "\\SkillUseLevelInfo";
constexpr char kVimbel[] = "Vimbel";
constexpr DWORD kMinimapTranslucent = 0xAAFFFFFF;
constexpr DWORD kMinimapOpaque = 0xFFFFFFFF;
// Counts the text alone. The buffers that use it are one byte larger, so that a text filling all
// 32 bytes still ends in a zero.
constexpr std::size_t kSlotTextBytes = 32;
// Also the floor of the upper bound when the height is clamped, so the bounds stay in order even
// if the screen height comes back smaller. On a 600-pixel screen a stored 5000 becomes 600 and a
// stored 0 becomes 17.
constexpr int kMinChatHeight = 17;
// Both ends of each pair are included, so the three ranges cover 5394 + 61 + 258 = 5713 ids.
constexpr int kSkillRanges[][2] = {{1, 5394}, {8000, 8060}, {8200, 8457}};

// The stored window entries in registry order, with their members:
//   x y w h   S "ISSHOW"   s "SHOW"   m "SHOW" (0 when missing)   o "ORGHEIGHT"
//   t "CURTAB"   1 2 3 "CURRADIO1-3"   q "QUESTDISPLAY"   r "RADIO" (1 when missing)
//   z "SIZEMODE" (0 when missing)   c "ISSCREEN"   Q "SHOWQUEST"   N "WHOWNPC"   M "WHOWMEMBER"
// Entries marked with a null stem stand for the values between them.
struct EntryRow {
    // Start of the value name, before the dot. When it is null, the kind holds a Marker instead of
    // a table index and must not be used to look up a rectangle.
    const char* stem;
    UIRectKind kind;
    // One letter per value, in the order the values are read and written.
    const char* members;
};

// These travel in the kind column of rows without a stem and are cast back to int before the
// switch, so they only have to differ from one another.
enum Marker { kStoreSubFlag = -2, kStoreSubs = -3, kStoreFindFlag = -4, kChatFlags = -5, kMemorialDun = -6 };

// The rows and their marker expansions give 272 values, and the nine single values ahead of them
// in LayoutSlots bring the total to 281. Adding, removing or renaming a row changes the stored
// format: values under an old name are no longer read.
constexpr EntryRow kEntries[] = {
    {"SAYDIALOGWNDINFO", RECT_SAYDIALOG, "xywh"},
    {"CHOOSEWNDINFO", RECT_CHOOSE, "xywh"},
    {"BASICINFOWNDINFO", RECT_BASICINFO, "xywhS"},
    {"ITEMWNDINFO", RECT_ITEM, "xywhot123s"},
    {"QUESTWNDINFO", RECT_QUEST, "xywhotsq"},
    {"QUESTDISPWNDINFO", RECT_QUESTDISP, "q"},
    {"STATUSWNDINFO", RECT_STATUS, "xywhom"},
    {"EQUIPWNDINFO", RECT_EQUIP, "xywhom"},
    {"OPTIONWNDINFO", RECT_OPTION, "xywhom"},
    {"SHORTENITEMWNDINFO", RECT_SHORTENITEM, "xywhm"},
    {"SHORTCUTWNDINFO", RECT_SHORTCUT, "xywhm"},
    {"CHATROOMWNDINFO", RECT_CHATROOM, "xywh"},
    {"ITEMSTOREWNDINFO", RECT_ITEMSTORE, "xywh"},
    {nullptr, static_cast<UIRectKind>(kStoreSubFlag), ""},
    {nullptr, static_cast<UIRectKind>(kStoreSubs), ""},
    {nullptr, static_cast<UIRectKind>(kStoreFindFlag), ""},
    {"ITEMSTOREFINDWNDINFO", RECT_ITEMSTOREFIND, "xywh"},
    {"BOOKINGLISTWNDINFO", RECT_BOOKINGLIST, "xywh"},
    {"BOOKINGMBWNDINFO", RECT_BOOKINGMB, "xywh"},
    {"BOOKINGWNDINFO", RECT_BOOKING, "xywh"},
    {"BOOKINGMBCHECKWNDINFO", RECT_BOOKINGMBCHECK, "xywh"},
    {"ITEMSHOPWNDINFO", RECT_ITEMSHOP, "xywh"},
    {"ITEMSELLWNDINFO", RECT_ITEMSELL, "xywh"},
    {"ITEMPURCHASEWNDINFO", RECT_ITEMPURCHASE, "xywh"},
    {"MESSENGERGROUPWNDINFO", RECT_MESSENGERGROUP, "xywhmrz"},
    {"EXCHANGEACCEPTWNDINFO", RECT_EXCHANGEACCEPT, "xywh"},
    {"SKILLLISTWNDINFO", RECT_SKILLLIST, "xywhm"},
    {"MERCHANTITEMWNDINFO", RECT_MERCHANTITEM, "xywhm"},
    {"MERCHANTMIRRORITEMWNDINFO", RECT_MERCHANTMIRRORITEM, "xywh"},
    {"MERCHANTSHOPMAKEWNDINFO", RECT_MERCHANTSHOPMAKE, "xywh"},
    {"MERCHANTITEMSHOPWNDINFO", RECT_MERCHANTITEMSHOP, "xywh"},
    {"MERCHANTITEMMYSHOPWNDINFO", RECT_MERCHANTITEMMYSHOP, "xywh"},
    {"MERCHANTITEMPURCHASEWNDINFO", RECT_MERCHANTITEMPURCHASE, "xywh"},
    {"ITEMCOLLECTIONWNDINFO", RECT_ITEMCOLLECTION, "xywh"},
    {"COMBINEDCARDITEMCOLLECTIONWNDINFO", RECT_COMBINEDCARDITEMCOLLECTION, "xywh"},
    {"ITEMPARAMCHANGEDISPLAYWNDINFO", RECT_ITEMPARAMCHANGEDISPLAY, "xywh"},
    {"PARTYSETTINGWNDINFO", RECT_PARTYSETTING, "xywh"},
    {"DETAILLEVELWNDINFO", RECT_DETAILLEVEL, "xywh"},
    {"WHISPERWNDINFO", RECT_WHISPER, "xywh"},
    {"FRIENDOPTIONWNDINFO", RECT_FRIENDOPTION, "xywh"},
    {"ITEMCOMPOSITIONWNDINFO", RECT_ITEMCOMPOSITION, "xywh"},
    {"ITEMIDENTIFYWNDINFO", RECT_ITEMIDENTIFY, "xywh"},
    {"SUBCHATWNDST", RECT_SUBCHATST, "xywh"},
    {"SUBCHATWNDBT", RECT_SUBCHATBT, "xywh"},
    {nullptr, static_cast<UIRectKind>(kChatFlags), ""},
    {nullptr, static_cast<UIRectKind>(kMemorialDun), ""},
    {"QUICKSLOTWNDINFO", RECT_QUICKSLOT, "xywh"},
    {"BATTLEFIELDWNDINFO", RECT_BATTLEFIELD, "xywh"},
    {"BUYINGSTOREMAKEWNDINFO", RECT_BUYINGSTOREMAKE, "xywh"},
    {"BUYINGSTOREMIRRORITEMWNDINFO", RECT_BUYINGSTOREMIRRORITEM, "xywh"},
    {"BUYINGSTOREITEMMYSHOPWNDINFO", RECT_BUYINGSTOREITEMMYSHOP, "xywh"},
    {"BUYINGSTOREITEMSHOPWNDINFO", RECT_BUYINGSTOREITEMSHOP, "xywh"},
    {"BUYINGSTOREITEMSELLWNDINFO", RECT_BUYINGSTOREITEMSELL, "xywh"},
    {"BUYINGSTOREMIRRORSELLLISTWNDINFO", RECT_BUYINGSTOREMIRRORSELLLIST, "xywh"},
    {"REPLAYRECCONTROLWNDINFO", RECT_REPLAYRECCONTROL, "xywh"},
    {"NAVIGATIONWNDINFO", RECT_NAVIGATION, "xywhc"},
    {"MINIMAPWNDINFO", RECT_MINIMAP, "xyQNM"},
    {"ACHTRACINGWNDINFO", RECT_ACHTRACING, "xy"},
    {"PREVIEWEQUIPWNDINFO", RECT_PREVIEWEQUIP, "xy"},
    {"SWAPEQUIPMENTWNDINFO", RECT_SWAPEQUIPMENT, "xy"},
};

// The result has no fallback and no minimap reset. Missing adds the first and LayoutSlots sets the
// second.
LayoutSlot Slot(std::string name, LayoutSlot::Kind kind, void* place) {
    return LayoutSlot{std::move(name), kind, place, false, 0, false};
}

// Works on its own copy, so it can wrap a fresh Slot call directly.
LayoutSlot Missing(LayoutSlot slot, DWORD missing) {
    slot.hasMissing = true;
    slot.missing = missing;
    return slot;
}

// The value slots of one entry's members.
void AddMembers(std::vector<LayoutSlot>& slots, const std::string& stem, UIWindowRect& rect, const char* members) {
    // Each letter adds one slot named stem, dot, member: "ITEMWNDINFO" with "xy" gives
    // "ITEMWNDINFO.X" and "ITEMWNDINFO.Y". A letter the switch has no case for adds nothing, so a
    // new letter needs its case here as well as in the table.
    for (const char* m = members; *m != '\0'; ++m) {
        auto add = [&](const char* member, int& field) {
            // The slot keeps the field's address, so the rectangle must stay in place for as long
            // as the list is used.
            slots.push_back(Slot(stem + "." + member, LayoutSlot::Int, &field));
        };
        switch (*m) {
        case 'x': add("X", rect.x); break;
        case 'y': add("Y", rect.y); break;
        case 'w': add("W", rect.w); break;
        case 'h': add("H", rect.h); break;
        case 'S': add("ISSHOW", rect.show); break;
        case 's': add("SHOW", rect.show); break;
        // S, s and m all lead to the same show field and differ only in value name and fallback,
        // so an entry should carry just one of them.
        case 'm': slots.push_back(Missing(Slot(stem + ".SHOW", LayoutSlot::Int, &rect.show), 0)); break;
        case 'o': add("ORGHEIGHT", rect.orgHeight); break;
        case 't': add("CURTAB", rect.curTab); break;
        case '1': add("CURRADIO1", rect.curRadio[0]); break;
        case '2': add("CURRADIO2", rect.curRadio[1]); break;
        case '3': add("CURRADIO3", rect.curRadio[2]); break;
        case 'q': add("QUESTDISPLAY", rect.questDisplay); break;
        case 'r': slots.push_back(Missing(Slot(stem + ".RADIO", LayoutSlot::Int, &rect.radio), 1)); break;
        case 'z': slots.push_back(Missing(Slot(stem + ".SIZEMODE", LayoutSlot::Int, &rect.sizeMode), 0)); break;
        case 'c': add("ISSCREEN", rect.isScreen); break;
        case 'Q': add("SHOWQUEST", rect.showQuest); break;
        case 'N': add("WHOWNPC", rect.showNpc); break;
        case 'M': add("WHOWMEMBER", rect.showMember); break;
        default: break;
        }
    }
}

// The suffix is appended as it stands, which is why the key constants begin with a backslash.
std::string KeyName(const char* suffix) { return std::string(ShellRegistryRoot()) + suffix; }

// Reads into a local first, so the caller's value changes only on success. Data longer than four
// bytes makes the query fail, and shorter data is refused by the size test.
bool ReadDword(HKEY key, const std::string& name, DWORD& value) {
    DWORD type = 0;
    DWORD size = sizeof(value);
    DWORD read = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
        size != sizeof(read)) {
        return false;
    }
    value = read;
    return true;
}

void WriteDword(HKEY key, const std::string& name, DWORD value) {
    RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// The short-cut bar's key: per server, "Vimbel" for every server of that name; a
// backslash in the server's name cannot reach another key.
std::string ShortCutKeyName() {
    // A copy, so the renaming below does not reach the game state's own server name.
    std::string server = g_gameState.m_serverName;
    // The word may stand anywhere in the name, and the whole name is then replaced by it, so all
    // such servers share one set of slots.
    if (server.find(kVimbel) != std::string::npos) {
        server = kVimbel;
    }
    std::replace(server.begin(), server.end(), '\\', '_');
    return KeyName(kShortCutKey) + server;
}

std::string SlotValueName(const char* prefix, int slot) {
    char name[64];
    // The three numbers follow the prefix with nothing between them: slot 12, service type 0 and
    // character slot 3 give "SITEM1203". Loading and saving both build names here, so a change of
    // format would leave stored slots unread.
    std::snprintf(name, sizeof(name), "%s%d%d%d", prefix, slot, static_cast<int>(g_clientInfo.ServiceType),
                  g_gameState.m_loginSession.chosenSlot);
    return name;
}

} // namespace

// Builds the one list that both LoadUIRectInfo and SaveUIRectInfo walk, which keeps names, types
// and order the same in both directions. The list is made anew on each call and points into this
// object and the game state, so it should not outlive them.
std::vector<LayoutSlot> UIWindowMgr::LayoutSlots() {
    std::vector<LayoutSlot> slots;
    slots.push_back(Slot("m_minimapZoomWnd", LayoutSlot::Float, &m_minimapZoom));
    // This fallback differs from the fresh default: an existing key without the value gives 1,
    // while SetDefaultUIRectInfo, used when there is no key at all, sets 0. The same holds in
    // reverse for the flag on the next line, 0 against 1.
    slots.push_back(Missing(Slot("M_ISDRAGALL", LayoutSlot::Int, &m_shopState), 1));
    slots.push_back(Missing(Slot("M_ISDRAWCOMPASS", LayoutSlot::Byte, &m_minimapFlag), 0));
    slots.push_back(Missing(Slot("M_MINIMAPARGB", LayoutSlot::Int, &m_minimapColour), kMinimapTranslucent));
    slots.push_back(Slot("M_CHATWNDSTATUS", LayoutSlot::Int, &m_chatState3));
    slots.push_back(Slot("M_CHATWNDHEIGHT", LayoutSlot::Int, &m_chatHeight));
    slots.push_back(Slot("M_CHATWNDX", LayoutSlot::Int, &m_chatState1));
    slots.push_back(Slot("M_CHATWNDY", LayoutSlot::Int, &m_chatState2));
    slots.push_back(Slot("M_CHATWNDSHOW", LayoutSlot::Int, &m_chatShown));
    for (const EntryRow& row : kEntries) {
        if (row.stem != nullptr) {
            // Kept as an index because AddMembers may grow the vector and move its elements, which
            // would invalidate a pointer or reference.
            const std::size_t first = slots.size();
            AddMembers(slots, row.stem, m_rectInfo[row.kind], row.members);
            // Only the entry's first slot, its X value, is marked. A mark on a later slot would
            // wipe the values just read before it.
            if (row.kind == RECT_MINIMAP) {
                slots[first].resetMinimapFirst = true;
            }
            continue;
        }
        switch (static_cast<int>(row.kind)) {
        case kStoreSubFlag:
            slots.push_back(Slot("ITEMSTOREWNDINFO.subWnd", LayoutSlot::Byte, &m_rectInfo.storeSubWnd));
            break;
        // Seven entries of four values, with stems ending in _0 to _6. The index is added to
        // RECT_ITEMSTORE_SUB0, so the seven kinds must be consecutive.
        case kStoreSubs:
            for (int k = 0; k < 7; ++k) {
                char stem[32];
                std::snprintf(stem, sizeof(stem), "ITEMSTOREWNDINFO_%d", k);
                AddMembers(slots, stem, m_rectInfo[static_cast<UIRectKind>(RECT_ITEMSTORE_SUB0 + k)], "xywh");
            }
            break;
        case kStoreFindFlag:
            slots.push_back(Slot("ITEMSTOREWNDINFO.findWnd", LayoutSlot::Byte, &m_rectInfo.storeFindWnd));
            break;
        case kChatFlags:
            slots.push_back(Slot("CHATWNDSTICKON", LayoutSlot::Byte, &m_rectInfo.chatStickOn));
            slots.push_back(Slot("ONSTSUBCHAT", LayoutSlot::Byte, &m_rectInfo.onSTSubChat));
            slots.push_back(Slot("ONBTSUBCHAT", LayoutSlot::Byte, &m_rectInfo.onBTSubChat));
            break;
        // These two values live in the global game state and not in the rectangle table, so no
        // letter in a row can reach them.
        case kMemorialDun:
            slots.push_back(Slot("MEMORIALDUNWND.X", LayoutSlot::Int, &g_gameState.m_memorialDunWndX));
            slots.push_back(Slot("MEMORIALDUNWND.Y", LayoutSlot::Int, &g_gameState.m_memorialDunWndY));
            break;
        default: break;
        }
    }
    return slots;
}

// Chooses between defaults and stored values. With no key it takes the defaults; with one it
// overwrites field by field, so whatever the registry lacks keeps its present value or takes the
// slot's fallback.
void UIWindowMgr::LoadUIRectInfo() {
    const std::string keyName = KeyName(kRectInfoKey);
    HKEY key = nullptr;
    // This first open only tests whether the key is there. The handle is closed again and the
    // values are read through the second one.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        // The defaults are applied only the first time, so a later load without a key leaves the
        // current layout alone.
        SetDefaultUIRectInfo();
        return;
    }
    RegCloseKey(key);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    for (const LayoutSlot& slot : LayoutSlots()) {
        // Runs before the entry's X is read, so a partly stored minimap entry is completed from
        // defaults: if only X is stored, Y and the three show flags keep what the reset gave them.
        if (slot.resetMinimapFirst) {
            ResetMiniMapWndRect(m_rectInfo[RECT_MINIMAP], ScreenWidth());
        }
        DWORD value = 0;
        if (!ReadDword(key, slot.name, value)) {
            if (!slot.hasMissing) {
                continue;
            }
            value = slot.missing;
        }
        switch (slot.kind) {
        // Negative numbers survive the round trip: -1 is saved as 0xFFFFFFFF and comes back as -1.
        case LayoutSlot::Int: *static_cast<int*>(slot.place) = static_cast<int>(value); break;
        // Only the low byte counts, so a stored 0x100 loads as 0.
        case LayoutSlot::Byte: *static_cast<BYTE*>(slot.place) = static_cast<BYTE>(value & 0xFF); break;
        // Copies bits without converting the number: a zoom of 4.0 is stored as 0x40800000.
        case LayoutSlot::Float: std::memcpy(slot.place, &value, sizeof(value)); break;
        }
    }
    RegCloseKey(key);
    // Brings any non-zero stored number down to 1, so the field holds 0 or 1 after a load.
    if (m_shopState != 0) {
        m_shopState = 1;
    }
    // Only two colours are accepted. Anything but fully opaque white, including a damaged value,
    // becomes the translucent one.
    if (m_minimapColour != kMinimapOpaque) {
        m_minimapColour = kMinimapTranslucent;
    }
    // A stored chat height the screen cannot hold is brought back inside it.
    m_chatHeight = std::clamp(m_chatHeight, kMinChatHeight, std::max(kMinChatHeight, ScreenHeight()));
}

// Creates the key if it is absent, after which LoadUIRectInfo reads stored values instead of
// taking defaults. If the key cannot be opened for writing, nothing is saved.
void UIWindowMgr::SaveUIRectInfo() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KeyName(kRectInfoKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // The batch brackets the whole run of writes and is ended before the key is closed.
    platform::RegistryBatch batch;
    for (const LayoutSlot& slot : LayoutSlots()) {
        DWORD value = 0;
        switch (slot.kind) {
        case LayoutSlot::Int: value = static_cast<DWORD>(*static_cast<int*>(slot.place)); break;
        // Any non-zero byte is written as 1, so a flag's exact value does not survive a save and
        // load.
        case LayoutSlot::Byte: value = *static_cast<BYTE*>(slot.place) != 0 ? 1 : 0; break;
        case LayoutSlot::Float: std::memcpy(&value, slot.place, sizeof(value)); break;
        }
        WriteDword(key, slot.name, value);
    }
    batch.End();
    RegCloseKey(key);
}

// Puts one entry back to its default place for the current screen size. Only the fields named for
// that kind change, and a kind without a case is left untouched.
void UIWindowMgr::ResetRectInfo(UIRectKind kind) {
    const int sw = ScreenWidth();
    const int sh = ScreenHeight();
    UIWindowRect& r = m_rectInfo[kind];
    auto box = [&r](int x, int y, int w, int h) {
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
    };
    // The seven store sub-windows are taken as a range ahead of the switch. Index 3, for example,
    // lands at (60, 205). Columns are 150 apart and rows 155, which leaves a gap of 10 around
    // boxes of 140 by 145.
    if (kind >= RECT_ITEMSTORE_SUB0 && kind <= RECT_ITEMSTORE_SUB6) {
        static constexpr int kSubPlaces[7][2] = {{210, 50},  {60, 50},  {210, 205}, {60, 205},
                                                 {210, 360}, {60, 360}, {360, 360}};
        const int k = kind - RECT_ITEMSTORE_SUB0;
        box(kSubPlaces[k][0], kSubPlaces[k][1], 140, 145);
        return;
    }
    switch (kind) {
    case RECT_SAYDIALOG: box(200, 100, 280, 180); break;
    case RECT_CHOOSE: box(200, 300, 280, 120); break;
    case RECT_BASICINFO:
        box(0, 0, 220, 134);
        r.show = 0;
        break;
    // For the entries that have an original height, it is set equal to the box height, here 120,
    // so the two numbers should be changed together.
    case RECT_ITEM:
        box(0, 120, 280, 120);
        r.orgHeight = 120;
        r.curTab = 0;
        r.curRadio[0] = 3;
        r.curRadio[1] = 3;
        r.curRadio[2] = 4;
        r.show = 0;
        break;
    case RECT_QUEST:
        box(0, 120, 280, 200);
        r.orgHeight = 200;
        r.curTab = 0;
        r.show = 0;
        r.questDisplay = 0;
        break;
    // This entry has no box of its own; the single flag matches its "q" row in kEntries.
    case RECT_QUESTDISP: r.questDisplay = 0; break;
    case RECT_STATUS:
        box(185, 300, 280, 120);
        r.orgHeight = 120;
        r.show = 0;
        break;
    case RECT_EQUIP:
        box(185, 300, 280, 167);
        r.orgHeight = 167;
        r.show = 0;
        break;
    case RECT_OPTION:
        box(185, 300, 250, 60);
        r.orgHeight = 60;
        r.show = 0;
        break;
    case RECT_SHORTENITEM:
        box(185, 300, 140, 30);
        r.show = 0;
        break;
    case RECT_SHORTCUT:
        box(185, 300, 280, 34);
        r.show = 0;
        break;
    case RECT_CHATROOM: box(500, 180, 280, 120); break;
    case RECT_ITEMSTORE: box(360, 200, 280, 330); break;
    case RECT_ITEMSTOREFIND: box(510, 360, 280, 312); break;
    case RECT_BOOKINGLIST: box(510, 360, 550, 350); break;
    case RECT_BOOKINGMB: box(510, 360, 360, 350); break;
    case RECT_BOOKING:
    case RECT_BOOKINGMBCHECK: box(510, 360, 152, 199); break;
    case RECT_ITEMSHOP: box(0, 120, 280, 312); break;
    case RECT_ITEMSELL:
    case RECT_ITEMPURCHASE: box(280, 280, 280, 152); break;
    case RECT_MESSENGERGROUP:
        box(300, 200, 273, 326);
        r.show = 0;
        r.radio = 1;
        r.sizeMode = 0;
        break;
    case RECT_EXCHANGEACCEPT: box(200, 200, 280, 120); break;
    case RECT_SKILLLIST:
        box(360, 200, 280, 240);
        r.show = 0;
        break;
    case RECT_MERCHANTITEM:
        box(200, 120, 280, 120);
        r.show = 0;
        break;
    case RECT_MERCHANTMIRRORITEM: box(0, 120, 280, 120); break;
    case RECT_MERCHANTSHOPMAKE: box(0, 240, 280, 220); break;
    case RECT_MERCHANTITEMSHOP: box(0, 120, 280, 312); break;
    case RECT_MERCHANTITEMMYSHOP: box(200, 120, 280, 120); break;
    case RECT_MERCHANTITEMPURCHASE: box(280, 280, 280, 152); break;
    case RECT_ITEMCOLLECTION: box(280, 126, 280, 120); break;
    case RECT_COMBINEDCARDITEMCOLLECTION: box(280, 278, 280, 120); break;
    case RECT_ITEMPARAMCHANGEDISPLAY: box(280, 246, 280, 34); break;
    case RECT_PARTYSETTING: box(280, 246, 280, 180); break;
    case RECT_DETAILLEVEL: box(200, 200, 260, 175); break;
    case RECT_WHISPER: box(0, 347, 280, 120); break;
    case RECT_FRIENDOPTION: box(0, 0, 0, 0); break;
    case RECT_ITEMCOMPOSITION:
    // Scaled from a 640 by 480 layout: x keeps its offset inside a centred 640-pixel strip and y
    // grows with the height. At 1024 by 768 this gives (392, 320). Multiplying before dividing
    // keeps the integer result from losing precision.
    case RECT_ITEMIDENTIFY: box((sw - 640) / 2 + 200, sh * 200 / 480, 200, 200); break;
    // The two sub-chats sit side by side, this one over x 0 to 300 and the next over 300 to 600.
    // Both end 24 pixels above the bottom edge, since 119 - 95 = 24.
    case RECT_SUBCHATST: box(0, sh - 119, 300, 95); break;
    case RECT_SUBCHATBT: box(300, sh - 119, 300, 95); break;
    // Tied to the right edge: at a width of 1024 it spans 900 to 977.
    case RECT_QUICKSLOT: box(sw - 124, 0, 77, 34); break;
    case RECT_BATTLEFIELD: box(350, 150, 280, 360); break;
    case RECT_BUYINGSTOREMAKE: box(0, 240, 280, 220); break;
    case RECT_BUYINGSTOREMIRRORITEM: box(0, 120, 280, 120); break;
    case RECT_BUYINGSTOREITEMMYSHOP: box(200, 120, 280, 120); break;
    case RECT_BUYINGSTOREITEMSHOP: box(0, 120, 350, 312); break;
    case RECT_BUYINGSTOREITEMSELL: box(280, 280, 280, 152); break;
    case RECT_BUYINGSTOREMIRRORSELLLIST: box(0, 120, 280, 120); break;
    case RECT_REPLAYRECCONTROL: box(259, 230, 194, 34); break;
    case RECT_NAVIGATION:
        // Centred by taking off half of the 272 by 338 box, which gives (376, 215) at 1024 by 768.
        // A change of size needs the 136 and 169 changed too.
        box(static_cast<int>(sw * 0.5 - 136), static_cast<int>(sh * 0.5 - 169), 272, 338);
        r.isScreen = 1;
        break;
    case RECT_MINIMAP: ResetMiniMapWndRect(r, sw); break;
    case RECT_ACHTRACING:
        // Only the position is set here, as for the two cases below. Width and height keep what
        // they held, matching the "xy" rows in kEntries; the 150 serves only to centre the window
        // vertically.
        r.x = sw - 350;
        r.y = (sh - 150) / 2;
        break;
    case RECT_PREVIEWEQUIP:
        r.x = static_cast<int>((sw - 280) * 0.5);
        r.y = static_cast<int>((sh - 260) * 0.5);
        break;
    case RECT_SWAPEQUIPMENT:
        r.x = (sw - 280) / 2;
        r.y = (sh - 177) / 2;
        break;
    // This kind has no row in kEntries, so loading and saving the layout do not touch it. The
    // helper is handed the whole table besides its own entry.
    case RECT_GUILD: ResetGuildWndRect(r, m_rectInfo); break;
    default: break;
    }
}

void UIWindowMgr::SetDefaultUIRectInfo() {
    // Works once per manager object. A second call returns at once, so changes made since the
    // first are not lost.
    if (m_defaultsWritten) {
        return;
    }
    m_defaultsWritten = true;
    m_minimapZoom = 4.0f;
    m_shopState = 0;
    m_minimapFlag = 1;
    m_minimapColour = kMinimapTranslucent;
    m_chatState3 = 1;
    m_chatHeight = 98;
    m_chatState1 = 0;
    // No saved place yet: the chat window starts at the bottom left (any y off the
    // screen does).
    m_chatState2 = -1;
    m_chatShown = 1;
    m_rectInfo.storeSubWnd = 0;
    m_rectInfo.storeFindWnd = 0;
    m_rectInfo.chatStickOn = 1;
    m_rectInfo.onSTSubChat = 0;
    m_rectInfo.onBTSubChat = 0;
    // Runs over kinds by number, so it also reaches entries that have no row in kEntries. The
    // sizes depend on the screen at the time of the call.
    for (int kind = 0; kind < RECT_STORED_COUNT; ++kind) {
        // The friend options' entry is left for its window to reset.
        if (kind != RECT_FRIENDOPTION) {
            ResetRectInfo(static_cast<UIRectKind>(kind));
        }
    }
}

// Overrides the shown words with the server's state. A layout load run after it would put back
// whatever shown words the registry holds, so this has to come later to take effect.
void UIWindowMgr::ApplyServerUIState(BYTE shortCutShown, BYTE chatShown) {
    // The skill list opened from the button bar and the hot key keeps its shown word in its
    // own entry: it is cleared with the older skill list's.
    for (UIRectKind kind : {RECT_ITEM, RECT_QUEST, RECT_STATUS, RECT_EQUIP, RECT_OPTION, RECT_SHORTENITEM,
                            RECT_MESSENGERGROUP, RECT_SKILLLIST, RECT_NEWSKILLLIST}) {
        m_rectInfo[kind].show = 0;
    }
    m_rectInfo[RECT_SHORTCUT].show = shortCutShown;
    m_chatShown = chatShown;
}

// Fills the slots of the current server, service type and character, so all three must be set
// before the call. Without a stored key the slots in memory stay as they are.
void UIWindowMgr::LoadShortCutInfo() {
    const std::string keyName = ShortCutKeyName();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    RegCloseKey(key);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    // Cleared only once the key is open, so a failed open loses nothing.
    g_gameState.ClearShortCutSlots();
    // Nine slots make a page: slots 0 to 8 load on page 0 and slot 9 starts page 1. The page has
    // to be set before any text is placed, because duplicates are judged against it.
    for (int i = 0; i < CGameState::kShortCutNameCount; ++i) {
        // The slot text clears its duplicates on the page shown: the row being loaded.
        g_gameState.m_shortCutPage = static_cast<std::uint8_t>(i / 9);
        // At most 32 bytes of text and its terminator; a longer value does not load.
        char text[kSlotTextBytes + 1] = {};
        DWORD type = 0;
        DWORD size = sizeof(text);
        const bool read = RegQueryValueExA(key, SlotValueName("SITEM", i).c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
        // Saving writes exactly 32 bytes, so a name of full length is stored without a terminator.
        // The extra byte closes it here.
        text[kSlotTextBytes] = '\0';
        const bool skill = read && text[0] == '#';
        // Plain text is placed before its level is set. A skill waits until the level is known,
        // because its name is set together with it.
        if (!skill) {
            g_gameState.SetShortCutText(read ? text : "", i);
        }
        DWORD level = 0;
        // A missing or wrongly sized level counts as 0.
        const int useLevel = ReadDword(key, SlotValueName("S_SKILL_USE_LEVEL", i), level) ? static_cast<int>(level) : 0;
        g_gameState.SetShortCutUseLevel(useLevel, i);
        // A skill slot ("#" and the skill's name) is named with its level: the same skill at
        // another level on the row stays.
        if (skill) {
            g_gameState.SetShortCutSlotName(text, useLevel, i);
        }
    }
    RegCloseKey(key);
    // The loop leaves the page at the last row loaded, so it is set back to the first.
    g_gameState.m_shortCutPage = 0;
}

// Writes text and level for every slot, empty ones included, so a slot emptied in the game does
// not come back on the next load.
void UIWindowMgr::SaveShortCutInfo() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShortCutKeyName().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    platform::RegistryBatch batch;
    for (int i = 0; i < CGameState::kShortCutNameCount; ++i) {
        char text[kSlotTextBytes + 1] = {};
        // The buffer starts zeroed and at most 32 bytes are copied, so longer names are cut and
        // shorter ones are padded with zeros up to the fixed size written below.
        std::strncpy(text, g_gameState.m_shortCutSlotNames[i].c_str(), kSlotTextBytes);
        RegSetValueExA(key, SlotValueName("SITEM", i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       kSlotTextBytes);
        WriteDword(key, SlotValueName("S_SKILL_USE_LEVEL", i), static_cast<DWORD>(g_gameState.m_shortCutUseLevels[i]));
    }
    batch.End();
    RegCloseKey(key);
}

void UIWindowMgr::SaveSkillUseLevelInfo() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KeyName(kSkillUseKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // The character slot is appended to each skill's name, so characters in different slots keep
    // separate levels under the one key.
    const std::string slot = std::to_string(g_gameState.m_loginSession.chosenSlot);
    platform::RegistryBatch batch;
    // Without the scripts' names the values cannot be told apart: the first failed answer
    // ends the writing.
    const CLuaHost::CallRun run(g_gameState.m_luaState);
    for (const auto& range : kSkillRanges) {
        // The failure test in this condition also ends the outer loop's work: after a failed
        // answer the remaining ranges are entered but stop before their first query.
        for (int skillId = range[0]; skillId <= range[1] && !run.Failed(); ++skillId) {
            const std::string name = QuerySkillIdName(skillId);
            // Checked again between the query and the write, because the name just returned may
            // come from the failed call and must not become a value name.
            if (run.Failed()) {
                break;
            }
            WriteDword(key, name + slot, static_cast<DWORD>(g_gameState.GetStoredSkillUseLevel(skillId)));
        }
    }
    // Reached after a failed answer too, so the batch is ended and the key closed either way, and
    // levels written before the failure remain.
    batch.End();
    RegCloseKey(key);
}
