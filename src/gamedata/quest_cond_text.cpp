// The condition text of a hunting objective that names a class of monsters.
#include <cstring>

#include "gamedata/quest_mgr.h"
#include "locale/msg_str.h"

namespace {

struct CondWord {
    std::uint32_t mask;
    int msgId;
    bool dropLastTwoBytes;
};

// In the order the words are written, which is not the order of the bits.
constexpr CondWord kCondWords[] = {
    {0x20000, 2263, true},   {0x40000, 2266, true},   {0x80000, 2264, true},  {0x100000, 2265, true},
    {0x200000, 2269, true},  {0x400000, 2268, true},  {0x800000, 2267, true}, {0x1000000, 2270, true},
    {0x2000000, 2272, true}, {0x4000000, 2271, true}, {0x10, 2275, false},    {0x20, 2273, false},
    {0x40, 2274, false},     {0x80, 2282, false},     {0x100, 2277, false},   {0x200, 2279, false},
    {0x400, 2280, false},    {0x800, 2278, false},    {0x1000, 2281, false},  {0x2000, 2283, false},
    {0x4000, 2276, false},   {0x8000, 2285, false},   {0x10000, 2284, false},
};

// "▲" and "▼" in code page 949, whatever the service.
constexpr const char* kLevelAndAbove = "\xA1\xE3";
constexpr const char* kLevelAndBelow = "\xA1\xE5";

} // namespace

std::string CQuestMgr::GetQuestCondText(std::uint32_t flags, std::int32_t minLevel, std::int32_t maxLevel) {
    std::string text;
    if (flags != 0) {
        for (const CondWord& word : kCondWords) {
            if ((flags & word.mask) == 0) {
                continue;
            }
            const char* message = MsgStr(word.msgId);
            std::size_t length = std::strlen(message);
            if (word.dropLastTwoBytes) {
                length = length >= 2 ? length - 2 : 0; // a shorter text gives nothing
            }
            text.append(message, length);
            text += ' ';
        }
    }
    if (minLevel == 0 && maxLevel > 0) {
        text += " Lv." + std::to_string(maxLevel) + kLevelAndBelow;
    } else if (minLevel > 0 && maxLevel == 0) {
        text += " Lv." + std::to_string(minLevel) + kLevelAndAbove;
    } else if (minLevel > 0 && minLevel < maxLevel) {
        text += " Lv." + std::to_string(minLevel) + "~Lv." + std::to_string(maxLevel);
    }
    return text;
}
