// The slash commands that switch a setting, print lists and notices, run several commands
// in a row, and the chat log administrators can keep.
#include <cstdlib>
#include <cstring>
#include <string>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "foundation/folder_utils.h"
#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_file.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/weather.h"
#include "world/world.h"

// Changes local settings, prints lists and notices, runs commands in a row and writes a chat log.
// RunSettingCommand first looks for the code in kSwitchRows, where a row gives the setting's
// address, width and notices, so one path reads, changes, stores and announces it; other codes go
// to a switch. GetCmdSwitch hands the same addresses to scripts for the rows that allow it.
// Command sequences go back through the current mode's message handler. For the log,
// OpenAutoChatLog has to choose a path before WriteChatLog writes anything.
int g_optLightmap = 1;
// An empty path means no log: WriteChatLog then returns at once.
std::string g_chatLogPath;
std::vector<SCmdOnOffEntry> g_cmdOnOffList;

namespace {

constexpr DWORD kNoticeColour = 0x64FFFF;
constexpr DWORD kPlainColour = 0xFFFF;
constexpr DWORD kListColour = 0xFFFF64;
constexpr DWORD kLoadingColour = 0x6E96FF;
constexpr int kOptionRefreshMsg = 60;
constexpr int kUnknownMsg = 95;
constexpr int kAura2BlocksMsg = 2996;
constexpr int kSnowMaps = 2;
// Compared in full with the world name, ending and letter case included.
constexpr const char* kXmasMaps[kSnowMaps] = {"xmas_fild01.rsw", "xmas.rsw"};
constexpr int kBuildVersion[3] = {14, 2, 2};
constexpr int kAdminKind = 7;

// Flip stores 1 - old, while Toggle stores 1 for zero and 0 for anything else. They agree for 0
// and 1 but not beyond: 2 flips to -1 and toggles to 0.
enum class Change { Flip, Toggle };

// A switch a command changes: its member, the notices on and off (message ids, 0 none),
// whether the chat window is shown first, whether the option window follows, and
// whether the scripts may read and set it by command word.
struct SSwitchRow {
    int code;
    // A function rather than a plain address, because the sound switches hang on a manager that is
    // looked up at the time of use. It may return null.
    void* (*member)();
    int width;
    Change change;
    int onMsg;
    int offMsg;
    bool show;
    bool refresh;
    bool scripted;
};

// The member is a template argument, so each use becomes a plain function without parameters that
// fits the table column.
template <auto Member> void* StateMember() { return &(g_gameState.*Member); }
// Gives null while there is no sound manager; callers have to test for it.
template <BOOL* (CSoundMgr::*Member)()> void* SoundMember() {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    return sound != nullptr ? (sound->*Member)() : nullptr;
}
void* SkipSwitch() { return &g_optSkip; }
void* CameraSwitch() { return &g_isFixedCamera; }
void* LightmapSwitch() { return &g_optLightmap; }
void* AwaySwitch() { return &g_awayMessageSwitch; }

// Widths in bytes. A row's width has to match its member: kInt on a one-byte member would also
// overwrite the three bytes after it.
constexpr int kInt = 4;
constexpr int kByte = 1;

// A message id of 0 prints nothing by itself. Codes 60, 64 and 145 have fixed texts in
// RunSettingCommand instead, 119 stays silent, and 153 is silent only when it goes on. A new row
// needs no other code unless the change has a side effect.
const SSwitchRow kSwitchRows[] = {
    {7, SoundMember<&CSoundMgr::MusicOnSwitch>, kInt, Change::Toggle, 31, 32, true, true, true},
    {8, StateMember<&CGameState::m_isEffectOn>, kInt, Change::Flip, 23, 24, true, false, true},
    {10, SkipSwitch, kInt, Change::Flip, 29, 30, true, false, false},
    {11, SoundMember<&CSoundMgr::EffectsOnSwitch>, kInt, Change::Toggle, 27, 28, false, true, true},
    {45, StateMember<&CGameState::m_monsterSnapOn_Skill>, kInt, Change::Flip, 273, 274, true, true, true},
    {46, StateMember<&CGameState::m_monsterSnapOn_NoSkill>, kInt, Change::Flip, 271, 272, true, true, true},
    {47, StateMember<&CGameState::m_isItemSnap>, kInt, Change::Flip, 276, 277, true, true, true},
    {53, StateMember<&CGameState::m_bMakeMissEffect>, kInt, Change::Flip, 317, 318, true, false, true},
    {54, CameraSwitch, kInt, Change::Flip, 319, 320, true, false, true},
    {60, StateMember<&CGameState::m_isFogOn>, kInt, Change::Flip, 0, 0, false, true, true},
    {64, StateMember<&CGameState::m_optGuildEmblem>, kByte, Change::Toggle, 0, 0, false, false, false},
    {105, StateMember<&CGameState::m_optNoShift>, kInt, Change::Flip, 701, 702, true, false, true},
    {106, StateMember<&CGameState::m_optAura>, kInt, Change::Flip, 711, 712, true, false, true},
    {107, StateMember<&CGameState::m_optAura2>, kInt, Change::Toggle, 2995, 2994, true, false, true},
    {108, StateMember<&CGameState::m_optShowName>, kByte, Change::Toggle, 722, 723, true, false, true},
    {109, StateMember<&CGameState::m_isNoCtrl>, kInt, Change::Flip, 717, 718, true, true, true},
    {113, StateMember<&CGameState::m_optSkillFail>, kInt, Change::Flip, 730, 731, true, false, true},
    {114, StateMember<&CGameState::m_optNoTalkMsg>, kInt, Change::Flip, 734, 733, true, false, true},
    {119, LightmapSwitch, kInt, Change::Toggle, 0, 0, false, false, true},
    {120, StateMember<&CGameState::m_optQuickSpell>, kInt, Change::Flip, 765, 766, true, false, true},
    {121, StateMember<&CGameState::m_optQuickSpell2>, kInt, Change::Flip, 768, 769, true, false, true},
    {136, StateMember<&CGameState::m_optNoTrade>, kInt, Change::Flip, 805, 806, true, false, true},
    {141, StateMember<&CGameState::m_optWindow>, kInt, Change::Flip, 850, 851, true, false, true},
    {145, StateMember<&CGameState::m_fixedLoadingScreen>, kByte, Change::Toggle, 0, 0, false, false, false},
    {148, StateMember<&CGameState::m_optNoTalkMsg2>, kInt, Change::Flip, 909, 908, true, false, true},
    {153, AwaySwitch, kByte, Change::Toggle, 0, 943, true, false, false},
    {162, StateMember<&CGameState::m_isTraceAI>, kInt, Change::Toggle, 956, 957, true, false, false},
    {164, StateMember<&CGameState::m_onHoUserAI>, kInt, Change::Toggle, 1023, 1024, true, false, true},
    {165, StateMember<&CGameState::m_friendStateNotice>, kInt, Change::Flip, 1044, 1045, true, false, true},
    {167, StateMember<&CGameState::m_shopClickOption>, kByte, Change::Flip, 1108, 1109, true, false, true},
    {174, StateMember<&CGameState::m_onMerUserAI>, kInt, Change::Toggle, 1273, 1274, true, false, true},
    {186, StateMember<&CGameState::m_isBattleChat>, kInt, Change::Flip, 1365, 1366, true, false, false},
    {195, SoundMember<&CSoundMgr::ButtonSoundOnlySwitch>, kInt, Change::Toggle, 1498, 1499, false, false, false},
    {201, StateMember<&CGameState::m_optStateInfo>, kInt, Change::Toggle, 1702, 1703, false, false, true},
    {213, StateMember<&CGameState::m_isShowMonsterHp>, kInt, Change::Toggle, 2180, 2181, true, false, true},
    {221, StateMember<&CGameState::m_optQuake>, kInt, Change::Toggle, 2805, 2806, false, false, true},
};

// Null means that the code is not a switch. If two rows had the same code, the first would win.
const SSwitchRow* FindSwitchRow(int code) {
    for (const SSwitchRow& row : kSwitchRows) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

int ReadSwitch(const void* value, int width) {
    if (width == kByte) {
        return *static_cast<const BYTE*>(value);
    }
    std::int32_t v = 0;
    // Copied as bytes because the pointer is untyped, so nothing is assumed about the declared
    // type of the four-byte member.
    std::memcpy(&v, value, sizeof(v));
    return v;
}

// A one-byte member keeps only the low eight bits, so a -1 from a flip would be read back as 255.
void WriteSwitch(void* value, int width, int v) {
    if (width == kByte) {
        *static_cast<BYTE*>(value) = static_cast<BYTE>(v);
        return;
    }
    const std::int32_t stored = v;
    std::memcpy(value, &stored, sizeof(stored));
}

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

void Notice(const std::string& text, DWORD colour = kNoticeColour) { gamereq::ChatText(text, colour); }

// Does nothing while the option window is closed.
void RefreshOptionWindow() {
    if (UIWindow* option = g_windowMgr.GetWindow(WID_OPTIONWND)) {
        option->SendMsg(nullptr, kOptionRefreshMsg, 0, 0, 0, 0);
    }
}

bool IsSnowMap(const char* worldName) {
    for (const char* map : kXmasMaps) {
        if (std::strcmp(worldName, map) == 0) {
            return true;
        }
    }
    return false;
}

std::string ChatFolder() { return GetCurrentFolder() + "\\Chat"; }

// Any existing entry counts, a folder as well as a file.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Empties (or makes) the AI trace file; false when it could not be made.
bool EmptyTraceFile() {
    const std::string path = GetCurrentFolder() + "\\TraceAI.txt";
    // CREATE_ALWAYS empties a file that is already there. The share mode of 0 makes this fail
    // while something else has the file open for reading or writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

} // namespace

// Returns true when the code is known here, even if the setting could not be changed, and false
// when no row or case fits.
bool CGameMode::RunSettingCommand(int code, const std::string* args) {
    const std::string a = args != nullptr ? args[0] : std::string();
    if (const SSwitchRow* row = FindSwitchRow(code)) {
        void* value = row->member();
        // Without a sound manager the command counts as handled, with no change and no notice.
        if (value == nullptr) {
            return true;
        }
        // Tested before anything is written: while m_optAura2 is on, code 106 only explains itself
        // and leaves m_optAura as it was. Code 107 has no such block.
        if (code == 106 && g_gameState.m_optAura2 != 0) {
            ShowChat();
            Notice(MsgStr(kAura2BlocksMsg));
            return true;
        }
        const int old = ReadSwitch(value, row->width);
        const int now = row->change == Change::Flip ? 1 - old : (old == 0 ? 1 : 0);
        WriteSwitch(value, row->width, now);
        // Every value but 0 counts as on, also the -1 that a flip makes from 2.
        const bool on = now != 0;
        // Actions that come before the notice.
        switch (code) {
        case 7:
            if (on) {
                CSoundMgr::PlayBGM(nullptr, 0);
            } else {
                CSoundMgr::StopBGM();
            }
            break;
        case 8:
            // On other maps the new value is stored but the weather is left alone.
            if (IsSnowMap(m_worldName)) {
                if (on) {
                    g_Weather.StartSnow();
                } else {
                    g_Weather.StopEffect();
                }
            }
            break;
        case 11:
            // Turning the effects on also ends the mode in which only button sounds play; turning
            // them off leaves that mode as it is.
            if (on) {
                CSoundMgr::SetButtonSoundOnly(false);
            }
            break;
        case 60: ApplyMapFog(now); break;
        case 108: SetNameDisplayFlags(now, now); break;
        case 119:
            // The models take the ground's lightmap colours only while the lightmaps are on.
            g_LightmapOn = now == 1 ? 1 : 0;
            // The weather takes the same value as g_LightmapOn, so the two change together.
            g_Weather.useWeatherLight = static_cast<unsigned char>(g_LightmapOn);
            break;
        case 201:
            // Turning the switch off hides a balloon that is already there; turning it on shows
            // nothing at this point.
            if (!on && m_statusInfoBalloon != nullptr) {
                m_statusInfoBalloon->SetShow(false);
            }
            break;
        default: break;
        }
        // The chat window is brought up before the notice is added to it.
        if (row->show) {
            ShowChat();
        }
        const int msg = on ? row->onMsg : row->offMsg;
        if (code == 60) {
            Notice(on ? "Fog On" : "Fog Off");
        } else if (code == 64) {
            Notice(on ? "Guild Emblem On" : "Guild Emblem Off", kPlainColour);
        } else if (code == 145) {
            // The text tells what the loading screen was before the change.
            Notice(on ? "RANDOM LOADING SCREEN OFF" : "RANDOM LOADING SCREEN ON", kLoadingColour);
        } else if (code == 162 && on && !EmptyTraceFile()) {
            // Reached only when the trace file could not be made; the switch stays on all the
            // same. When the file was made, the test above fails and the normal notice is printed.
            Notice("TraceAI.txt could not be created");
        } else if (msg != 0) {
            Notice(MsgStr(msg));
        }
        // Turning this on has no notice, as its id is 0; the window for the message opens instead.
        if (code == 153 && on) {
            g_windowMgr.MakeWindow(WID_AUTOMESSAGEWND);
        }
        // Either aura setting needs the effects rebuilt, and the new value is already stored by
        // now.
        if (code == 106 || code == 107) {
            RefreshAuraEffects(0);
        }
        // Comes after the change is stored, so that the option window is told of it only when the
        // new value can be read.
        if (row->refresh) {
            RefreshOptionWindow();
        }
        return true;
    }
    switch (code) {
    case 9: ShowLocation(); return true;
    case 12:
    case 13: {
        // An empty text or one that is no number gives 0, so the command without an argument sets
        // the volume to 0.
        const int volume = std::atoi(a.c_str());
        if (code == 12) {
            CSoundMgr::SetSoundVolume(volume);
            CSoundMgr::Set3DSoundVolume(volume);
        } else {
            CSoundMgr::SetStreamVolume(volume);
            // Saves the volume read back from the sound manager, not the number typed, so the
            // saved value is the one it reports after the change.
            CSoundMgr::SetSavedStreamVolume(CSoundMgr::GetStreamVolume());
        }
        Notice(FormatMsgText("%s %d", {MsgStr(code == 12 ? 25 : 26), volume}));
        RefreshOptionWindow();
        return true;
    }
    case 14: ShowHelp(); return true;
    case 86: {
        // Gives 33 lines in all: these two, 19 from 555 to 573 and 12 from 772 to 783.
        std::vector<int> ids = {605, 548};
        for (int id = 555; id <= 573; ++id) {
            ids.push_back(id);
        }
        for (int id = 772; id <= 783; ++id) {
            ids.push_back(id);
        }
        for (const int id : ids) {
            Notice(MsgStr(id), kListColour);
        }
        return true;
    }
    case 92: m_nameBalloonStyle = m_nameBalloonStyle == 0 ? 1 : 0; return true;
    case 104:
        // Other accounts get the same notice as for an unknown command, so the command does not
        // show that it exists.
        if (!g_gameState.IsListedAccountKind7(kAdminKind)) {
            gamereq::ChatLine(kUnknownMsg, kPlainColour);
            return true;
        }
        g_gameState.m_autoChatSave = g_gameState.m_autoChatSave == 0 ? 1 : 0;
        // The log file name is chosen anew each time the saving is turned on.
        if (g_gameState.m_autoChatSave != 0) {
            OpenAutoChatLog();
            Notice("Chatting Auto Save Start..", kPlainColour);
        } else {
            Notice("Chatting Auto Save END", kPlainColour);
        }
        return true;
    // Each code in a sequence reverses its own setting, so settings that differ before still
    // differ after: on and off become off and on.
    case 115: RunCommandSequence({113, 108, 109, 141}); return true;
    case 122: RunCommandSequence({120, 121}); return true;
    // Runs the four codes of 115 and the two of 122 together.
    case 138: RunCommandSequence({113, 108, 109, 120, 121, 141}); return true;
    case 166: RunCommandSequence({113, 108, 109, 141, 165, 135, 167}); return true;
    case 181:
        // Other accounts get no notice at all, unlike with code 104.
        if (IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId))) {
            m_copyNameOn = m_copyNameOn == 0 ? 1 : 0;
            Notice(m_copyNameOn != 0 ? "Copy_Name_On!!" : "Copy_Name_Off!!");
        }
        return true;
    case 207:
        // The date and time are those at which this source file was compiled, which need not be
        // those of the whole program.
        Notice(FormatMsgText("build : %s - %s", {__DATE__, __TIME__}), kPlainColour);
        Notice(FormatMsgText("ver : %d.%d.%d", {kBuildVersion[0], kBuildVersion[1], kBuildVersion[2]}), kPlainColour);
        return true;
    default: return false;
    }
}

// Each code is sent as MM_CHAT_LINE to the current mode, in the order given. The mode is looked up
// again for each one, so a command that changes or ends the mode does not leave an old pointer in
// use.
void CGameMode::RunCommandSequence(std::initializer_list<int> codes) {
    for (const int code : codes) {
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            mode->SendMsg(MM_CHAT_LINE, code, 0, 0, 0);
        }
    }
}

void CGameMode::ShowLocation() {
    const CPlayer* player = GetPlayer();
    if (player == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    // The ground plane is x and z, so z becomes the second cell coordinate.
    WorldToCell(player->m_pos.x, player->m_pos.z, &x, &y);
    std::string map = m_worldName;
    // Cuts off the four-character ending, so "xmas.rsw" is shown as "xmas". A name of four
    // characters or fewer is left whole.
    if (map.size() > 4) {
        map.resize(map.size() - 4);
    }
    const std::string text = FormatMsgText("%s(%s) : %d, %d", {g_gameState.GetMapDisplayName(m_worldName), map, x, y});
    ShowChat();
    Notice(text);
    if (g_clientInfo.ServiceType != 10) {
        // Passes the address of the local text, which has to live until the call returns. Service
        // type 10 gets only the first line.
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), kNoticeColour, 0, 0);
    }
}

// Prints the fixed lines in the order of the table, then perhaps a tip picked at random.
void CGameMode::ShowHelp() {
    static constexpr int kHelpLines[] = {
        177, 33,  35,  36,  37,   38,   39,  40,   41,   42,   43,   44,   45,   46,   107,  132,  133,  134,  135, 137,
        138, 139, 48,  108, 140,  141,  142, 154,  155,  156,  157,  158,  173,  211,  275,  313,  321,  349,  736, 907,
        727, 728, 710, 715, 771,  735,  724, 767,  784,  918,  804,  787,  788,  795,  796,  1191, 924,  923,  849, 729,
        732, 700, 716, 770, 1043, 1107, 925, 1500, 2342, 2411, 2412, 2413, 2414, 2415, 2416, 2417, 3161, 3162,
    };
    ShowChat();
    for (const int id : kHelpLines) {
        Notice(MsgStr(id), kListColour);
    }
    // Each draw is made only if the one before failed. About 40% of calls print 921 and 922, 24%
    // (0.6 x 0.4) print 760, 24% (0.36 x 2/3) print 789, and the remaining 12% print no tip.
    if (std::rand() % 10 < 4) {
        Notice(MsgStr(921), kListColour);
        Notice(MsgStr(922), kListColour);
    } else if (std::rand() % 5 < 2) {
        Notice(MsgStr(760), kListColour);
    } else if (std::rand() % 3 < 2) {
        Notice(MsgStr(789), kListColour);
    }
}

// Looks a command word up without running it. The value returned is the address of the live
// setting, so writing through it skips the side effects, notices and window refresh of
// RunSettingCommand. A null or empty text gives the default result.
CGameMode::SCmdSwitch CGameMode::GetCmdSwitch(const char* text) {
    SCmdSwitch found;
    if (text == nullptr || text[0] == '\0') {
        return found;
    }
    std::string args[3];
    // Starts as the code for an unknown command, which remains if the parser sets no other.
    int code = 3;
    g_gameState.ParseChatCommand(text, code, args);
    found.code = code;
    const SSwitchRow* row = FindSwitchRow(code);
    // For a code without a scripted row only the code is filled in, so callers have to test the
    // value. It can also be null for a sound row while there is no sound manager.
    if (row != nullptr && row->scripted) {
        found.value = row->member();
        found.width = row->width;
    }
    return found;
}

void CGameMode::OpenAutoChatLog() {
    if (!g_gameState.IsListedAccountKind7(kAdminKind)) {
        return;
    }
    // Cleared first, so that a failure below leaves the log off instead of going on with the
    // former file.
    g_chatLogPath.clear();
    const std::string folder = ChatFolder();
    // The folder has to be made or present and also be a directory, or no path is set.
    if (!MakeDirs(folder) || (GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return;
    }
    std::string path = folder + "\\Chat.txt";
    // Takes the first free name: Chat.txt, then Chat001.txt, Chat002.txt and so on. Three digits
    // are only the least width, so 1000 gives Chat1000.txt. The file itself is not made here but
    // at the first line written.
    for (int number = 1; FileExists(path); ++number) {
        path = FormatMsgText("%s\\Chat%03d.txt", {folder, number});
    }
    g_chatLogPath = path;
}

// Opens and closes the file for every line, so no handle is kept between calls. A file that cannot
// be opened drops the line without a notice.
void CGameMode::WriteChatLog(const char* line) {
    if (!g_gameState.IsListedAccountKind7(kAdminKind) || g_chatLogPath.empty() || line == nullptr) {
        return;
    }
    // Appended, so that a failed write loses only this line.
    HANDLE file =
        CreateFileA(g_chatLogPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    // OPEN_ALWAYS keeps the old content but starts at the beginning, so without this move each
    // line would overwrite the first ones.
    SetFilePointer(file, 0, nullptr, FILE_END);
    const std::string bytes = std::string(line) + "\r\n";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}
