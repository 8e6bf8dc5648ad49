/*
 * Connects other modules to the game's global objects through callbacks. InstallStartupLinks hands
 * the callbacks over and RemoveStartupLinks takes them back. The Lua links form a shared table:
 * both functions fetch it, change the entries they name and store it again, so entries set
 * elsewhere survive.
 */
#include "app/shell_wiring.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "effects/particles/effect_script_functions.h"
#include "foundation/error_msg.h"
#include "foundation/lua_host_links.h"
#include "gamedata/guild_info_store.h"
#include "graphics/3d_device.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/actor_overlay_link.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/world_map_lua_functions.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "world/weather.h"
#include "world/world_overlay_link.h"

namespace {

// The box shows over the desktop surface in full-screen mode.
void ShowGdiSurfaceForBox() { g_3dDevice.ShowGdiSurface(); }

// Looks the mode up on each call, because modes are replaced while the links stay installed. With
// no current mode the message is dropped.
void SendToCurrentMode(int message, int a, int b, int c, int d) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, b, c, d);
    }
}

// The UI path resolver tries the selected skin's copy of an image in the game mode.
UIPathServices SkinPathServices() {
    // The lambdas capture nothing and ask the globals when called, so a change of mode or skin
    // takes effect without installing the services again.
    UIPathServices services;
    services.isGameMode = [] { return g_modeMgr.GetGameMode() != nullptr; };
    services.hasSelectedSkin = [] { return g_skinMgr.HasSelectedSkin(); };
    services.skinFolder = [] { return g_skinMgr.GetSkinFolder(); };
    services.unpackSelectedSkin = [] { g_skinMgr.UnpackSelectedSkin(); };
    return services;
}

// The tab scripts append entries in order; the tables keep their own limit.
void AddChatTab(bool on, int, const std::string& name, int x, int y, int width, int height) {
    // The unnamed int argument plays no part: Add receives only the on flag and the filled-in tab.
    ChatTabInfo info;
    info.TabName = name;
    info.XPos = x;
    info.YPos = y;
    info.Width = width;
    info.Height = height;
    g_gameState.m_chatTabs.Add(on, info);
}

// A change of the guild information redraws the open guild tab windows.
void RefreshGuildWindows() { g_windowMgr.UpdateGuildWindows(); }

} // namespace

void InstallStartupLinks() {
    SetErrorBoxPrepare(ShowGdiSurfaceForBox);
    // This is a copy, so the entries set below count only once SetLuaHostLinks stores it. Starting
    // from the present table keeps the links that are not named here.
    LuaHostLinks links = GetLuaHostLinks();
    // Returning a std::string gives the caller its own copy of the text, independent of the
    // storage behind MsgStr.
    links.msgStr = [](int id) { return std::string(MsgStr(id)); };
    links.sendModeMsg = SendToCurrentMode;
    links.addSkill = [](int list, int skillId, const std::string& name, int a, int b, int c) {
        g_gameState.AddTreeSkill(list, skillId, name, a, b, c);
    };
    links.addNeedSkill = [](int skillId, int neededSkillId, int neededLevel) {
        g_gameState.AddTreeSkillRequirement(skillId, neededSkillId, neededLevel);
    };
    links.chatTabCount = [](bool on) { return g_gameState.m_chatTabs.Count(on); };
    links.addChatTab = AddChatTab;
    links.setChatTabOption = [](bool on, int key, int option, bool value) {
        g_gameState.m_chatTabs.SetOption(on, key, option, value);
    };
    links.registerWorldMapLuaFunctions = RegisterWorldMapLuaFunctions;
    links.addEntryQueue = CEntryQueueMgr::LuaAddEntryQueue;
    SetLuaHostLinks(links);
    // Comes after the store: a table entry set between the fetch and the store would be lost to
    // the older copy.
    InstallCmdSwitchLinks();
    InstallEffectScriptLinks();
    SetMapWeatherHandler(
        [](const char* mapName, const char* weatherName) { g_Weather.AddMapWeather(mapName, weatherName); });
    SetUIPathServices(SkinPathServices());
    SetGuildWindowRefresh(RefreshGuildWindows);
    // Only the address is handed over, so the global must stay alive until RemoveStartupLinks
    // passes null.
    SetActorOverlayLink(&g_worldOverlayLink);
    // 3D monster animations are found by the job's name.
    SetGrannyJobNameSource([](int jobId) { return g_gameState.GetJobNameString(jobId); });
}

void RemoveStartupLinks() {
    SetErrorBoxPrepare(nullptr);
    LuaHostLinks links = GetLuaHostLinks();
    links.msgStr = nullptr;
    links.sendModeMsg = nullptr;
    links.addSkill = nullptr;
    links.addNeedSkill = nullptr;
    links.chatTabCount = nullptr;
    links.addChatTab = nullptr;
    links.setChatTabOption = nullptr;
    // InstallStartupLinks does not assign this entry or the next one itself, but both are cleared
    // here with the rest.
    links.findCmdOnOff = nullptr;
    links.setCmdOnOff = nullptr;
    links.registerWorldMapLuaFunctions = nullptr;
    links.addEntryQueue = nullptr;
    SetLuaHostLinks(links);
    RemoveEffectScriptLinks();
    SetMapWeatherHandler(nullptr);
    // The services are passed as a whole object, so a default-made one takes the place that null
    // has in the other calls.
    SetUIPathServices(UIPathServices());
    SetGuildWindowRefresh(nullptr);
    SetActorOverlayLink(nullptr);
    SetGrannyJobNameSource(nullptr);
}
