// Reading the world-view data scripts: the world list, each world's map and field tables,
// and the display settings.
#include <cstdio>
#include <optional>

#include "app/main_window.h"
#include "foundation/lua_host.h"
#include "platform/win32/message_box.h"
#include "ui/windows/hud/world_view_data.h"

namespace {

using OptText = std::optional<std::string>;

// Loaded in this order, and loading stops at the first script that fails.
const char* const kScripts[] = {
    "Lua Files\\worldviewdata\\worldviewdata_Language", "Lua Files\\worldviewdata\\worldviewdata_list",
    "Lua Files\\worldviewdata\\worldviewdata_table", "Lua Files\\worldviewdata\\worldviewdata_f",
    "Lua Files\\worldviewdata\\worldviewdata_Info"};

// " 읽기 실패" (reading failed), code page 949.
#define WV_READ_FAILED " \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0"

// Both bounds are valid sizes; ReadFontSizes ignores anything outside them.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 100;

// The box is modal, so loading waits until the user closes it.
void ShowReadError(const char* text) { MessageBoxA(g_hMainWnd, text, "Error", MB_OK); }

// Keeps the low eight bits, so a component cannot spill into its neighbour: 256 becomes 0 and -1
// becomes 255.
DWORD Byte(int value) { return static_cast<DWORD>(value) & 0xFF; }
DWORD Rgb(int r, int g, int b) { return Byte(r) << 16 | Byte(g) << 8 | Byte(b); }
// Red sits in the low byte, the order of a Win32 COLORREF: 255,128,0 gives 0x0080FF here and
// 0xFF8000 from Rgb.
DWORD Bgr(int r, int g, int b) { return Byte(b) << 16 | Byte(g) << 8 | Byte(r); }

// Text and outline colours from six components.
void ReadFontColor(CLuaHost& host, const char* name, DWORD& text, DWORD& outline) {
    int c[6] = {};
    // The letters after '>' stand for the results. If the call fails both colours keep their
    // defaults; if it succeeds their top byte is 0.
    if (host.CallFunction(name, ">dddddd", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5])) {
        text = Bgr(c[0], c[1], c[2]);
        outline = Bgr(c[3], c[4], c[5]);
    }
}

// Four sizes by resolution class; a size no font can take keeps its default.
void ReadFontSizes(CLuaHost& host, const char* name, int (&sizes)[CWorldViewData::kClasses]) {
    int s[CWorldViewData::kClasses] = {};
    if (!host.CallFunction(name, ">dddd", &s[0], &s[1], &s[2], &s[3])) {
        return;
    }
    for (int i = 0; i < CWorldViewData::kClasses; ++i) {
        // Each size is judged alone, so one bad entry does not discard the other three.
        if (s[i] >= kMinFontSize && s[i] <= kMaxFontSize) {
            sizes[i] = s[i];
        }
    }
}

// r, g, b, a as one ARGB word.
bool ReadArgb(CLuaHost& host, const char* name, DWORD& colour) {
    int r = 0, g = 0, b = 0, a = 0;
    if (!host.CallFunction(name, ">dddd", &r, &g, &b, &a)) {
        return false;
    }
    // Alpha 128 with red 255 gives 0x80FF0000. On failure colour is untouched and the false result
    // tells the caller not to derive anything from it.
    colour = Byte(a) << 24 | Rgb(r, g, b);
    return true;
}

} // namespace

void CWorldViewData::LoadWorldViewData(CLuaHost* host) {
    // A new reading replaces what an earlier one left, unscaled until the map opens again.
    Reset();
    if (host == nullptr) {
        return;
    }
    for (const char* script : kScripts) {
        if (!host->LoadScript(script, true, false)) {
            // Nothing has been read yet at this point, so a failing script leaves no worlds and
            // the default settings.
            return;
        }
    }
    // Script lines count from 1, and at most kLastLine - 1 = 399 are read if no end shows up
    // earlier.
    for (int line = 1; line < kLastLine; ++line) {
        OptText name, mapTable, fieldTable, picture;
        if (!host->CallFunction("queryWorld_List", "d>ssss", line, &name, &mapTable, &fieldTable, &picture)) {
            char text[128];
            std::snprintf(text, sizeof(text), "queryWorld_List // Line %d" WV_READ_FAILED, line);
            ShowReadError(text);
            // Leaves only the loop: the worlds read so far stay and the settings below are still
            // read.
            break;
        }
        // A line without a name marks the regular end of the list.
        if (!name) {
            break;
        }
        auto* world = new SWorldViewWorld();
        world->name = *name;
        world->picture = picture.value_or(std::string());
        // Stored before its tables are read, so m_worlds owns the world even if one of them breaks
        // off early.
        m_worlds.push_back(world);
        // The map table has to come before the field table, because maps create the fields and
        // ReadFieldTable only changes fields that exist.
        if (mapTable && !mapTable->empty()) {
            ReadMapTable(*host, *world, *mapTable, line);
        }
        if (fieldTable && !fieldTable->empty()) {
            ReadFieldTable(*host, *world, *fieldTable, line);
        }
    }
    ReadSettings(*host);
}

void CWorldViewData::ReadMapTable(CLuaHost& host, SWorldViewWorld& world, const std::string& table, int line) {
    for (int i = 1; i < kLastLine; ++i) {
        int fieldId = -1, x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        OptText mapName, first, second;
        if (!host.CallFunction("querymaptable_load", "sd>dsddddss", table, i, &fieldId, &mapName, &x1, &y1, &x2, &y2,
                               &first, &second)) {
            char text[512];
            // The precision cuts a long table name so that the rest of the message still fits. The
            // line reported is the world's line in the list, not the table row i.
            std::snprintf(text, sizeof(text), "querymaptable_load // %.300s Line %d" WV_READ_FAILED, table.c_str(),
                          line);
            ShowReadError(text);
            return;
        }
        if (!mapName) {
            return;
        }
        // An unknown map is skipped without ending the table, and it neither creates nor widens a
        // field.
        if (!HasMapDisplayName(*mapName)) {
            continue;
        }
        auto* map = new SWorldViewMap();
        map->rect = {x1, y1, x2, y2};
        map->name = *mapName;
        map->firstText = first.value_or(std::string());
        map->secondText = second.value_or(std::string());
        // Hands the map over to the world; it must not be deleted here.
        world.AddMap(fieldId, map);
    }
}

void CWorldViewData::ReadFieldTable(CLuaHost& host, SWorldViewWorld& world, const std::string& table, int line) {
    for (int i = 1; i < kLastLine; ++i) {
        int fieldId = -1, x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        OptText name, fieldText;
        if (!host.CallFunction("queryfieldtable_load", "sd>dddddss", table, i, &fieldId, &x1, &y1, &x2, &y2, &name,
                               &fieldText)) {
            char text[512];
            std::snprintf(text, sizeof(text), "queryfieldtable_load // %.300s Line %d" WV_READ_FAILED, table.c_str(),
                          line);
            ShowReadError(text);
            return;
        }
        if (!name) {
            return;
        }
        // Fields come into being through their maps only.
        if (SWorldViewField* field = world.FindField(fieldId)) {
            // Replaces what AddMap took from the maps, including the rectangle grown around them,
            // with the table's own values. Rows whose id matches no field have no effect.
            field->name = *name;
            field->text = fieldText.value_or(std::string());
            field->rect = {x1, y1, x2, y2};
            field->value = 0;
        }
    }
}

void CWorldViewData::ReadSettings(CLuaHost& host) {
    if (ReadArgb(host, "Get_Worldview_info_Dungeon", m_dungeonColor)) {
        // White with the alpha just read: 0x80102030 gives 0x80FFFFFF. If the call fails, both
        // colours keep their defaults.
        m_dungeonWhiteColor = (m_dungeonColor & 0xFF000000) | 0xFFFFFF;
    }
    ReadFontColor(host, "Get_Worldview_info_Dungeon_FontColor", m_dungeonFontColor, m_dungeonShadowColor);
    ReadFontSizes(host, "Get_Worldview_info_Dungeon_FontSize", m_dungeonFontSize);
    int r = 0, g = 0, b = 0;
    if (host.CallFunction("Get_Worldview_info_Dungeon_SelectColor", ">ddd", &r, &g, &b)) {
        // The same components are kept in both byte orders, so the two fields must change
        // together.
        m_dungeonSelectRGB = Rgb(r, g, b);
        m_dungeonSelectBGR = Bgr(r, g, b);
    }
    ReadFontColor(host, "Get_Worldview_info_Mob_Color", m_mobColor, m_mobOutlineColor);
    ReadFontSizes(host, "Get_Worldview_info_Mob_font", m_mobFontSize);
    ReadFontColor(host, "Get_Worldview_info_MobLv_Color", m_mobLvColor, m_mobLvOutlineColor);
    ReadFontSizes(host, "Get_Worldview_info_MobLv_font", m_mobLvFontSize);
    if (host.CallFunction("Get_Worldview_info_BoxLine_Color", ">ddd", &r, &g, &b)) {
        m_boxLineColor = Rgb(r, g, b);
    }
    ReadSearchColors(host);
    ReadArgb(host, "Get_Worldview_info_Run", m_runColor);
    ReadFontColor(host, "Get_Worldview_info_Run_fontColor", m_runFontColor[0], m_runFontColor[1]);
    ReadFontSizes(host, "Get_Worldview_info_Run_font", m_runFontSize);
    ReadArgb(host, "Get_Worldview_info_SelectBox_Color", m_selectBoxColor);
}

void CWorldViewData::ReadSearchColors(CLuaHost& host) {
    int a[7] = {};
    if (!host.CallFunction("Get_Worldview_info_Sreach_Alpha", ">ddddddd", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                           &a[6])) {
        // Without the alphas no search colour is read either, and all kinds keep the default.
        return;
    }
    // Sets the alpha and clears the colour bits, which lets the addition further down fill them
    // in.
    m_searchColors[0] = Byte(a[0]) << 24;
    for (int i = 1; i <= 5; ++i) {
        m_searchColors[i] = Byte(a[i]) << 24;
    }
    for (int i = 6; i <= 9; ++i) {
        m_searchColors[i] = 0;
    }
    // The seventh alpha belongs to kind 10, because kinds 6 to 9 get none.
    m_searchColors[10] = Byte(a[6]) << 24;
    for (int i = 0; i < kSearchKinds; ++i) {
        int r = 0, g = 0, b = 0;
        if (host.CallFunction("Get_Worldview_info_Sreach_Color", "d>ddd", i, &r, &g, &b)) {
            // The low 24 bits are 0 for kinds 0 to 10, so adding acts like combining: 0xC0000000
            // plus 0xFF0000 gives 0xC0FF0000. A failed call leaves black with the alpha set.
            m_searchColors[i] += Rgb(r, g, b);
        }
    }
    // The marks of monsters beside a non-player character share the monster marks' colours.
    for (int i = 11; i <= 15; ++i) {
        // Kind 11 copies 1 and kind 15 copies 5, alpha included. This must follow the loop above,
        // whose results for 11 to 15 were added onto uncleared defaults and are replaced here.
        m_searchColors[i] = m_searchColors[i - 10];
    }
}
