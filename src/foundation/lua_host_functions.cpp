/*
 * Gives scripts a set of global C functions that read their arguments from the Lua stack, hand
 * them to the program through one shared set of links, and push an answer where there is one. The
 * chat, message, emotion, command and skill functions look up their link at each call and skip it
 * when it is not set. The effect functions are taken from the links at registration, so those
 * links must be set before the state is opened. Script numbers are brought into int range on the
 * way in.
 */
#include "foundation/lua_host_functions.h"

#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/folder_utils.h"
#include "foundation/lua_host_links.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"

namespace {

// Built on first use, so it can be reached even while other static objects are being set up.
LuaHostLinks& Links() {
    static LuaHostLinks links;
    return links;
}

constexpr int kMaxChatTabs = 10;
constexpr int kChatTabOptions = 22;
constexpr int kEmotionMessage = 31;

// A value that is no number raises a Lua error that leaves the calling function at once. The
// functions below therefore check their arguments before they build strings or use a link.
int CheckInt(lua_State* state, int index) { return LuaNumberToInt(luaL_checknumber(state, index)); }

const char* CheckText(lua_State* state, int index) { return luaL_checklstring(state, index, nullptr); }

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// TraceValue(text): shows the text; the script gets its argument back.
int TraceValue(lua_State* state) {
    const char* text = CheckText(state, 1);
    MessageBoxA(nullptr, text, "Lua error", MB_OK);
    return 1;
}

// c_GetMsgString(id) -> the message text ("" for a negative id).
int GetMsgString(lua_State* state) {
    int id = CheckInt(state, 1);
    std::string text;
    if (id >= 0 && Links().msgStr) {
        text = Links().msgStr(id);
    }
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// SetSubChatWndList(state, name, x, y, width, height) -> the new record's key.
int SetSubChatWndList(lua_State* state) {
    const char* tabState = CheckText(state, 1);
    const char* name = CheckText(state, 2);
    int x = CheckInt(state, 3);
    int y = CheckInt(state, 4);
    int width = CheckInt(state, 5);
    int height = CheckInt(state, 6);
    const LuaHostLinks& links = Links();
    if (!links.chatTabCount || !links.addChatTab) {
        return 1;
    }
    // Any text other than exactly "On" means the other list. The limit covers both together: 6 and
    // 4 tabs are already full.
    bool on = std::strcmp(tabState, "On") == 0;
    if (links.chatTabCount(true) + links.chatTabCount(false) >= kMaxChatTabs) {
        return 1; // full: the script gets its last argument back
    }
    // The count before adding serves as the key, so each list numbers its own tabs from 0.
    int key = links.chatTabCount(on);
    links.addChatTab(on, key, name, x, y, width, height);
    lua_pushnumber(state, key);
    return 1;
}

// SetSubChatWndOption(state, key, option, value); option numbers outside 1-22 are ignored.
int SetSubChatWndOption(lua_State* state) {
    const char* tabState = CheckText(state, 1);
    int key = CheckInt(state, 2);
    int option = CheckInt(state, 3);
    int value = CheckInt(state, 4);
    if (option >= 1 && option <= kChatTabOptions && Links().setChatTabOption) {
        Links().setChatTabOption(std::strcmp(tabState, "On") == 0, key, option, value != 0);
    }
    return 1;
}

// c_ReqEmotion(number) -> the number sent; 58 and 81 stand for a random one of their group.
int ReqEmotion(lua_State* state) {
    int emotion = CheckInt(state, 1);
    if (emotion >= 0) {
        // The remainder picks the member: 58 becomes 58 to 63, and 81 becomes 81 to 87. A negative
        // number is not sent but still returned.
        if (emotion == 58) {
            emotion = 58 + std::rand() % 6;
        } else if (emotion == 81) {
            emotion = 81 + std::rand() % 7;
        }
        if (Links().sendModeMsg) {
            Links().sendModeMsg(kEmotionMessage, emotion, 0, 0, 0);
        }
    }
    lua_pushnumber(state, emotion);
    return 1;
}

// c_SetCmdOnOffList(command, value).
int SetCmdOnOffList(lua_State* state) {
    const char* command = CheckText(state, 1);
    int value = CheckInt(state, 2);
    if (Links().setCmdOnOff) {
        Links().setCmdOnOff(command, value);
    }
    return 0;
}

// c_GetCmdOnOffValue(command) -> the option's first byte, or -1.
int GetCmdOnOffValue(lua_State* state) {
    const char* command = CheckText(state, 1);
    const unsigned char* option = Links().findCmdOnOff ? Links().findCmdOnOff(command) : nullptr;
    // The byte is unsigned, so a found option gives 0 to 255 and cannot be mistaken for the -1.
    lua_pushnumber(state, option != nullptr ? *option : -1);
    return 1;
}

bool IsAlwaysLastListSkill(int skillId) {
    return (skillId >= 2000 && skillId <= 2532) || (skillId >= 5000 && skillId <= 5016);
}

// c_AddSkillList(list, skill id, name, a, b, c); list numbers outside 0-2 are ignored.
int AddSkillList(lua_State* state) {
    int list = CheckInt(state, 1);
    int skillId = CheckInt(state, 2);
    const char* name = CheckText(state, 3);
    int a = CheckInt(state, 4);
    int b = CheckInt(state, 5);
    int c = CheckInt(state, 6);
    if (name[0] == '\0' || a == -1 || b == -1) {
        return 1;
    }
    // Must come before the range test: skill 2000 with list 7 is then added to list 2 instead of
    // being ignored.
    if (IsAlwaysLastListSkill(skillId)) {
        list = 2;
    }
    if (list >= 0 && list <= 2 && Links().addSkill) {
        Links().addSkill(list, skillId, name, a, b, c);
    }
    return 1;
}

// c_AddNeedSkillList(skill id, needed skill id, needed level).
int AddNeedSkillList(lua_State* state) {
    int skillId = CheckInt(state, 1);
    int neededId = CheckInt(state, 2);
    int neededLevel = CheckInt(state, 3);
    if (skillId != -1 && neededId != -1 && neededLevel != -1 && Links().addNeedSkill) {
        Links().addNeedSkill(skillId, neededId, neededLevel);
    }
    return 1;
}

// RGB(r, g, b) -> r + g * 256 + b * 65536, each part cut to 8 bits.
int Rgb(lua_State* state) {
    // The unsigned cast makes the mask work for negative parts too: -1 gives 255, and 300 gives
    // 44. RGB(255, 128, 0) is 255 + 32768 = 33023.
    unsigned r = static_cast<unsigned>(CheckInt(state, 1)) & 0xFF;
    unsigned g = static_cast<unsigned>(CheckInt(state, 2)) & 0xFF;
    unsigned b = static_cast<unsigned>(CheckInt(state, 3)) & 0xFF;
    lua_pushnumber(state, static_cast<double>(r | (g << 8) | (b << 16)));
    return 1;
}

// c_ChangeDirectoryOfDatas(file, source folder, target folder): moves the file from
// the source folder into the target folder when it is not there yet.
int ChangeDirectoryOfDatas(lua_State* state) {
    const char* file = CheckText(state, 1);
    const char* source = CheckText(state, 2);
    const char* target = CheckText(state, 3);
    std::string from = std::string(source) + "\\" + file;
    std::string to = std::string(target) + "\\" + file;
    // Tests the joined paths, so a ".." in either the folder or the file name is caught. An empty
    // folder leaves a leading backslash and is refused too.
    if (!IsSafeRelativePath(from.c_str()) || !IsSafeRelativePath(to.c_str())) {
        return 0;
    }
    if (PathExists(to) || !PathExists(from)) {
        return 0;
    }
    if (!MakeDirs(target)) {
        return 0;
    }
    MoveFileA(from.c_str(), to.c_str());
    return 0;
}

void Register(lua_State* state, const char* name, LuaCFunction function) {
    // A null function leaves the name unset, so a script calling it gets Lua's error for calling
    // nil.
    if (function != nullptr) {
        lua_pushcclosure(state, function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
}

} // namespace

const LuaHostLinks& GetLuaHostLinks() { return Links(); }
void SetLuaHostLinks(const LuaHostLinks& links) { Links() = links; }
void ResetLuaHostLinks() { Links() = LuaHostLinks(); }

int LuaNumberToInt(double value) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it as for
    // values out of range. Otherwise 1e10 gives INT_MAX, and 2.9 and -2.9 are cut to 2 and -2.
    if (value != value) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool IsSafeRelativePath(const char* path) {
    if (path == nullptr || path[0] == '\0' || path[0] == '\\' || path[0] == '/' || std::strchr(path, ':') != nullptr) {
        return false;
    }
    // Looks at one part at a time, split at either slash. "a\..\b" fails at its second part, while
    // "a..b" passes because the dots are not the whole part.
    const char* part = path;
    while (true) {
        std::size_t length = std::strcspn(part, "\\/");
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            return false;
        }
        if (part[length] == '\0') {
            return true;
        }
        part += length + 1;
    }
}

void RegisterLuaHostFunctions(lua_State* state) {
    Register(state, "TraceValue", TraceValue);
    Register(state, "c_GetMsgString", GetMsgString);
    Register(state, "SetSubChatWndList", SetSubChatWndList);
    Register(state, "SetSubChatWndOption", SetSubChatWndOption);
    Register(state, "c_ReqEmotion", ReqEmotion);
    Register(state, "c_SetCmdOnOffList", SetCmdOnOffList);
    Register(state, "c_GetCmdOnOffValue", GetCmdOnOffValue);
    Register(state, "c_AddSkillList", AddSkillList);
    Register(state, "c_AddNeedSkillList", AddNeedSkillList);
    Register(state, "RGB", Rgb);
    Register(state, "c_ChangeDirectoryOfDatas", ChangeDirectoryOfDatas);

    // These are copied into the state now, so a later SetLuaHostLinks does not change them in a
    // state that is already open.
    const LuaHostLinks& links = Links();
    Register(state, "SetEmitterInfo", links.setEmitterInfo);
    Register(state, "SetMagicFloorInfo", links.setMagicFloorInfo);
    Register(state, "SetEvilsPawInfo", links.setEvilsPawInfo);
    Register(state, "SetOtherEffectInfo", links.setOtherEffectInfo);
    Register(state, "SetAnimatedEmitterInfo", links.setAnimatedEmitterInfo);
    if (links.registerWorldMapLuaFunctions != nullptr) {
        links.registerWorldMapLuaFunctions(state);
    }
    Register(state, "AddEntryQueue", links.addEntryQueue);
}
