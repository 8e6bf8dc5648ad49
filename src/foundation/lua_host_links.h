// What the Lua host's script functions reach in other parts of the client: the message
// table, the game state's chat-tab tables and skill lists, the current mode and the
// game mode's command switches, and the script functions that other parts register
// into the main state. Each part fills its entries at start-up; an empty entry makes
// the script function that needs it do nothing (and an empty function entry leaves
// that global unregistered).
#pragma once

#include <functional>
#include <string>

struct lua_State;
using LuaCFunction = int (*)(lua_State*);

struct LuaHostLinks {
    // The message text of an id (0 and up).
    std::function<std::string(int id)> msgStr;

    // Chat-tab tables of the game state: `on` picks the table of tab state "On".
    std::function<int(bool on)> chatTabCount;
    std::function<void(bool on, int key, const std::string& name, int x, int y, int width, int height)> addChatTab;
    // Sets option flag `option` (1 to 22) of the record `key`; nothing when there is no such record.
    std::function<void(bool on, int key, int option, bool value)> setChatTabOption;

    // CMode::SendMsg of the current mode, when there is one.
    std::function<void(int message, int a, int b, int c, int d)> sendModeMsg;

    // The game mode's command switches: the bytes of the option a command names (null when
    // it names none), and storing a value into that option.
    std::function<const unsigned char*(const char* command)> findCmdOnOff;
    std::function<void(const char* command, int value)> setCmdOnOff;

    // The game state's skill lists: append a new valid record to list 0, 1 or 2, and
    // append a prerequisite to the valid record of a skill id.
    std::function<void(int list, int skillId, const std::string& name, int a, int b, int c)> addSkill;
    std::function<void(int skillId, int neededSkillId, int neededLevel)> addNeedSkill;

    // Script functions of the effect manager, the world map and the entry queue.
    LuaCFunction setEmitterInfo = nullptr;
    LuaCFunction setMagicFloorInfo = nullptr;
    LuaCFunction setEvilsPawInfo = nullptr;
    LuaCFunction setOtherEffectInfo = nullptr;
    LuaCFunction setAnimatedEmitterInfo = nullptr;
    void (*registerWorldMapLuaFunctions)(lua_State* state) = nullptr;
    LuaCFunction addEntryQueue = nullptr;
};

// The links in force (all empty until set).
const LuaHostLinks& GetLuaHostLinks();
void SetLuaHostLinks(const LuaHostLinks& links);
void ResetLuaHostLinks();
