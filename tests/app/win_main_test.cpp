/*
 * Runs the program's real WinMain inside the test process and checks what start-up made, what the
 * main loop found and what shut-down released. A test writes game files through the fixture's
 * environment, calls Start with a command line and then reads the recorded message boxes, the
 * folders and the global managers. Because the managers are gone once WinMain returns, a scripted
 * login mode copies their state into one shared record while the loop runs. The fixture resets the
 * process-wide state around each test, and a test that starts twice must also clear the file and
 * client information itself.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "actors/render_object.h"
#include "app/command_line.h"
#include "platform/win32/message_box.h"
#include "app/config_mgr.h"
#include "app/crash_dump.h"
#include "app/embed_font.h"
#include "app/feeding_schedule.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "app/sound_mgr.h"
#include "app/time_scheduler.h"
#include "app/win_main.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/data_file_access.h"
#include "foundation/file_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "foundation/res_mgr.h"
#include "gamedata/achievement_mgr.h"
#include "gamedata/check_attendance_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/guild_info_store.h"
#include "gamedata/item_info_mgr.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/pet_evolution_mgr.h"
#include "gamedata/quest_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "image_writer.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "platform/winsock/winsock.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "sprite_writer.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "support/lua_answer_script.h"
#include "support/map_generator.h"
#include "support/navi_tables.h"
#include "support/recording_placeholder_wnd.h"
#include "support/zip_fixture.h"
#include "ui/controls/ui_candidate_wnd.h"
#include "ui/controls/ui_composition_wnd.h"
#include "ui/controls/ui_emblem_wnd.h"
#include "ui/controls/ui_key_stroke_wnd.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_placeholder_wnd.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/ui_minimap_zoom_wnd.h"
#include "ui/windows/general/ui_choose_wnd.h"
#include "ui/windows/general/ui_command_list_wnd.h"
#include "ui/windows/general/ui_detail_level_wnd.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/general/ui_item_param_change_display_wnd.h"
#include "ui/windows/general/ui_notice_wnd.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"
#include "ui/windows/general/ui_option_wnd.h"
#include "ui/windows/general/ui_prohibit_list_wnd.h"
#include "ui/windows/general/ui_quest_detail_wnd.h"
#include "ui/windows/general/ui_quit_wnd.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/general/ui_select_cart_wnd.h"
#include "ui/windows/general/ui_skill_describe_wnd.h"
#include "ui/windows/general/ui_skill_name_change_wnd.h"
#include "ui/windows/general/ui_status_wnd.h"
#include "ui/windows/general/ui_store_password_input_wnd.h"
#include "ui/windows/general/ui_tip_of_the_day_wnd.h"
#include "ui/windows/general/ui_wait_wnd.h"
#include "ui/windows/general/ui_accept_boxes.h"
#include "ui/windows/general/ui_chat_room_make_wnd.h"
#include "ui/windows/general/ui_party_setting_wnd.h"
#include "ui/windows/general/ui_whisper_wnd.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/general/ui_ncash_call_wnd.h"
#include "ui/windows/general/ui_ncash_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"
#include "ui/windows/general/ui_notify_quest_wnd.h"
#include "ui/windows/general/ui_nquest_call_wnd.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/hud/ui_battle_msg_option_wnd.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/hud/ui_editctrl_wnd.h"
#include "ui/windows/hud/ui_hot_key_wnd.h"
#include "ui/windows/hud/ui_navigation_ruide_wnd.h"
#include "ui/windows/hud/ui_navigationroadicon_wnd.h"
#include "ui/windows/hud/ui_quik_slot_wnd.h"
#include "ui/windows/hud/ui_select_replay_data_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/hud/ui_sub_chat_mini_wnd.h"
#include "ui/windows/hud/world_map_lua_functions.h"
#include "ui/windows/hud/world_view_data.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_pick_list_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_make_target_process_wnd.h"
#include "ui/windows/items/ui_preview_equip_wnd.h"
#include "ui/windows/items/ui_quest_wnd.h"
#include "ui/windows/items/ui_skill_list_wnd.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_entry_queue_help_wnd.h"
#include "ui/windows/social/ui_entry_queue_wnd.h"
#include "ui/windows/social/ui_login_wnd.h"
#include "ui/windows/social/ui_make_char_wnd.h"
#include "ui/windows/social/ui_select_server_wnd.h"
#include "ui/windows/social/ui_illust_wnd.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"
#include "ui/windows/social/ui_note_wnd.h"
#include "ui/windows/social/ui_trans_menu_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"
#include "ui/windows/social/ui_guild_storage_log.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_clan_wnd.h"
#include "ui/windows/social/ui_emotion_list_wnd.h"
#include "ui/windows/social/ui_emotion_wnd.h"
#include "ui/windows/social/ui_friend_option_wnd.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"
#include "ui/windows/social/ui_mini_party_wnd.h"
#include "ui/windows/social/ui_open_mail_box_wnd.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"
#include "ui/windows/social/merge_item_wnd.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"
#include "ui/windows/social/ui_pet_evolution_wnd.h"
#include "world/map_property_mgr.h"
#include "world/weather.h"
#include "world/world.h"
#include "world/world_overlay_link.h"

namespace {

namespace fs = std::filesystem;

// The order of the noted events across the main loop and shut-down. SetUp empties it, so an empty
// list after a run means that the main loop was never reached.
std::vector<std::string> g_calls;
// What the main loop saw of the started program.
struct LoopView {
    // Stays false when start-up ends early. The other fields then keep their defaults, so a test
    // that expects failure checks this one.
    bool ran = false;
    bool window = false;
    bool scheduler = false;
    bool sound = false;
    bool crashHandler = false;
    bool device = false;
    // Starts at -1, outside the states the tests expect, so a main loop that never ran cannot pass
    // for state 0.
    int firstLoginState = -1;
    std::string account;
    std::string world;
    // A script's view: the message text it read and what the mode received.
    std::string scriptMessage;
    // Filled when the mode is deleted, not while the main loop body runs, so it also holds
    // messages that arrive after the body.
    std::vector<std::pair<int, std::intptr_t>> modeMessages;
    // The weather table as the main loop found it, and the effects launched on the player.
    std::vector<std::pair<std::string, std::string>> weathers;
    // Effect numbers in the order of the player's effect list. Only the entering game mode fills
    // this.
    std::vector<int> playerEffects;
    // The game mode's world: whether its map loaded, and the models placed at once.
    bool mapLoaded = false;
    std::size_t nearModels = 0;
    // What the windows over actors learn through the link start-up installed.
    bool overlayFindsPlayer = false;
    bool overlaySeesEmblemFlag = false;
    // What start-up installed: the platform's own message box, and the shared rand() sequence
    // for the render objects' decorations.
    bool platformBox = false;
    bool decorationsFollowRand = false;
    // The class the window factory made for the minimap zoom window.
    bool zoomWindowRegistered = false;
    // The classes made for the map window and its memo editor.
    bool mapWindowsRegistered = false;
    // The world map: its class, the worlds its data read, and the two script functions and
    // the teleport table their script filled in the game state's host.
    bool worldMapRegistered = false;
    // The navigation window's class.
    bool navigationRegistered = false;
    // Starts at -1 to tell a count that was never read from an empty world list.
    int worldViewWorlds = -1;
    bool worldMapFunctions = false;
    std::vector<std::string> serviceDestinations;
    // Updates an open guild tab window got when the guild information changed.
    int guildWindowUpdates = -1;
    // The chat height the saved layout gave, and whether a centre image could be set.
    int chatHeight = 0;
    bool centreImage = false;
    // The quest catalogue: the host its scripts run in and the episodes of one list.
    const CLuaHost* questHost = nullptr;
    // Stays -1 when there is no quest manager, which differs from a list with 0 episodes.
    int questEpisodes = -1;
    // The mip levels of a 64 x 64 texture made on the started device.
    DWORD probeMipLevels = 0;
    // The game state's managers and tables as its start-up left them.
    bool itemInfo = false;
    bool petEvolution = false;
    bool achievements = false;
    bool attendance = false;
    bool embedFont = false;
    std::string itemName;
    std::vector<std::string> forbiddenWords;
    // In the order pet, homun, merc, elemental, as RunLoginMode reads them.
    std::vector<std::int32_t> companionIds;
    // The classes it made for the input method's windows.
    bool imeWindowsRegistered = false;
    // The classes it made for the login-side and replay windows.
    bool loginWindowsRegistered = false;
    bool systemWindowsRegistered = false;
    // The item windows: the inventory and the amount prompt.
    bool itemWindowsRegistered = false;
    bool shopWindowsRegistered = false;
    // The refining window, the repair, make-target and weapon-refine lists and the making windows.
    bool craftWindowsRegistered = false;
    // The old quest list, the companions' skill lists and the equipment preview.
    bool questSkillPreviewWindowsRegistered = false;
    bool hotKeyWindowRegistered = false;
    // The option windows, the tip, the prohibition list, the keypad and the command list.
    bool optionWindowsRegistered = false;
    // The classes it made for the NPC conversation windows and the book.
    bool npcWindowsRegistered = false;
    // The status, trade, skill description and rename, and quest detail windows.
    bool statusTradeWindowsRegistered = false;
    bool equipWindowsRegistered = false;
    bool noticeAndServiceWindowsRegistered = false;
    // The whisper window the manager opened, and the accept, chat-room and party windows.
    bool requestWindowsRegistered = false;
    // The skill tree, the note, the translucent menu and the illustration window.
    bool socialWindowsRegistered = false;
    // The guild storage log and the clan window are real windows.
    bool guildWindowsRegistered = false;
    bool achievementWindowsRegistered = false;
    bool partyListWindowsRegistered = false;
    // The quest window and the on-screen quest display are real window classes.
    bool questWindowsRegistered = false;
    bool mailWindowsRegistered = false;
    bool entryQueueWindowsRegistered = false;
    // The menu-icon bar, the attendance calendar, pet evolution and item merging.
    bool menuAndServiceWindowsRegistered = false;
    bool entryQueueScriptLinked = false;
    // The game state's scripts: its host, a job name and a level limit they gave, the
    // chat-window switch, a body path built from its name tables, a 3D animation file
    // named by its job names, and whether a saved script could reach the file functions.
    const CLuaHost* gameStateHost = nullptr;
    std::string jobName;
    int baseLevel = 0;
    int canDragWnd = -1;
    std::string bodyPath;
    std::string grannyFile;
    std::string savedScriptReach;
    // The skill the skill-tree script added at start-up, with its requirements.
    std::string treeSkillName;
    std::size_t treeSkillRequirements = 0;
    // The options the option file gave, the chat commands built at start-up and what the
    // feeding schedules read.
    int mouseExclusive = -1;
    std::string skinName;
    int chatCommand = -1;
    int displayWidth = 0;
    int feedingPetId = 0;
    bool feedingPetSwitch = false;
    // Which of the effect types 2344 to 2348 the effect manager registered.
    std::vector<bool> hatTypes;
    // The classes it made for the chat filter and the chat mini window, and the chat tabs
    // the tab scripts gave ("On"/"Off", name, the kinds shown).
    bool hudWindowsRegistered = false;
    // One text for each tab, such as "On Main 0 2": state, name, then the numbers of the kinds
    // shown, counted from 0.
    std::vector<std::string> chatTabs;
};
// Written during the run and read by the tests afterwards. SetUp replaces it whole, so values of
// an earlier test cannot satisfy a later one.
LoopView g_loop;

void Call(const char* name) { g_calls.emplace_back(name); }

// Reads in binary, so the \r\n line ends that the tests compare stay as they are on disk. A file
// that cannot be opened gives an empty string.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window the main loop opens: it reports when its layout is stored and when it goes.
class RecordedWindow : public UIWindow {
public:
    // The text depends on whether the manager still holds a centre image. The full run expects the
    // plain "window deleted", which proves that the image was dropped before the windows.
    ~RecordedWindow() override {
        Call(g_windowMgr.GetCenterImage() == nullptr ? "window deleted" : "window deleted under the centre image");
    }
    void StoreInfo() override { Call("window layout stored"); }
};

// Whether a crash handler is in place: while one is, another installation is refused.
bool CrashHandlerInstalled() {
    // The question is asked by trying to install. A success means that the place was free, so the
    // trial handler is removed at once and the state is as before.
    if (InstallCrashHandler(nullptr)) {
        RemoveCrashHandler();
        return false;
    }
    return true;
}

// Whether start-up registered the class: the factory makes it as itself, not as a
// placeholder (only constructed, so no picture is looked for).
bool IsRegistered(const char* className) {
    // The window belongs to the unique_ptr and is never added to the manager, so it goes when the
    // function returns. A name that yields no window counts as not registered.
    std::unique_ptr<UIWindow> window(MakeWindowOfClass(className, 0));
    return window != nullptr && dynamic_cast<UIPlaceholderWnd*>(window.get()) == nullptr;
}

// Runs a script through the Lua host's functions.
void RunScript() {
    // Opens a host of its own rather than using the game state's, so it shows that the script
    // functions are present in any newly opened host. Index 2 names the third text of the message
    // table, and the emotion request reaches the current mode as message 31 with argument 3.
    CLuaHost host;
    host.Open();
    // luaL_dostring gives a nonzero result on a syntax or run-time error and leaves the error text
    // on top of the stack. The text is stored in place of the message, so the failing comparison
    // shows the cause.
    if (luaL_dostring(host.GetState(), "message = c_GetMsgString(2) c_ReqEmotion(3)") != 0) {
        g_loop.scriptMessage = std::string("script failed: ") + lua_tostring(host.GetState(), -1);
        return;
    }
    g_loop.scriptMessage = host.GetGlobalString("message");
}

// The login mode of these tests: it records what the started program looks like, runs a
// script through the Lua host's functions, and ends the loop.
void RunLoginMode(testsupport::FakeMode& mode) {
    // Everything below must be read here, while the program is up. The order matters in places:
    // several probes make windows or change the game state, so values they would disturb are read
    // before them.
    Call("main loop");
    g_loop.world = mode.World();
    g_loop.ran = true;
    g_loop.window = g_hMainWnd != nullptr;
    g_loop.scheduler = CTimeScheduler::GetInstance() != nullptr;
    g_loop.sound = CSoundMgr::GetInstance() != nullptr;
    // The probe leaves an installed handler alone, so asking here does not change how the rest of
    // the run behaves.
    g_loop.crashHandler = CrashHandlerInstalled();
    g_loop.device = g_3dDevice.GetDevice() != nullptr && g_renderer != nullptr;
    g_loop.firstLoginState = g_firstLoginState;
    g_loop.account = g_cmdLineAccount;
    g_loop.weathers = g_Weather.mapWeathers;
    // Setting a handler returns the one in place, so the installed handler can be looked at only
    // by taking it out. It is put back two steps later, before anything else can show a box.
    const platform::MessageBoxHandler box = platform::SetMessageBoxHandler(nullptr);
    // target answers null when the function object holds something other than a plain function of
    // this type, for instance the tests' recorder. The null test must therefore come before the
    // comparison.
    const auto* shown = box.target<int (*)(HWND, const std::string&, const std::string&, UINT)>();
    g_loop.platformBox = shown != nullptr && *shown == &platform::ShowPlatformMessageBox;
    platform::SetMessageBoxHandler(box);
    // Seeding twice with the same value makes rand() repeat itself: the first draw is kept, and
    // the render object's draw after the second seeding must equal it. A kept value of 0 is
    // refused, because an object without a source also answers 0.
    std::srand(11);
    const int next = std::rand();
    std::srand(11);
    g_loop.decorationsFollowRand = next != 0 && CRenderObject::Random() == next;
    // A class that was not registered gives a placeholder or nothing, and the cast is null for
    // both. The same test serves for the windows that follow.
    g_loop.zoomWindowRegistered =
        dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(WID_MINIMAPZOOMWND)) != nullptr;
    // The map window is not made here: without a character its head sprite is missing.
    g_loop.mapWindowsRegistered = IsRegistered("UIMiniMapWnd") &&
                                  dynamic_cast<UIEditctrlWnd*>(g_windowMgr.MakeWindow(WID_EDITCTRLWND)) != nullptr;
    // Removed again, so the editor is not open during the later probes.
    g_windowMgr.DeleteWindow(WID_EDITCTRLWND);
    // The chain stops at the first window that fails, so one false flag stands for the whole
    // group. Windows left open here stay with the manager, and the full run checks that shut-down
    // deletes them.
    g_loop.imeWindowsRegistered =
        dynamic_cast<UICandidateWnd*>(g_windowMgr.MakeWindow(WID_CANDIDATEWND)) != nullptr &&
        dynamic_cast<UICompositionWnd*>(g_windowMgr.MakeWindow(WID_COMPOSITIONWND)) != nullptr &&
        dynamic_cast<UIKeyStrokeWnd*>(g_windowMgr.MakeWindow(WID_KEYSTROKEWND)) != nullptr;
    // Both character-making windows ask the current mode for their parameters, one when opened and
    // one when merely constructed. The script function test counts exactly two such requests, so
    // another window of that kind made here would break it.
    g_loop.loginWindowsRegistered =
        dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(WID_LOGINWND)) != nullptr &&
        dynamic_cast<UISelectServerWnd*>(g_windowMgr.MakeWindow(WID_SELECTSERVERWND)) != nullptr &&
        dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND)) != nullptr &&
        IsRegistered("UINewMakeCharWnd") &&
        dynamic_cast<UINoticeWnd*>(g_windowMgr.MakeWindow(WID_NOTICEWND)) != nullptr &&
        dynamic_cast<UISelectReplayDataWnd*>(g_windowMgr.MakeWindow(WID_SELECTREPLAYDATAWND)) != nullptr;
    g_loop.systemWindowsRegistered = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(WID_WAITWND)) != nullptr &&
                                     dynamic_cast<UIQuitWnd*>(g_windowMgr.MakeWindow(WID_QUITWND)) != nullptr;
    g_loop.itemWindowsRegistered = dynamic_cast<UIItemWnd*>(g_windowMgr.MakeWindow(WID_ITEMWND)) != nullptr &&
                                   dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.MakeWindow(WID_ITEMDROPCNTWND)) != nullptr;
    // Starts true and is joined with each answer, so one missing class makes the result false for
    // good.
    g_loop.shopWindowsRegistered = true;
    for (const char* name :
         {"UIItemShopWnd", "UIItemShopWnd2", "UIItemPurchaseWnd", "UIItemSellWnd", "UIItemSellWnd2",
          "UIParaItemShopWnd", "UIParaItemPurchaseWnd", "UIParaResultWnd", "UIItemStoreWnd", "UIItemStoreSubWnd",
          "UIItemStoreFindWnd", "UIMerchantItemWnd",
          // The player-shop windows.
          "UIMerchantShopMakeWnd", "UIMerchantMirrorItemWnd", "UIMerchantItemShopWnd", "UIMerchantItemPurchaseWnd",
          "UIMerchantItemMyShopWnd", "UIMerchantItemLogWnd"}) {
        // The flag stands first, so after a failure the remaining classes are not constructed at
        // all.
        g_loop.shopWindowsRegistered = g_loop.shopWindowsRegistered && IsRegistered(name);
    }
    // Two windows are opened through their identifiers and the rest are only constructed by class
    // name; the flag is true when both ways succeed.
    g_loop.craftWindowsRegistered =
        dynamic_cast<UIItemRepairWnd*>(g_windowMgr.MakeWindow(WID_ITEMREPAIRWND)) != nullptr &&
        dynamic_cast<UIMakeTargetResultWnd*>(g_windowMgr.MakeWindow(WID_MAKETARGETRESULTWND)) != nullptr;
    for (const char* name : {"UIRefiningWnd", "UIMakeTargetListWnd", "UIWeaponRefineWnd", "UIMakeTargetProcessWnd"}) {
        g_loop.craftWindowsRegistered = g_loop.craftWindowsRegistered && IsRegistered(name);
    }
    g_loop.questSkillPreviewWindowsRegistered =
        dynamic_cast<UIQuestWnd*>(g_windowMgr.MakeWindow(WID_QUESTWND)) != nullptr &&
        dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILLLISTWND)) != nullptr &&
        dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILLLISTWND2)) != nullptr &&
        dynamic_cast<UIPreviewEquipWnd*>(g_windowMgr.MakeWindow(WID_PREVIEWEQUIPWND)) != nullptr;
    {
        // Constructed directly and not through the manager, so it is deleted at the end of this
        // block and is not among the windows that shut-down has to delete.
        std::unique_ptr<UIWindow> hotKeys(MakeWindowOfClass("UIHotKeyWnd", 0));
        g_loop.hotKeyWindowRegistered = dynamic_cast<UIHotKeyWnd*>(hotKeys.get()) != nullptr;
    }
    g_loop.optionWindowsRegistered =
        dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTIONWND)) != nullptr &&
        dynamic_cast<UIDetailLevelWnd*>(g_windowMgr.MakeWindow(WID_DETAILLEVELWND)) != nullptr &&
        dynamic_cast<UITipOfTheDayWnd*>(g_windowMgr.MakeWindow(WID_TIPOFTHEDAYWND)) != nullptr &&
        dynamic_cast<UIProhibitListWnd*>(g_windowMgr.MakeWindow(WID_PROHIBITLISTWND)) != nullptr &&
        dynamic_cast<UIStorePasswordInputWnd*>(g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND)) != nullptr &&
        dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(WID_COMMANDLISTWND)) != nullptr;
    g_loop.npcWindowsRegistered =
        dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND)) != nullptr &&
        dynamic_cast<UIChooseWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND)) != nullptr &&
        dynamic_cast<UIChooseWarpWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWARPWND)) != nullptr &&
        dynamic_cast<UINpcEditDialogWnd*>(g_windowMgr.MakeWindow(WID_NPCEDITDIALOGWND)) != nullptr &&
        dynamic_cast<UINpcTextEditDialogWnd*>(g_windowMgr.MakeWindow(WID_NPCTEXTEDITDIALOGWND)) != nullptr &&
        // Made, the book would look for its button sprites, which this game folder lacks.
        IsRegistered("UIBookWnd");
    g_loop.statusTradeWindowsRegistered =
        dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND)) != nullptr &&
        dynamic_cast<UIExchangeWnd*>(g_windowMgr.MakeWindow(WID_EXCHANGEWND)) != nullptr &&
        dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND)) != nullptr &&
        dynamic_cast<UISkillNameChangeWnd*>(g_windowMgr.MakeWindow(WID_SKILLNAMECHANGEWND)) != nullptr &&
        dynamic_cast<UIQuestDetailWnd*>(g_windowMgr.MakeWindow(WID_QUESTDETAILWND)) != nullptr;
    // The first four are opened by the manager and checked for their exact class. The others are
    // checked only for not being placeholders.
    g_loop.equipWindowsRegistered =
        dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(WID_EQUIPWND)) != nullptr &&
        dynamic_cast<UIMonsterDisplayWnd*>(g_windowMgr.MakeWindow(WID_MONSTERDISPLAYWND)) != nullptr &&
        dynamic_cast<UISelectCartWnd*>(g_windowMgr.MakeWindow(WID_SELECTCARTWND)) != nullptr &&
        dynamic_cast<UIItemParamChangeDisplayWnd*>(g_windowMgr.MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND)) != nullptr &&
        // Made, the item cards would look for their book button sprites, which this game folder lacks.
        IsRegistered("UIItemCollectionWnd") && IsRegistered("UICombinedCardItemCollectionWnd") &&
        IsRegistered("UICardItemIllustWnd") && IsRegistered("UIPetTamingDeceiveWnd");
    g_loop.noticeAndServiceWindowsRegistered =
        dynamic_cast<UINotifyLevelUpWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYLEVELUPWND)) != nullptr &&
        dynamic_cast<UINotifyJobLevelUpWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYJOBLEVELUPWND)) != nullptr &&
        dynamic_cast<UINotifyQuestWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYQUESTWND)) != nullptr &&
        dynamic_cast<UInCash_CallWnd*>(g_windowMgr.MakeWindow(WID_NCASHCALLWND)) != nullptr &&
        dynamic_cast<UInQuest_CallWnd*>(g_windowMgr.MakeWindow(WID_NQUESTCALLWND)) != nullptr &&
        dynamic_cast<UINotifyItemObtainWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYITEMOBTAINWND)) != nullptr &&
        dynamic_cast<UIItemIdentifyWnd*>(g_windowMgr.MakeWindow(WID_ITEMIDENTIFYWND)) != nullptr &&
        dynamic_cast<UIItemCompositionWnd*>(g_windowMgr.MakeWindow(WID_ITEMCOMPOSITIONWND)) != nullptr &&
        dynamic_cast<UIMakingArrowListWnd*>(g_windowMgr.MakeWindow(WID_MAKINGARROWLISTWND)) != nullptr &&
        dynamic_cast<UIPetEggListWnd*>(g_windowMgr.MakeWindow(WID_PETEGGLISTWND)) != nullptr &&
        dynamic_cast<UISpellListWnd*>(g_windowMgr.MakeWindow(WID_SPELLLISTWND)) != nullptr &&
        dynamic_cast<UInCashWnd*>(g_windowMgr.MakeWindow(WID_NCASHWND)) != nullptr;
    // The message must come first: it opens the whisper window that GetWhisperWindow then finds
    // under the same name. The name travels as an address in an integer argument, which is valid
    // because a string literal lives as long as the program.
    g_loop.requestWindowsRegistered =
        g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>("Rin"), 0, 0, 0) == 1 &&
        dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Rin")) != nullptr &&
        dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.MakeWindow(WID_EXCHANGEACCEPTWND)) != nullptr &&
        dynamic_cast<UIJoinPartyAcceptWnd*>(g_windowMgr.MakeWindow(WID_JOINPARTYACCEPTWND)) != nullptr &&
        dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(WID_CHATROOMMAKEWND)) != nullptr &&
        dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(WID_PARTYSETTINGWND)) != nullptr &&
        dynamic_cast<UIPartyInvitationToWnd*>(g_windowMgr.MakeWindow(WID_PARTYINVITATIONTOWND)) != nullptr;
    g_loop.socialWindowsRegistered =
        dynamic_cast<UINewSkillListWnd*>(g_windowMgr.MakeWindow(WID_NEWSKILLLISTWND)) != nullptr &&
        dynamic_cast<UINoteWnd*>(g_windowMgr.MakeWindow(WID_NOTEWND)) != nullptr &&
        dynamic_cast<UITransMenuWnd*>(g_windowMgr.MakeWindow(WID_TRANSMENUWND)) != nullptr &&
        dynamic_cast<UIIllustWnd*>(g_windowMgr.MakeWindow(WID_ILLUSTWND)) != nullptr;
    g_loop.guildWindowsRegistered =
        dynamic_cast<UIGuild_Storage_Log*>(g_windowMgr.MakeWindow(WID_GUILDSTORAGELOG)) != nullptr &&
        dynamic_cast<UIClanInfoManageWnd*>(g_windowMgr.MakeWindow(WID_CLANINFOMANAGEWND)) != nullptr;
    // The probed windows are closed again, so that they do not take part in the following probes
    // or in the shut-down.
    g_windowMgr.DeleteWindow(WID_GUILDSTORAGELOG);
    g_windowMgr.DeleteWindow(WID_CLANINFOMANAGEWND);
    g_loop.achievementWindowsRegistered =
        dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(WID_ACHIEVEMENTWND)) != nullptr &&
        dynamic_cast<UIAchTracingWnd*>(g_windowMgr.MakeWindow(WID_ACHTRACINGWND)) != nullptr;
    g_windowMgr.DeleteWindow(WID_ACHIEVEMENTWND);
    g_windowMgr.DeleteWindow(WID_ACHTRACINGWND);
    // The group window is not made by its own identifier. Opening the tab window must bring it
    // along, and the lookup below finds it only then.
    g_windowMgr.MakeWindow(WID_MESSENGERTABWND);
    g_loop.partyListWindowsRegistered =
        dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) != nullptr &&
        dynamic_cast<UIFriendOptionWnd*>(g_windowMgr.MakeWindow(WID_FRIENDOPTIONWND)) != nullptr &&
        dynamic_cast<UIEmotionWnd*>(g_windowMgr.MakeWindow(WID_EMOTIONWND)) != nullptr &&
        dynamic_cast<UIEmotionListWnd*>(g_windowMgr.MakeWindow(WID_EMOTIONLISTWND)) != nullptr &&
        [] {
            // The lambda is called on the spot. It lets a window that is owned here and deleted on
            // return take part in the chain of conditions.
            const std::unique_ptr<UIWindow> mini(MakeWindowOfClass("UIMiniPartyWnd", 0));
            return dynamic_cast<UIMiniPartyWnd*>(mini.get()) != nullptr;
        }();
    g_windowMgr.DeleteWindow(WID_MESSENGERTABWND);
    g_windowMgr.DeleteWindow(WID_EMOTIONWND);
    g_windowMgr.DeleteWindow(WID_EMOTIONLISTWND);
    g_loop.questWindowsRegistered =
        IsRegistered("UINewQuestWnd") && IsRegistered("UIQuestDisplay");
    g_loop.mailWindowsRegistered =
        dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND)) != nullptr &&
        dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND)) != nullptr &&
        dynamic_cast<UITsdexContentsWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCONTENTSWND)) != nullptr &&
        dynamic_cast<UIOpenMailBoxWnd*>(g_windowMgr.MakeWindow(WID_OPENMAILBOXWND)) != nullptr;
    // The mail windows are closed in the opposite order of their making.
    g_windowMgr.DeleteWindow(WID_OPENMAILBOXWND);
    g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
    g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
    g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND);
    g_loop.entryQueueWindowsRegistered =
        dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND)) != nullptr &&
        dynamic_cast<UIEntryQueueHelpWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEHELPWND)) != nullptr;
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEHELPWND);
    g_loop.menuAndServiceWindowsRegistered =
        dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(WID_MENUICONWND)) != nullptr &&
        dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.MakeWindow(WID_CHECKATTENDANCEWND)) != nullptr &&
        dynamic_cast<UIPetEvolutionWnd*>(g_windowMgr.MakeWindow(WID_PETEVOLUTIONWND)) != nullptr &&
        dynamic_cast<CMergeItemWnd*>(g_windowMgr.MakeWindow(WID_MERGEITEMWND)) != nullptr;
    g_windowMgr.DeleteWindow(WID_MENUICONWND);
    g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
    g_windowMgr.DeleteWindow(WID_PETEVOLUTIONWND);
    g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
    // Compares the installed function itself, so a link set to some other function would fail too.
    // The manager must exist as well, since the script function works on it.
    g_loop.entryQueueScriptLinked = GetLuaHostLinks().addEntryQueue == CEntryQueueMgr::LuaAddEntryQueue &&
                                    CEntryQueueMgr::GetInstance() != nullptr;
    // The manager takes the window over. Its two notes, layout stored and window deleted, are made
    // during shut-down and give the order that the full run compares.
    g_windowMgr.AddWindow(new RecordedWindow());
    g_loop.chatHeight = g_windowMgr.m_chatHeight;
    // Static, because the manager keeps the address after this function has returned, until
    // shut-down drops the image.
    static CBitmapRes centre;
    centre.Create(8, 8);
    g_windowMgr.SetCenterImage(&centre);
    g_loop.centreImage = g_windowMgr.GetCenterImage() != nullptr;
    // The member tab copies the store's members on each update: an update shows the
    // member who came online.
    SGuildMemberInfo guildMember;
    guildMember.accountId = 7;
    // Emptied first, so the member added next is the only one and front() below must be that
    // member.
    g_guildInfoStore.ClearMembers();
    g_guildInfoStore.AddMember(guildMember);
    // If the class were a placeholder the cast would fail, the block would be skipped and the
    // count would stay at -1.
    if (auto* guildTab = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(WID_GUILDMEMBERMANAGEWND))) {
        const int before = guildTab->GetMembers().front().online;
        g_guildInfoStore.SetMemberOnline(7, 1);
        // The window holds copies, so its value changes only when the store's change has reached
        // it. A member going from 0 to 1 gives the difference 1; without an update the difference
        // is 0.
        g_loop.guildWindowUpdates = guildTab->GetMembers().front().online - before;
    }
    // The host is kept as an address for comparison only, because the host itself is closed by the
    // time a test looks at it.
    if (const CQuestMgr* quests = CQuestMgr::GetInstance()) {
        g_loop.questHost = quests->GetLuaHost();
        g_loop.questEpisodes = quests->GetEpisodeCount(6);
    }
    g_loop.itemInfo = GetItemInfoMgr() != nullptr;
    g_loop.petEvolution = CPetEvolutionMgr::GetInstance() != nullptr;
    g_loop.achievements = CAchievementMgr::GetInstance() != nullptr;
    g_loop.attendance = CCheckAttendanceMgr::GetInstance() != nullptr;
    g_loop.embedFont = g_embedFont != nullptr;
    g_loop.itemName = GetItemDescById(501).identifiedDisplayName.value_or("<none>");
    g_loop.forbiddenWords = g_forbiddenWordFilter.GetWords();
    // Read before the pet number is set further down, so the values are those that start-up's
    // reset left.
    g_loop.companionIds = {g_gameState.m_petId, g_gameState.m_homunId, g_gameState.m_mercId, g_gameState.m_elementalId};
    g_loop.gameStateHost = g_gameState.m_luaState;
    g_loop.worldViewWorlds = g_worldViewData.GetWorldCount();
    // The host is tested first, so a missing host gives false instead of a call through a null
    // pointer. Both names must match the registered spelling letter by letter.
    g_loop.worldMapFunctions = g_gameState.m_luaState != nullptr &&
                               g_gameState.m_luaState->IsGlobalFunction("AddItmeTokestaServiceMapList") &&
                               g_gameState.m_luaState->IsGlobalFunction("AddItmeToExceptionMiniMapPosList");
    // Copied now, ahead of the world map probe below.
    g_loop.serviceDestinations = GetKestaServiceMapTable()["sorel.rsw"];
    g_loop.jobName = g_gameState.GetJobNameString(1002);
    g_loop.baseLevel = g_gameState.m_externalSettings.baseLevel;
    g_loop.canDragWnd = g_gameState.m_canDragWnd;
    // Made after the reading above: a world map window that goes empties the service table.
    g_loop.worldMapRegistered = IsRegistered("UITsMapWnd");
    g_loop.navigationRegistered = IsRegistered("UINavigationV4Wnd");
    g_loop.hudWindowsRegistered =
        dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.MakeWindow(WID_BATTLEMSGOPTIONWND)) != nullptr &&
        dynamic_cast<UISubChatMiniWnd*>(g_windowMgr.MakeWindow(WID_SUBCHATMINIWND)) != nullptr;
    {
        // The short-cut bar, the quick slots and the basic window replace their placeholders.
        std::unique_ptr<UIWindow> bar(MakeWindowOfClass("UIShortCutWnd", 0));
        std::unique_ptr<UIWindow> slots(MakeWindowOfClass("UIQuikSlotWnd", 0));
        std::unique_ptr<UIWindow> basic(MakeWindowOfClass("UIBasicInfoWnd", 0));
        // The earlier result is joined in, so this flag covers all blocks of HUD windows and not
        // just the last one.
        g_loop.hudWindowsRegistered = g_loop.hudWindowsRegistered && dynamic_cast<UIShortCutWnd*>(bar.get()) &&
                                      dynamic_cast<UIQuikSlotWnd*>(slots.get()) &&
                                      dynamic_cast<UIBasicInfoWnd*>(basic.get());
    }
    {
        // The button bar, the Esc menu and the small HUD windows replace their placeholders.
        bool made = true;
        // These classes are checked only for being something other than a placeholder.
        for (const char* name : {"UIButtonsOfBasicWnd", "UIEscOptionWnd", "UIRebirthWnd", "UIChangeNameWnd",
                                 "UIMemorialDunWnd", "UINavigationHelpWnd"}) {
            std::unique_ptr<UIWindow> window(MakeWindowOfClass(name, 0));
            made = made && window != nullptr && dynamic_cast<UIPlaceholderWnd*>(window.get()) == nullptr;
        }
        // Constructed, the collection window looks for the slot machine's sprite.
        made = made && IsRegistered("CUICollectionSystemWnd");
        // The loop above showed only that this class is no placeholder; this second window shows
        // that it has the right type.
        std::unique_ptr<UIWindow> bar(MakeWindowOfClass("UIButtonsOfBasicWnd", 0));
        g_loop.hudWindowsRegistered =
            g_loop.hudWindowsRegistered && made && dynamic_cast<UIButtonsOfBasicWnd*>(bar.get()) != nullptr;
    }
    {
        // The route guide's companion windows replace their placeholders.
        std::unique_ptr<UIWindow> routeList(MakeWindowOfClass("UINavigationRuideWnd", 0));
        std::unique_ptr<UIWindow> roadIcons(MakeWindowOfClass("UINavigationroadiconWnd", 0));
        g_loop.hudWindowsRegistered = g_loop.hudWindowsRegistered &&
                                      dynamic_cast<UINavigationRuideWnd*>(routeList.get()) != nullptr &&
                                      dynamic_cast<UINavigationroadiconWnd*>(roadIcons.get()) != nullptr;
        // The party booking windows and the store search replace their placeholders.
        for (const char* name : {"UISeekPartyListWnd", "UISeekPartyMBWnd", "UISeekPartyWnd", "UIJobListWnd",
                                 "UIPartyBookingHelpWnd", "UISerachStoreInfoWnd"}) {
            std::unique_ptr<UIWindow> window(MakeWindowOfClass(name, 0));
            g_loop.hudWindowsRegistered = g_loop.hudWindowsRegistered && window != nullptr &&
                                          dynamic_cast<UIPlaceholderWnd*>(window.get()) == nullptr;
        }
    }
    // Docked tabs come first, so the list shows the "On" entries before the "Off" ones whatever
    // their order in the script.
    for (bool docked : {true, false}) {
        for (const auto& entry : g_gameState.m_chatTabs.Get(docked)) {
            std::string tab = std::string(docked ? "On " : "Off ") + entry.second.TabName;
            for (int kind = 0; kind < ChatTabInfo::kOptionCount; ++kind) {
                // Kinds that are not shown add nothing, so a tab without any kind ends with its
                // name.
                tab += entry.second.Shows(kind) ? " " + std::to_string(kind) : "";
            }
            g_loop.chatTabs.push_back(tab);
        }
    }
    // Without the resource manager the path stays empty, and the comparison in the test then
    // fails.
    if (const CUIResourceMgr* paths = CUIResourceMgr::GetInstance()) {
        g_loop.bodyPath = paths->GetBodyPath2(0, 1, 1, 0);
    }
    g_loop.grannyFile = g_grannyAnimBank.GetAnimationFileName(0, 0);
    // Skill 5 exists only when the test's skill-tree script added it. In other tests the name
    // stays empty and the requirement count 0.
    if (const SSkillRecord* skill = g_gameState.FindTreeSkill(5)) {
        g_loop.treeSkillName = skill->name;
        g_loop.treeSkillRequirements = skill->requirements.size();
    }
    // The global is set by the saved chat-window script of one test and tells whether that script
    // could see the file functions.
    if (g_gameState.m_luaState != nullptr) {
        g_loop.savedScriptReach = g_gameState.m_luaState->GetGlobalString("reach");
    }
    g_loop.mouseExclusive = g_gameState.m_isMouseExclusive;
    g_loop.skinName = g_skinMgr.GetStoredSkinName();
    g_loop.chatCommand = g_gameState.FindChatCommand("/sit");
    g_loop.displayWidth = g_display.width;
    {
        // The texture must be made now, because its surface comes from the device that shut-down
        // releases. Its block ends the texture's life before the loop is left.
        CTexture probe(64, 64, 0);
        DDSURFACEDESC2 desc = {};
        // GetSurfaceDesc needs the structure's size filled in beforehand and fails otherwise,
        // which would leave the mip level count at 0.
        desc.dwSize = sizeof(desc);
        if (probe.GetSurface() != nullptr && SUCCEEDED(probe.GetSurface()->GetSurfaceDesc(&desc))) {
            g_loop.probeMipLevels = desc.dwMipMapCount;
        }
    }
    // These writes come after the companion numbers were stored. They give the feeding state
    // something to report: pet 77 with its switch on.
    g_gameState.m_petId = 77;
    g_gameState.SetPetAutoFeeding(1);
    const FeedingState feeding = GetFeedingState();
    g_loop.feedingPetId = feeding.petId;
    g_loop.feedingPetSwitch = feeding.petAutoFeed;
    if (const CEffectMgr* effects = CEffectMgr::GetInstance()) {
        // The range takes one type more on each side than a script with three entries fills, so
        // the test can also see where the registration begins and ends.
        for (int type = 2344; type <= 2348; ++type) {
            g_loop.hatTypes.push_back(effects->IsRegisteredType(type));
        }
    }
    // The emotion request is sent to the current mode, so the script has to run while that mode is
    // alive.
    RunScript();
}

// Only the login mode has a script body; other modes do nothing here. The messages are copied when
// a mode is deleted, because the mode object no longer exists when the test reads them.
void UseLoopMode() {
    testsupport::FakeModeScript script;
    script.body = [](testsupport::FakeMode& mode) {
        if (mode.Type() == MODE_LOGIN) {
            RunLoginMode(mode);
        }
    };
    script.onDelete = [](const testsupport::FakeMode& mode) {
        for (const auto& message : mode.Messages()) {
            g_loop.modeMessages.emplace_back(message.message, message.a);
        }
    };
    testsupport::UseFakeModes(script);
}

// The real game mode; after entering it records the map it loaded and the effects
// launched on the world's player, and leaves.
class EnteringGameMode : public CGameMode {
public:
    // Run follows the mode's real entry, so the map, the player and the effects are already in
    // place. It makes one pass and quits, and no frame is drawn by it.
    int Run() override {
        g_loop.mapLoaded = IsMapLoaded();
        if (GetWorld() != nullptr) {
            g_loop.nearModels = GetWorld()->models.size();
            // Set on the world directly, so that the later question through the overlay link has a
            // flag to find. A link that did not reach this world could not see it.
            GetWorld()->mapKindFlag2 = 1;
        }
        if (CPlayer* player = GetPlayer()) {
            // The marker over the player's own id finds the world's player where it stands,
            // through the link start-up installed.
            player->m_screenX = 300;
            // The position is set by hand because no frame is run that would compute it. The
            // values 300 and 200 are then expected back from the marker.
            player->m_screenY = 200;
            player->m_screenScale = 1.0f;
            UIWordDisplayWnd marker;
            // The marker gets only the account number, not the player, so it can learn the
            // position only through the link. One OnProcess is enough to take it over.
            marker.SendMsg(nullptr, UIM_BINDRECTINFO, g_gameState.m_accountId, 0, 0, 0);
            marker.OnProcess();
            g_loop.overlayFindsPlayer = marker.GetLastX() == 300 && marker.GetLastY() == 200;
        }
        // Asked outside the player's block, so the flag is checked even when there is no player.
        g_loop.overlaySeesEmblemFlag = g_worldOverlayLink.GetMapKindFlag(1);
        if (CPlayer* player = GetPlayer()) {
            for (const auto& effect : player->GetEffects()) {
                g_loop.playerEffects.push_back(effect->m_effectId);
            }
        }
        // Without this request the manager would have no reason to leave its loop after this mode
        // returns.
        g_modeMgr.Quit();
        return 1;
    }
};

// A login mode that records the started program and enters "snowfield.rsw" in the real game mode.
class EnteringLoginMode : public testsupport::FakeMode {
public:
    EnteringLoginMode() : FakeMode(MODE_LOGIN) {}
    // The started program is recorded before the switch, so the shared record describes the state
    // in the login mode; the game mode then adds its own fields.
    int Run() override {
        RunLoginMode(*this);
        g_modeMgr.Switch(MODE_GAME, "snowfield.rsw");
        return 1;
    }
};

// A new object is made for every request. Types other than login and game give null, as these runs
// need no others.
CMode* MakeEnteringModes(int type) {
    switch (type) {
    case MODE_LOGIN: return new EnteringLoginMode();
    case MODE_GAME: return new EnteringGameMode();
    default: return nullptr;
    }
}

// The device and renderer a start made, with their textures (what the program's own
// release does), so that a test may start twice.
void ReleaseStartedDevice() {
    // The renderer goes before the device that made it, and the textures are released while the
    // device still exists. A start that failed early has no renderer, hence the test for null.
    if (g_renderer != nullptr) {
        g_3dDevice.DeleteRenderer(g_renderer);
    }
    // Textures hold surfaces of the device, so they must be let go before it is shut down.
    g_TexMgr.ReleaseAll();
    g_3dDevice.Shutdown();
    g_3dDevice.Reset();
    ResetTextureFormats();
}

// The complete client information that most tests use. With it start-up passes the client
// information step, and the first login state comes out as 2.
const char kClientInfo[] = "<?xml version=\"1.0\"?>\n<clientinfo><servicetype>america</servicetype>"
                           "<servertype>primary</servertype><connection><display>Local</display>"
                           "<address>127.0.0.1</address><port>6900</port></connection></clientinfo>";

// The option scripts of the game data: the option table and its query.
const char kOptionScript[] = "OptionInfoList = {}\n"
                             "function l_GetOptionValue(k) local v = OptionInfoList[k] if v == nil then return -1 end "
                             "return v end\n";

// Each test prepares files, calls Start and checks the outcome. SetUp and TearDown both reset
// shared state: the first guards against leftovers of other tests, and the second also covers runs
// that ended halfway.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the settings are reset, so that registry access during a test goes to a file
        // in the current folder.
        platform::SetRegistryFile(fs::current_path().string() + "/registry.ini");
        ResetSetupSettings();
        ResetMainWindowState();
        ResetCommandLineValues();
        g_modeMgr.Reset();
        g_windowMgr.Reset();
        g_gameState.Reset();
        ResetItemTextTables();
        g_forbiddenWordFilter.Reset();
        g_skinMgr.Reset();
        ClearWindowClasses();
        g_Weather = CWeather();
        // Installed after the mode manager was reset. A test that needs other modes replaces this
        // factory before it calls Start.
        UseLoopMode();
        g_calls.clear();
        g_loop = LoopView{};
    }
    void TearDown() override {
        // The forced network failure is a process-wide switch, so it is turned off here even for
        // tests that ended early at a failed assertion.
        winsock::SetStartupFailsForTesting(false);
        RemoveCrashHandler();
        testsupport::ClearFakeModes();
        g_skinMgr.Reset();
        // After a normal run this finds little to do. It matters when start-up ended between
        // making the device and releasing it.
        ReleaseStartedDevice();
        ResetCommandLineValues();
        g_FileMgr.Clear();
        CResMgr::DestroyInstance();
        ResetMainWindowState();
        g_windowMgr.Reset();
        ResetItemTextTables();
        g_forbiddenWordFilter.Reset();
    }

    // WinMain takes a writable line, so the text is copied into a buffer with its own terminator.
    // The buffer is a member and outlives the call, which lets a test see what the program did to
    // the line.
    int Start(const std::string& line) {
        m_line.assign(line.begin(), line.end());
        m_line.push_back('\0');
        return WinMain(nullptr, nullptr, m_line.data(), 1);
    }
    // Reads up to the first zero byte, so a line that was cut short or cleared shows as a shorter
    // text.
    std::string LineAfter() const { return m_line.data(); }

    // The texts of the boxes captioned "Error" by their maker, in order.
    std::vector<std::string> ErrorTexts() const {
        // The match is exact: boxes captioned "ERROR", which name a manager that failed, are not
        // included.
        std::vector<std::string> texts;
        for (const auto& box : m_env.Boxes().Boxes()) {
            if (box.caption == "Error") {
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    // Caption and text are joined as "Error: bad excute", so one comparison covers both parts and
    // the order of the boxes.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : m_env.Boxes().Boxes()) {
            texts.push_back(box.caption + ": " + box.text);
        }
        return texts;
    }

    // Records the message boxes and writes the files of a test. As a member it exists before SetUp
    // runs and is destroyed after TearDown.
    testsupport::ClientEnv m_env;
    // Storage of the command line handed to WinMain; each Start overwrites it.
    std::vector<char> m_line;
};

// The empty archive list shows how early the check comes: the line carries a valid edition switch,
// yet no archive was added for it.
TEST_F(Startup, AnIdWithoutPasswordStopsBeforeTheEditionIsLookedAt) {
    EXPECT_EQ(Start("id:walker 1tes1"), kExitFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: bad excute"}));
    EXPECT_TRUE(testsupport::AddedArchives().empty());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(CrashHandlerInstalled()) << "removed again";
    EXPECT_EQ(g_cmdLineLoginPending, 1);
}

// The login is complete here, so only the missing edition switch can end the run. The box text is
// also checked for not being empty, since comparing it with itself would not notice that.
TEST_F(Startup, ALineWithoutAnEditionSwitchAsksForTheLauncher) {
    EXPECT_EQ(Start("id:walker pw:secret"), kExitFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string("Error: ") + kRunLauncherText}));
    EXPECT_FALSE(std::string(kRunLauncherText).empty());
    EXPECT_TRUE(testsupport::AddedArchives().empty());
}

// Start-up's own installation is refused because a handler is already there. It must not remove a
// handler that it did not install; TearDown does that.
TEST_F(Startup, AFailingCrashHandlerEndsStartUpAtOnce) {
    ASSERT_TRUE(InstallCrashHandlerFor("/tmp/other", nullptr)); // the place is taken
    EXPECT_EQ(Start("id:walker pw:secret 1tes1"), kExitFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: minidump install fail"}));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(CrashHandlerInstalled()) << "the handler that was there stays";
}

// The edition's archive is registered before the client information is looked for, so one archive
// is listed. The folders come later and must not exist.
TEST_F(Startup, AnEmptyFolderEndsWithTheClientInformationBoxAndMakesNothing) {
    EXPECT_EQ(Start("id:walker pw:secret 1tes1"), kExitFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: No ClientInfo File !!"}));
    EXPECT_EQ(testsupport::AddedArchives(), (std::vector<std::string>{"data.tpa"}));
    EXPECT_FALSE(fs::exists("savedata"));
    EXPECT_FALSE(g_loop.ran);
    EXPECT_FALSE(CrashHandlerInstalled());
}

// Broadest of the cases: the flags gathered in the main loop prove what start-up made, and the
// checks of the globals after the call prove what shut-down released.
TEST_F(Startup, AFullRunStartsEverythingInOrderAndTakesItDownInOrder) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    HKEY key = nullptr;
    // The saved layout has to exist before the start, so the key is made here and closed again.
    // The height 120 must then appear in the loop's record and in the registry after the run.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Norvale Soft\\Tessaran\\UIRectInfo", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD savedHeight = 120;
    RegSetValueExA(key, "M_CHATWNDHEIGHT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&savedHeight), 4);
    RegCloseKey(key);
    EXPECT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    // Boxes captioned "Error" are accepted, since this folder lacks many of the tables. A box
    // captioned "ERROR" would mean that a manager could not be made.
    for (const auto& box : m_env.Boxes().Boxes()) {
        EXPECT_NE(box.caption, "ERROR") << box.text; // only the tables' own boxes
    }
    // The comparison covers the whole list, so an additional or repeated note fails as well as a
    // wrong order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"main loop", "window layout stored", "window deleted"}))
        << "the centre image goes first, then every window, then the layout is saved";
    EXPECT_TRUE(g_loop.centreImage);
    EXPECT_EQ(g_loop.chatHeight, 120) << "the saved layout was read before the main loop";
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Norvale Soft\\Tessaran\\UIRectInfo", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // The start value survives when the query finds nothing. An answer of 0 therefore proves that
    // a 0 was really stored.
    auto stored = [key](const char* name) {
        DWORD value = 0xDEADBEEF;
        DWORD size = sizeof(value);
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        return value;
    };
    EXPECT_EQ(stored("M_CHATWNDHEIGHT"), 120u) << "the layout was written back at shut-down";
    EXPECT_EQ(stored("M_ISDRAWCOMPASS"), 0u) << "a value missing from the saved layout";
    RegCloseKey(key);
    EXPECT_TRUE(g_loop.zoomWindowRegistered) << "start-up registers the minimap strip with the general windows";
    EXPECT_TRUE(g_loop.mapWindowsRegistered) << "and the map window and its memo editor with the HUD windows";
    EXPECT_TRUE(g_loop.imeWindowsRegistered) << "and the input method's windows";
    EXPECT_TRUE(g_loop.loginWindowsRegistered) << "and the login-side windows in place of their placeholders";
    EXPECT_TRUE(g_loop.systemWindowsRegistered) << "and the general windows, such as the wait and quit boxes";
    EXPECT_TRUE(g_loop.itemWindowsRegistered) << "and the item windows: the inventory and the amount prompt";
    EXPECT_TRUE(g_loop.shopWindowsRegistered)
        << "and the NPC shop, purchase, sell, exchange, limited-stock, storage and cart windows";
    EXPECT_TRUE(g_loop.craftWindowsRegistered)
        << "and the refining, repair, make-target, weapon-refine and making windows";
    EXPECT_TRUE(g_loop.questSkillPreviewWindowsRegistered)
        << "and the old quest list, the companions' skill lists and the equipment preview";
    EXPECT_TRUE(g_loop.socialWindowsRegistered) << "and the skill tree, the note, the menu and the illustration";
    EXPECT_TRUE(g_loop.guildWindowsRegistered) << "and the guild storage log and the clan window";
    EXPECT_TRUE(g_loop.achievementWindowsRegistered) << "and the achievement and tracing windows";
    EXPECT_TRUE(g_loop.partyListWindowsRegistered) << "and the party list, mini party, friend options and emotion windows";
    EXPECT_TRUE(g_loop.questWindowsRegistered) << "and the quest window and the quest display";
    EXPECT_TRUE(g_loop.mailWindowsRegistered) << "and the mail inbox, read window and new-mail icon";
    EXPECT_TRUE(g_loop.entryQueueWindowsRegistered) << "and the entry-queue windows";
    EXPECT_TRUE(g_loop.menuAndServiceWindowsRegistered)
        << "and the menu-icon bar, the attendance calendar, pet evolution and item merging";
    EXPECT_TRUE(g_loop.entryQueueScriptLinked) << "start-up installs \"AddEntryQueue\"";
    EXPECT_TRUE(g_loop.hotKeyWindowRegistered) << "and the HUD windows, such as the hot-key window";
    EXPECT_TRUE(g_loop.optionWindowsRegistered) << "and the option windows, the tip, the keypad and the command list";
    EXPECT_TRUE(g_loop.npcWindowsRegistered) << "and the NPC dialog, menu, warp list, input dialogs and book";
    EXPECT_TRUE(g_loop.statusTradeWindowsRegistered) << "and the status, trade, skill and quest detail windows";
    EXPECT_TRUE(g_loop.equipWindowsRegistered)
        << "and the equipment window, the item cards, the pictures, the cart choice, taming and parameter preview";
    EXPECT_TRUE(g_loop.requestWindowsRegistered) << "and the whisper, accept, chat-room and party windows";
    EXPECT_TRUE(g_loop.noticeAndServiceWindowsRegistered)
        << "and the notice icons, the call buttons, the item notice, the item-service lists and the cash shop";
    EXPECT_EQ(g_loop.guildWindowUpdates, 1) << "a guild change reaches the open guild tab window";
    // The probes left many windows open on purpose, so this covers more than the recorded window.
    EXPECT_TRUE(g_windowMgr.GetZList().empty()) << "every window is deleted at shut-down";
    EXPECT_TRUE(g_loop.crashHandler);
    EXPECT_TRUE(g_loop.device);
    EXPECT_EQ(g_loop.world, "login.rsw");
    // From here on the checks show that the program cleaned up by itself, because TearDown has not
    // run yet.
    EXPECT_FALSE(CrashHandlerInstalled());
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_EQ(g_3dDevice.GetDevice(), nullptr);
    EXPECT_TRUE(g_loop.window);
    EXPECT_TRUE(g_loop.scheduler);
    EXPECT_TRUE(g_loop.sound);
    EXPECT_EQ(g_loop.account, "walker");
    EXPECT_EQ(g_loop.firstLoginState, 2) << "service 1, primary server";
    // The folders are made by start-up and stay after the run.
    for (const char* folder : {"savedata", "memo", "Replay", "Navigationdata"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_EQ(g_hMainWnd, nullptr);
    EXPECT_EQ(CTimeScheduler::GetInstance(), nullptr);
    EXPECT_EQ(CConfigMgr::GetInstance(), nullptr);
    EXPECT_EQ(CTagMgr::GetInstance(), nullptr);
    EXPECT_EQ(CSoundMgr::GetInstance(), nullptr);
    // A period of 0 means that no timer resolution is still being held after the run.
    EXPECT_EQ(g_timerPeriod, 0u);
    // The password is looked for in the buffer that was passed to WinMain, so this fails if the
    // program cleared only a copy of it.
    EXPECT_EQ(LineAfter().find("secret"), std::string::npos) << LineAfter();
    EXPECT_EQ(g_cmdLinePassword[0], '\0') << "cleared by the end of the run";
}

// Follows the options through a round trip: the saved file is read, its values are seen in the
// main loop, and the file written at shut-down is compared piece by piece.
TEST_F(Startup, TheOptionFileIsReadAtStartUpAndWrittenBackAtShutDown) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteData("msgStringTable.txt", "zero#\r\n");
    // The option scripts of the game data: the option table and its query, and the
    // command switches' head the save writes first.
    m_env.WriteData("LuaFiles514\\Lua Files\\OptionInfo\\CmdInfo.lua",
                    "function SaveToFileCmdOnOffValue() local f = io.open('SaveData/OptionInfo.lua', 'wb') "
                    "f:write('CmdOnOff = 1\\r\\n') f:close() end\n");
    // The saved file only assigns entries of OptionInfoList, so the script that creates this table
    // has to be there and run first.
    m_env.WriteFile("System/LuaFiles514/OptionInfo.lua", kOptionScript);
    // The folder must carry the same name as the saved option, with its quote, so that the
    // selected skin exists.
    m_env.WriteFile("skin/Quote\" skin/readme.txt", "a skin whose name needs escaping");
    // The quote is escaped twice: the C++ text \\\" becomes \" in the file, and Lua reads that as
    // a plain quote. The skin name is thus Quote" skin, and the save has to write the backslash
    // again.
    m_env.WriteFile("SaveData/OptionInfo.lua",
                    "OptionInfoList[\"MouseExclusive\"] = 0\r\n"
                    "OptionInfoList[\"SkinName\"] = \"Quote\\\" skin\"\r\n"
                    "OptionInfoList[\"WIDTH\"] = 800\r\nOptionInfoList[\"HEIGHT\"] = 600\r\n"
                    "OptionInfoList[\"Trilinear\"] = 1\r\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    // The levels are 64, 32, 16, 8, 4 and 2, which makes six.
    EXPECT_EQ(g_loop.probeMipLevels, 6u) << "the trilinear option gives textures mip levels, 64 down to 2";
    EXPECT_EQ(g_loop.mouseExclusive, 0) << "read from the saved option file";
    EXPECT_EQ(g_loop.skinName, "Quote\" skin");
    EXPECT_EQ(g_loop.displayWidth, 800);
    EXPECT_EQ(g_loop.chatCommand, 22) << "the chat commands are built at start-up";
    EXPECT_EQ(g_loop.feedingPetId, 77) << "the feeding schedules read the game state";
    EXPECT_TRUE(g_loop.feedingPetSwitch);
    const std::string saved = ReadHostFile("SaveData/OptionInfo.lua");
    // rfind with position 0 matches only at the start of the text. The script opens the file with
    // "wb", which empties it, so the options must be added after this head rather than before it.
    EXPECT_EQ(saved.rfind("CmdOnOff = 1\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("OptionInfoList[\"MouseExclusive\"] = 0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("OptionInfoList[\"SkinName\"] = \"Quote\\\" skin\"\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("OptionInfoList[\"WIDTH\"] = 800\r\n"), std::string::npos) << saved;
    // A temporary file left behind would mean that the save did not finish its replacement.
    EXPECT_FALSE(fs::exists("SaveData/OptionInfo.lua.tmp"));
}

// The table has three entries, and index 2 gives the third without its closing mark. Any further
// message to the mode changes the total of three, so a probe in the main loop that sends one needs
// a change here.
TEST_F(Startup, TheScriptFunctionsReachTheMessageTableAndTheCurrentMode) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteData("msgStringTable.txt", "zero#\r\none#\r\nthe third text#\r\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_EQ(g_loop.scriptMessage, "the third text");
    ASSERT_EQ(g_loop.modeMessages.size(), 3u);
    const auto& messages = g_loop.modeMessages;
    // The pair is searched for rather than expected at a position, since the character-making
    // requests arrive before it.
    EXPECT_NE(std::find(messages.begin(), messages.end(), std::pair<int, std::intptr_t>{31, 3}), messages.end())
        << "the emotion message";
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const auto& message) { return message.first == LM_GET_MAKECHAR_PARAMS; }),
              2)
        << "the character-making windows the main loop made (the old one opened, the new one to see its class "
           "registered) asked the current mode for their parameters";
}

// A run begun with no box handler shows the platform's own boxes, and the decorations draw
// from the shared rand() sequence; a handler installed before start-up (the other cases'
// recorder) stays, as their boxes show.
TEST_F(Startup, StartUpInstallsThePlatformsBoxAndTheSharedRandomSequence) {
    // The environment's recorder is in place when the test begins. It has to be taken out, because
    // start-up installs the platform's box only when there is none.
    m_env.WriteData("clientinfo.xml", kClientInfo);
    const platform::MessageBoxHandler recorder = platform::SetMessageBoxHandler(nullptr);
    // The source is process-wide and may remain from an earlier start, so it is removed before the
    // check that the answer is 0 without one.
    CRenderObject::SetRandomSource(nullptr);
    ASSERT_EQ(CRenderObject::Random(), 0) << "no source before start-up";
    const int code = Start("1tes1 id:walker pw:secret");
    // Put back before the exit code is asserted. An assertion that failed earlier would return
    // with no recorder installed.
    platform::SetMessageBoxHandler(recorder);
    ASSERT_EQ(code, kExitNormal);
    EXPECT_TRUE(g_loop.platformBox);
    EXPECT_TRUE(g_loop.decorationsFollowRand);
}

// Two files work together: the saved one only defines tables, and the second walks over them and
// calls the functions that start-up linked to the game state.
TEST_F(Startup, TheSavedChatTabsReachTheGameStateThroughTheTabScriptsAndTheHudClassesAreRegistered) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteFile("SaveData/ChatWndInfo_U.lua",
                    "CanDragWnd = 1\r\n\r\n"
                    "ChatSubWnd_1 = { TabState = \"On\", TabName = [[Main]], XPos = 0, YPos = 0, Width = 0, "
                    "Height = 0, option1 = 1, option3 = 1 }\r\n"
                    "ChatSubWnd_2 = { TabState = \"Off\", TabName = \"Trade\", XPos = 40, YPos = 50, Width = 300, "
                    "Height = 95, option5 = 1, option23 = 1 }\r\n");
    // Numbers without a table are skipped, and an option that is not set is passed as 0. The key
    // returned for a new tab is what the option calls use to find it again.
    m_env.WriteData("LuaFiles514\\Lua Files\\ChatWndInfo\\ChatWndInfo_F.lua",
                    "for i = 1, 10 do\n"
                    "  local t = _G['ChatSubWnd_' .. i]\n"
                    "  if type(t) == 'table' then\n"
                    "    local key = SetSubChatWndList(t.TabState, t.TabName, t.XPos, t.YPos, t.Width, t.Height)\n"
                    "    for k = 1, 23 do SetSubChatWndOption(t.TabState, key, k, t['option' .. k] or 0) end\n"
                    "  end\n"
                    "end\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_TRUE(g_loop.hudWindowsRegistered);
    // Script options count from 1 and the kinds from 0: options 1 and 3 become kinds 0 and 2, and
    // option 5 becomes 4. Option 23 would be kind 22, one past the last kind, 21.
    EXPECT_EQ(g_loop.chatTabs, (std::vector<std::string>{"On Main 0 2", "Off Trade 4"}))
        << "option 23 is outside the 22 kinds";
    // The links are function objects that convert to false when empty. If they stayed set, a
    // script run after shut-down could still call into the game state.
    EXPECT_FALSE(GetLuaHostLinks().chatTabCount) << "shut-down takes the links down";
    EXPECT_FALSE(GetLuaHostLinks().addChatTab);
    EXPECT_FALSE(GetLuaHostLinks().setChatTabOption);
}

// Covers two routes into the world map: the service list calls a script function with its entry,
// while the world list is queried by the program.
TEST_F(Startup, TheWorldMapIsRegisteredAndItsDataAndScriptFunctionsReachTheGameStatesHost) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteData("LuaFiles514\\Lua Files\\DataInfo\\KestaMoveMapServiceList.lua",
                    "AddItmeTokestaServiceMapList('sorel.rsw', 'ferrum.rsw')\n");
    for (const char* name :
         {"worldviewdata_Language", "worldviewdata_list", "worldviewdata_table", "worldviewdata_f"}) {
        // These scripts are present but hold only a line end, so all answers come from the script
        // with queryWorld_List.
        m_env.WriteData(std::string("LuaFiles514\\Lua Files\\worldviewdata\\") + name + ".lua", "\n");
    }
    // The function answers for 1 and 2 and returns nothing for 3, so the count of worlds must stop
    // at 2.
    m_env.WriteData("LuaFiles514\\Lua Files\\worldviewdata\\worldviewdata_Info.lua",
                    "function queryWorld_List(i) if i <= 2 then return 'World' .. i, '', '', 'w.bmp' end end\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_TRUE(g_loop.worldMapRegistered);
    EXPECT_TRUE(g_loop.navigationRegistered);
    EXPECT_EQ(g_loop.worldViewWorlds, 2) << "the game state's loading read the world list";
    EXPECT_TRUE(g_loop.worldMapFunctions);
    EXPECT_EQ(g_loop.serviceDestinations, std::vector<std::string>{"ferrum.rsw"});
    EXPECT_EQ(GetLuaHostLinks().registerWorldMapLuaFunctions, nullptr) << "shut-down takes the link down";
    EXPECT_EQ(GetLuaHostLinks().addEntryQueue, nullptr);
    // The fixture does not reset the service table or the world data, so the test empties both for
    // those that follow.
    GetKestaServiceMapTable().clear();
    g_worldViewData.Reset();
}

// One host must serve both sides. The address noted in the main loop is compared afterwards, and
// the host is not used again by then.
TEST_F(Startup, TheQuestCatalogueRunsInTheGameStatesHost) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    // The list has three names, so a query for episode 4 returns nil as the name and the count
    // ends at 3.
    m_env.WriteData("LuaFiles514\\lua files\\quest\\Quest_function.lua",
                    "new_Quest_list = { 'one', 'two', 'three' }\n"
                    "function queryEpisode(list, e) return e, new_Quest_list[e], '' end\n");
    // A host is planted before the start. Start-up must neither keep nor use it, and the game
    // state's own host must have a different address.
    CLuaHost stray;
    g_gameState.m_luaState = &stray; // the value reset drops it: the game state makes its own
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    ASSERT_NE(g_loop.gameStateHost, nullptr);
    EXPECT_NE(g_loop.gameStateHost, &stray);
    EXPECT_EQ(g_loop.questHost, g_loop.gameStateHost) << "the quest scripts run in the game state's host";
    EXPECT_EQ(g_loop.questEpisodes, 3);
    EXPECT_EQ(g_gameState.m_luaState, nullptr) << "closed at shut-down";
    EXPECT_EQ(CQuestMgr::GetInstance(), nullptr) << "released at shut-down";
}

// Two maps and one link from alpha to beta are enough to show that both tables were read from the
// script.
TEST_F(Startup, TheRouteGuideReadsItsTablesFromTheGameStatesHost) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    testsupport::NaviTables tables;
    tables.maps = "{'alpha', 'Alpha Field', 5001, 40, 40}, {'beta', 'Beta Field', 5001, 40, 40}";
    tables.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20}";
    m_env.WriteData("LuaFiles514\\Lua Files\\Navigation\\Navi_f.lua", tables.Script());
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    // The guide still has its tables after shut-down, so they can be checked directly here and
    // need no copy from the main loop.
    ASSERT_EQ(g_naviMgr.GetMapCount(), 2);
    EXPECT_EQ(g_naviMgr.FindMap("alpha")->LinkCount(), 1);
    g_naviMgr.LoadTables(nullptr);
}

// Three table entries fill three types starting at 2345, so 2344 before them and 2348 after them
// stay unregistered.
TEST_F(Startup, TheEffectManagerRegistersTheHatEffectsOfTheHatScript) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteData("LuaFiles514\\Lua Files\\HatEffectInfo\\HatEffectInfo.lua",
                    "hatEffectTable = { 'a', 'b', 'c' }\n"
                    "function GetTableSizeForC(name) return #_G[name] end\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_EQ(g_loop.hatTypes, (std::vector<bool>{false, true, true, true, false}));
}

// Gathers the scripts that fill the game state. Each contributes one value that could not come
// from a default, so a script that was not run shows in its own check.
TEST_F(Startup, TheGameStatesScriptsFillItsTablesAndTheSpritePathsUseThem) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    // The name is built from the number, so "MOB_1002" shows that the number reached the script.
    m_env.WriteData("LuaFiles514\\Lua Files\\DataInfo\\jobName.lua",
                    "function ReqJobName(id) return 'MOB_' .. id end\n");
    // A missing table or key answers 0, and the base level has the entry 175. The checks on the
    // boxes below make sure that no external setting was reported as wrong.
    m_env.WriteData("LuaFiles514\\Lua Files\\service_usa\\ExternalSettings_usa.lua",
                    "MaxLevelTable = { BaseLevel = 175 }\n"
                    "function GetTableIntValueForC(t, k) return _G[t] and _G[t][k] or 0 end\n");
    m_env.WriteData("LuaFiles514\\Lua Files\\SprEditInfo\\_New_2DLayerDir_F.lua", "newLayers = 1\n");
    // The first call adds skill 5 and the second gives it one requirement, which is why the test
    // expects the name Bash and a count of 1.
    m_env.WriteData("LuaFiles514\\Lua Files\\SkillData\\skilltreeview.lua",
                    "c_AddSkillList(0, 5, 'Bash', 1, 10, 0)\nc_AddNeedSkillList(5, 1, 3)\n");
    // The script tests os, io and dofile itself and leaves the answer in a global. Finding any one
    // of them would give "files" instead of "none".
    m_env.WriteFile("SaveData/ChatWndInfo_U.lua",
                    "ChatSubWnd_1 = {}\nCanDragWnd = 1\n"
                    "reach = (os == nil and io == nil and dofile == nil) and 'none' or 'files'\n");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    for (const auto& box : m_env.Boxes().Boxes()) {
        EXPECT_NE(box.text, "NO!! 2D_LAYER_NEW_TABLE") << "the new layer tables loaded";
        EXPECT_NE(box.text, "Error ExternSettings Value") << "no limit answered -1";
    }
    EXPECT_EQ(g_loop.jobName, "MOB_1002");
    EXPECT_EQ(g_loop.baseLevel, 175);
    EXPECT_EQ(g_loop.canDragWnd, 1) << "from the saved chat-window script";
    EXPECT_EQ(g_loop.savedScriptReach, "none") << "a saved script runs without the file and process functions";
    // "인간족\몸통\남\검사_남" (human, body, male, swordsman)
    EXPECT_EQ(g_loop.bodyPath, "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xB3\xB2\\\xB0\xCB\xBB\xE7_"
                               "\xB3\xB2.act");
    // Only the beginning is compared: it shows the folder and a name from the job name script,
    // whatever number follows.
    EXPECT_EQ(g_loop.grannyFile.rfind("model\\3dmob\\MOB_", 0), 0u) << g_loop.grannyFile;
    EXPECT_EQ(g_loop.treeSkillName, "Bash") << "the skill-tree script's skill reached the tree page";
    EXPECT_EQ(g_loop.treeSkillRequirements, 1u);
}

// Here the data files exist, so the run must show no "Error" box at all. The counterpart with
// missing files follows in the next test.
TEST_F(Startup, TheGameStateMakesItsManagersAndLoadsItsTablesBeforeTheMainLoopAndReleasesThemAfter) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    // The item is added by the first line, and the accepting script is appended to it. The fourth
    // argument is the identified name, which the main loop reads back as Red Potion.
    m_env.WriteFile("System/iteminfo.lub", "AddItem(501, 'Red Bottle', 'bottle', 'Red Potion', 'red_potion', 0, 0)\n" +
                                               std::string(testsupport::kAcceptAll));
    for (const char* file :
         {"system/PetEvolutionCln.lub", "system/Achievement_list.lub", "System/CheckAttendance.lub"}) {
        m_env.WriteFile(file, testsupport::kAcceptAll);
    }
    // The word is written with a capital and a closing mark; the filter's list must hold it in
    // lower case without the mark.
    m_env.WriteData("manner.txt", "Dragon#\r\n");
    m_env.WriteFile("System/Towninfo.lub", testsupport::kAcceptAll);
    m_env.WriteFile("System/monster_size_effect_new.lub", testsupport::kAcceptAll);
    // The slot machine's pictures, which the collection window looks for when it is made.
    CSprWriter slotMachine;
    // An image of 8 by 8 pixels needs 64 palette indices, one byte each.
    slotMachine.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    m_env.WriteData("sprite\\collection_slotmachine.spr", slotMachine.Write());
    CActWriterFile slotMachineActions;
    // Two actions, each with one motion of one default clip, give the window a complete though
    // minimal animation file.
    for (int action = 0; action < 2; ++action) {
        CActWriterMotion motion;
        motion.clips.push_back(CActWriterClip{});
        slotMachineActions.actions.push_back({motion});
    }
    m_env.WriteData("sprite\\collection_slotmachine.act", WriteAct(slotMachineActions));
    EXPECT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    ASSERT_TRUE(g_loop.ran);
    EXPECT_TRUE(g_loop.itemInfo);
    EXPECT_TRUE(g_loop.petEvolution);
    EXPECT_TRUE(g_loop.achievements);
    EXPECT_TRUE(g_loop.attendance);
    EXPECT_EQ(g_loop.itemName, "Red Potion") << "the item information was loaded before the item tables";
    EXPECT_EQ(g_loop.forbiddenWords, std::vector<std::string>{"dragon"});
    // If the reset had not run, or had run after the pet number was set, other values would appear
    // here.
    EXPECT_EQ(g_loop.companionIds, (std::vector<std::int32_t>{-1, -1, -1, -1})) << "the value reset ran";
    EXPECT_FALSE(g_loop.embedFont) << "fonts are embedded under service type 0 only";

    // The same managers that existed in the main loop must be gone afterwards, otherwise a second
    // start in this process could not make its own.
    EXPECT_EQ(GetItemInfoMgr(), nullptr);
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);
}

// Missing game data is reported but does not stop the program, so the exit code stays normal and
// the main loop is reached.
TEST_F(Startup, GameDataFilesThatDoNotLoadAreNamedInTheirBoxesAndStartUpGoesOn) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    EXPECT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    const std::vector<std::string> gameState = {"CPetEvolutionMgr file Init", "CAchievementMgr file init",
                                                "ItemInfo file Init"};
    std::vector<std::string> texts = ErrorTexts();
    ASSERT_GE(texts.size(), 3u);
    // Only the first three boxes are compared. Their order is part of the check: it is the order
    // in which the game state loads its data.
    texts.resize(3); // the singletons' own boxes follow
    EXPECT_EQ(texts, gameState) << "the attendance data fails silently";
    EXPECT_TRUE(g_loop.ran);
    EXPECT_TRUE(g_loop.itemInfo) << "the item information manager stays, empty";
    EXPECT_FALSE(g_loop.petEvolution);
    EXPECT_FALSE(g_loop.attendance);

    // A second run in the same process makes and reports them again.
    g_FileMgr.Clear();
    ResetDataFileAccess();
    ResetClientInfo();
    m_env.Boxes().Clear();
    EXPECT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    texts = ErrorTexts();
    ASSERT_GE(texts.size(), 3u);
    texts.resize(3);
    EXPECT_EQ(texts, gameState);
}

// The service type korea switches the font embedding on, and no font file exists here. The order
// of the fonts can therefore be read from the boxes that report them missing.
TEST_F(Startup, ServiceTypeZeroEmbedsTheNineFontsInOrderAndReleasesTheHost) {
    m_env.WriteData("clientinfo.xml", "<?xml version=\"1.0\"?>\n<clientinfo><servicetype>korea</servicetype>"
                                      "<servertype>primary</servertype></clientinfo>");
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_TRUE(g_loop.embedFont);
    std::vector<std::string> missing;
    for (const auto& box : m_env.Boxes().Boxes()) {
        const std::size_t at = box.text.find("Font0");
        // Other boxes may be shown too, so a text counts only when it holds both the font prefix
        // and the file ending. A name such as "Font01_10.eot" has 13 characters, which is the
        // length cut out.
        if (at != std::string::npos && box.text.find(".eot") != std::string::npos) {
            missing.push_back(box.text.substr(at, 13));
        }
    }
    // The order is not that of the numbers: 09 stands before 05, and 06 comes last.
    EXPECT_EQ(missing, (std::vector<std::string>{"Font01_10.eot", "Font02_10.eot", "Font03_10.eot", "Font04_10.eot",
                                                 "Font09_10.eot", "Font05_10.eot", "Font07_10.eot", "Font08_10.eot",
                                                 "Font06_10.eot"}))
        << "a missing font is reported and start-up goes on with the system's fonts";
    // The host existed in the main loop and must have been released by the end of the run.
    EXPECT_EQ(g_embedFont, nullptr);
}

// Follows a weather line from the text file into the table and on to the effects started when the
// map is entered.
TEST_F(Startup, TheWeatherOfEtcInfoReachesTheWeatherTableAndTheMapEntry) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    // Names and kinds are written in mixed case and come out in lower case. Snowfield has two
    // lines, and both must be kept, in the order of the file.
    m_env.WriteData("etcinfo.txt", "weather#Snowfield.rsw#SNOW#\r\nweather#harbortown.rsw#sakura#\r\n"
                                   "weather#snowfield.rsw#pokjuk#\r\n");
    // The map entered: testmap under the name "snowfield.rsw", a map without a weather rule of the game mode's own.
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        // Only the map's main file is renamed; the files it refers to keep their names, so the
        // references inside it still fit.
        m_env.WriteData(path == "testmap.rsw" ? "snowfield.rsw" : path, bytes);
    }
    // Replaces the scripted modes from SetUp. The login mode still records the program and then
    // switches to the real game mode.
    g_modeMgr.SetModeFactory(MakeEnteringModes);
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    EXPECT_TRUE(g_loop.mapLoaded) << "the game mode's world loads the map";
    EXPECT_GT(g_loop.nearModels, 0u);
    EXPECT_TRUE(g_loop.overlayFindsPlayer);
    EXPECT_TRUE(g_loop.overlaySeesEmblemFlag);
    const std::vector<std::pair<std::string, std::string>> table = {
        {"snowfield.rsw", "snow"}, {"harbortown.rsw", "sakura"}, {"snowfield.rsw", "pokjuk"}};
    EXPECT_EQ(g_loop.weathers, table) << "filled before the main loop";
    std::vector<int> effects = {164, 162, 301};
    // Adds 160 copies of effect 297, which makes 163 effects in all. Both snowfield lines must
    // take effect, in table order, while harbortown's line adds nothing on this map.
    effects.insert(effects.end(), 160, 297);
    EXPECT_EQ(g_loop.playerEffects, effects) << "the player's status effect, snow, then the fireworks";

    // The link went with the shut-down: reading the table again adds nothing.
    g_Weather = CWeather();
    ReadEtcInfo();
    EXPECT_TRUE(g_Weather.mapWeathers.empty());
}

// Uses one folder skin and one zipped skin and selects the zipped one. The image path is resolved
// in the login mode and again in the game mode to show that skins apply only in the latter.
TEST_F(Startup, TheSkinListIsReadAndTheGameModeTakesUIImagesFromTheSelectedZippedSkin) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteFile("skin/Blue/readme.txt", "a folder skin");
    const std::vector<DWORD> chipPixels = {0xFF102030, 0xFF405060};
    // The colour strip is two pixels wide, with different colours, so the test can tell which of
    // the two was read.
    ASSERT_TRUE(testsupport::WriteZip("skin/Green.zip", {{"button.bmp", WriteBmp24(1, 1, {0xFFFFFFFF})},
                                                         {"colorchip.bmp", WriteBmp24(2, 1, chipPixels)}}));
    // Creates the option table that the saved skin name is then assigned to.
    m_env.WriteFile("System/LuaFiles514/OptionInfo.lua", kOptionScript);
    m_env.WriteFile("SaveData/OptionInfo.lua", "OptionInfoList[\"SkinName\"] = \"Green\"\r\n");
    std::string resolved;
    std::string loginResolved;
    int chip[3] = {};
    testsupport::FakeModeScript script;
    // The script captures the test's locals by reference, which is allowed because Start returns
    // before they go out of scope. It replaces the usual loop script, so the shared record is not
    // filled in this test.
    script.body = [&](testsupport::FakeMode& mode) {
        const std::string button = std::string(kUIFolder) + "button.bmp";
        if (mode.Type() == MODE_LOGIN) {
            loginResolved = ResolveUIPath(button.c_str());
            g_modeMgr.Switch(MODE_GAME, "harbortown.rsw");
            return;
        }
        resolved = ResolveUIPath(button.c_str());
        // Column 1 of the strip is the second pixel, 0xFF405060. Red, green and blue must
        // therefore be 0x40, 0x50 and 0x60.
        g_skinMgr.GetColorChip(1, 0, chip[0], chip[1], chip[2]);
    };
    testsupport::UseFakeModes(script);
    ASSERT_EQ(Start("1tes1 id:walker pw:secret"), kExitNormal);
    // The folder and the zip file each count as one skin. The skin manager still holds the list
    // after the run; TearDown resets it.
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 2);
    EXPECT_EQ(g_skinMgr.GetSkinName(), "Green");
    EXPECT_EQ(loginResolved, std::string(kUIFolder) + "button.bmp") << "no skin outside the game mode";
    EXPECT_EQ(resolved, "..\\..\\_tmpskin_\\Green\\button.bmp");
    EXPECT_EQ((std::vector<int>{chip[0], chip[1], chip[2]}), (std::vector<int>{0x40, 0x50, 0x60}));
    // The zip file itself must remain, as the next line checks.
    EXPECT_FALSE(fs::exists("_tmpskin_")) << "the unpacked copy is removed at the end of the run";
    EXPECT_TRUE(fs::exists("skin/Green.zip"));
}

// The forced failure serves as a detector: if replay mode touched the network, start-up would end
// with the failure code instead of running normally.
TEST_F(Startup, ReplayModeNeverStartsTheNetworkAndBeginsAtSubState29) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    winsock::SetStartupFailsForTesting(true); // a started network would end start-up
    EXPECT_EQ(Start("Replay 1tes1 id: pw:"), kExitNormal);
    EXPECT_EQ(g_isReplayMode, 1);
    EXPECT_EQ(g_loop.firstLoginState, 29);
}

// The manager is put into playback first, so idle after the run can only come from start-up or
// shut-down and not from a fresh manager.
TEST_F(Startup, TheReplayManagerStartsIdleAndAnswersTheWindows) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    GetReplayMgr()->SetState(REPLAY_PLAY);
    ASSERT_TRUE(IsReplayPlayingBack()) << "the windows ask the manager itself";
    EXPECT_EQ(Start("Replay 1tes1 id: pw:"), kExitNormal);
    EXPECT_EQ(GetReplayMgr()->GetState(), REPLAY_IDLE);
    EXPECT_EQ(g_isReplayPlayback, 0);
    EXPECT_EQ(GetReplayUIState(), REPLAY_IDLE);
    // The test created the manager by asking for it before the start, so it also destroys it.
    DestroyReplayMgr();
}

// The switches are used together, and the table's order decides. Both archives are listed, and the
// client information is taken from sclientinfo.xml.
TEST_F(Startup, TwoEditionSwitchesUseTheFirstRowOfTheTable) {
    m_env.WriteData("sclientinfo.xml", "<clientinfo><servicetype>korea</servicetype></clientinfo>");
    EXPECT_EQ(Start("id:a pw:b 1gld1 1vim1"), kExitNormal);
    EXPECT_EQ(testsupport::AddedArchives(), (std::vector<std::string>{"data.tpa", "sdata.tpa"}));
    // The file has no server type. It is reported in a box, the value becomes 1 and the run goes
    // on to a normal end.
    EXPECT_EQ(g_clientInfo.ServerType, 1u);
    EXPECT_EQ(Boxes().front(), "Error: No ServerType !!");
}

// In the first run sclientinfo.xml is present but must not be used, because the switch names a
// file that does not exist. The archives still follow the edition.
TEST_F(Startup, TheAccountSwitchReplacesTheClientInformationFileButNotTheArchive) {
    m_env.WriteData("sclientinfo.xml", kClientInfo);
    EXPECT_EQ(Start("id:a pw:b 1vim1 /account:other.xml"), kExitFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: No ClientInfo File !!"}));
    EXPECT_EQ(testsupport::AddedArchives(), (std::vector<std::string>{"data.tpa", "sdata.tpa"}));

    // Without these resets the second run would start with the first run's archives and client
    // information, and the box check would see old boxes.
    g_FileMgr.Clear();
    ResetDataFileAccess();
    ResetClientInfo();
    m_env.Boxes().Clear();
    m_env.WriteData("other.xml", kClientInfo);
    EXPECT_EQ(Start("id:a pw:b 1vim1 /account:other.xml"), kExitNormal);
    EXPECT_TRUE(g_loop.ran);
}

// A folder's write time changes when an entry is added or removed in it, so equal times mean that
// the second start left the contents alone.
TEST_F(Startup, ASecondStartCreatesAndChangesNoFolder) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    ASSERT_EQ(Start("1tes1 id:a pw:b"), kExitNormal);
    // Written before the times are read, so the test's own change is not mistaken for one by the
    // program.
    m_env.WriteFile("memo/note.txt", "kept");
    std::vector<fs::file_time_type> times;
    const char* folders[] = {"savedata", "memo", "Replay", "Navigationdata"};
    for (const char* folder : folders) {
        times.push_back(fs::last_write_time(folder));
    }
    // Counts the entries directly in the current folder, without going into subfolders. An
    // additional file or folder made by the second start would raise the number.
    const auto entries = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) {
            ++count;
        }
        return count;
    };
    const std::size_t before = entries();
    g_FileMgr.Clear();
    ResetDataFileAccess();
    ResetClientInfo();
    ASSERT_EQ(Start("1tes1 id:a pw:b"), kExitNormal);
    EXPECT_EQ(entries(), before);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(fs::last_write_time(folders[i]), times[i]) << folders[i];
    }
    EXPECT_TRUE(fs::exists("memo/note.txt"));
}

// One file exists in both places with different contents, which shows that the newer copy wins.
// The second has no older copy, and notes.txt shows that other files are left where they are.
TEST_F(Startup, MusicFilesMoveIntoTheBgmFolderReplacingOlderCopies) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteFile("BGM/01.mp3", "old one");
    m_env.WriteFile("01.mp3", "new one");
    m_env.WriteFile("02.mp3", "two");
    m_env.WriteFile("notes.txt", "stays");
    ASSERT_EQ(Start("1tes1 id:a pw:b"), kExitNormal);
    EXPECT_FALSE(fs::exists("01.mp3"));
    EXPECT_FALSE(fs::exists("02.mp3"));
    EXPECT_TRUE(fs::exists("notes.txt"));
    std::string text;
    for (const char* name : {"BGM/01.mp3", "BGM/02.mp3"}) {
        FILE* file = std::fopen(name, "rb");
        ASSERT_NE(file, nullptr) << name;
        char buffer[32] = {};
        // The string is built with the number of bytes actually read, so the content is compared
        // exactly. The bar after each file keeps the two contents apart.
        text += std::string(buffer, std::fread(buffer, 1, sizeof(buffer), file)) + "|";
        std::fclose(file);
    }
    EXPECT_EQ(text, "new one|two|");
}

// The tag manager is made beforehand, so start-up's own attempt fails at that point. The managers
// made before it must be released again, while the one that start-up did not make stays.
TEST_F(Startup, AManagerThatFailsIsNamedInAnErrorBoxAndEverythingMadeIsReleased) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    ASSERT_TRUE(CTagMgr::CreateInstance());
    // The content is only a comment, so a rewritten file would be noticed at once.
    m_env.WriteFile("SaveData/OptionInfo.lua", "-- kept\n");
    EXPECT_EQ(Start("1tes1 id:a pw:b"), kExitFailed);
    ASSERT_FALSE(m_env.Boxes().Boxes().empty());
    const auto box = m_env.Boxes().Boxes().back();
    EXPECT_EQ(box.text, "CTagMgr::CreateInstance()");
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_FALSE(g_loop.ran);
    EXPECT_EQ(CConfigMgr::GetInstance(), nullptr);
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), nullptr);
    EXPECT_EQ(CSoundMgr::GetInstance(), nullptr);
    EXPECT_EQ(g_hMainWnd, nullptr);
    // The layout was not restored from a finished start, so it must not be stored either, which
    // would overwrite the saved one.
    for (const std::string& call : g_calls) {
        EXPECT_NE(call, "window layout stored");
    }
    EXPECT_EQ(ReadHostFile("SaveData/OptionInfo.lua"), "-- kept\n") << "the options were never read, so not saved";
    EXPECT_NE(CTagMgr::GetInstance(), nullptr);
    // Not released by the failed run, so the test that made it removes it.
    CTagMgr::Release();
}

// Two failures in sequence in one process: first the sound manager, whose place is already taken,
// then the network. The second shows that the first left nothing behind that stops a new start.
TEST_F(Startup, EarlierFailuresEndWithTheirBoxAndExitCodeOne) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    EXPECT_EQ(Start("1tes1 id:a pw:b"), kExitFailed);
    EXPECT_EQ(Boxes().back(), "Error: Audio System Init Failed");
    EXPECT_EQ(g_hMainWnd, nullptr);
    // Made by this test. It has to go before the second run, which would otherwise fail at the
    // sound again and never reach the network.
    CSoundMgr::DestroyInstance();

    g_FileMgr.Clear();
    ResetDataFileAccess();
    ResetClientInfo();
    winsock::SetStartupFailsForTesting(true);
    m_env.Boxes().Clear();
    EXPECT_EQ(Start("1tes1 id:a pw:b"), kExitFailed);
    EXPECT_EQ(Boxes().back(), "Error: Failed to load Winsock library!");
    // The network is started after the window and the device, so this failure has to take more
    // down than the first one.
    EXPECT_EQ(CTimeScheduler::GetInstance(), nullptr);
    EXPECT_EQ(g_hMainWnd, nullptr);
    EXPECT_FALSE(CrashHandlerInstalled());
    EXPECT_EQ(g_renderer, nullptr) << "the started device was released";
    EXPECT_EQ(g_3dDevice.GetDevice(), nullptr);
}

// The waiting file is a small shell script that leaves a file behind, so the test can see that it
// was really started and not merely renamed.
TEST_F(Startup, AWaitingLauncherUpdateIsAppliedAndEndsTheProgram) {
    m_env.WriteData("clientinfo.xml", kClientInfo);
    m_env.WriteFile("TessaranLauncher.new", "#!/bin/sh\necho started > launcher.out\n");
    // The script must be executable to be started; the permission is added to those the new file
    // already has.
    fs::permissions("TessaranLauncher.new", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Start("1tes1 id:a pw:b"), kExitNormal);
    EXPECT_TRUE(fs::exists("TessaranLauncher.exe"));
    // The launcher runs as a process of its own and may write its file after the program has
    // returned. The wait is at most 500 times 10 ms, or 5 seconds, and ends as soon as the file is
    // there.
    for (int i = 0; i < 500 && !fs::exists("launcher.out"); ++i) {
        Sleep(10);
    }
    EXPECT_TRUE(fs::exists("launcher.out")) << "the new launcher was started";
    // Applying the update ends the program before the main loop and before the folders are made,
    // with the normal exit code.
    EXPECT_FALSE(g_loop.ran);
    EXPECT_FALSE(fs::exists("savedata"));
}

// One row of the table below: the two inputs and the first login state expected for them.
struct LoginStateCase {
    DWORD service;
    DWORD server;
    int state;
};

TEST_F(Startup, TheFirstLoginStateFollowsServiceAndServerType) {
    // Services 4, 8, 9 and 12 give 1 with the server types tried, and service 0 gives 3. For
    // service 6 the server type decides: 0 gives 1, 1 gives 0 and 5 gives 2. Service 1 gives 2
    // with server types 0 and 5, but 0 with 1 and 2.
    const LoginStateCase cases[] = {
        {0, 0, 3}, {0, 1, 3}, {4, 1, 1}, {8, 2, 1}, {9, 0, 1}, {12, 5, 1}, {6, 0, 1},  {6, 1, 0},  {6, 5, 2},
        {1, 0, 2}, {1, 5, 2}, {1, 1, 0}, {1, 2, 0}, {2, 1, 2}, {3, 2, 2},  {19, 1, 2}, {20, 1, 0}, {5, 3, 0},
    };
    // The function takes no arguments and reads the global client information, so no start is
    // needed. A mismatch names its pair, such as 6/5, and the other rows are still checked.
    for (const LoginStateCase& c : cases) {
        g_clientInfo.ServiceType = c.service;
        g_clientInfo.ServerType = c.server;
        EXPECT_EQ(GetFirstLoginState(), c.state) << c.service << "/" << c.server;
    }
}

} // namespace
