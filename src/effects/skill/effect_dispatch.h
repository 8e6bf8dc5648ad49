// How an effect id reaches its routines: the table of its range, its duration, whether it
// also steps on frames without a tick, whether its entry passes a routine's flag on, and
// its entry's calls of routine slots. Slots are filled by the routines' own files
// (effect_slots.cpp); an empty slot does nothing.
#pragma once

#include <string>
#include <vector>

class CTesEffect;

enum class EffectTable { kMain, kMiddle, kHigh };

// One call of a slot: the argument words (quotes taken off; nested lists kept as text),
// how many times it runs in one step, and the call's text when it loops or repeats a
// group (then `args` is empty and the slot reads `text`).
struct EffectCall {
    std::vector<std::string> args;
    int repeat = 1;
    std::string text;
};

// Returns the routine's flag (false: the effect ends, where the entry passes it on).
using EffectSlotFn = bool (*)(CTesEffect& effect, const EffectCall& call);

struct EffectSlotCall {
    int slot; // the slot's index (FindEffectSlot of its name)
    EffectCall call;
};

namespace fx {

constexpr int kLastDispatchedId = 1664;

EffectTable TableOf(int effectId);
// Frames from the duration table (GetEffectDuration).
int DurationOf(int effectId);
bool IsNoTickEffect(int effectId);
bool PassesFlagOn(int effectId);
// Whether the id has an entry (with routine calls or with code of its own).
bool HasEntry(int effectId);
// The calls of the id's entry, in order (empty for an entry of its own code, which is
// the slot "entry N").
const std::vector<EffectSlotCall>& EntryCalls(int effectId);

// The function filled in for a slot the entries call (null: empty).
EffectSlotFn EffectSlotFunction(int slot);
// The slot of that name, or -1.
int FindEffectSlot(const std::string& name);
// Puts a function into a slot and returns the one it held (tests watch the calls).
EffectSlotFn ReplaceEffectSlot(int slot, EffectSlotFn fn);

// Runs the id's entry once; false ends the effect (only for entries that pass it on).
bool RunEntry(CTesEffect& effect, int effectId);

// Numbers and "a to b" ranges separated by commas; false on anything else.
bool ParseIdList(const char* text, std::vector<int>& ids);
// Splits an entry's argument text into calls.
std::vector<EffectCall> SplitCalls(const std::string& text);
// The calls a call handed over whole stands for: "N times the group: a; b" repeats the
// group, "for l = v, w: args" runs the arguments once per value with l replaced; any
// other call stands for itself. The list stays valid until a call at the same address
// is expanded again.
const std::vector<EffectCall>& ExpandCalls(const EffectCall& call);

} // namespace fx
