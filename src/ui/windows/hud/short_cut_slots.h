// What the short-cut bar and the quick slots share: rebuilding a slot from the game
// state's table, using a slot, the items a bar takes, drawing a slot's icon and the
// cool-down gauges over the slots.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/skill_record.h"
#include "state/game_state.h"
#include "state/skill_delay_info.h"

class CBitmapRes;
class UIFrameWnd;
struct SItemRecord;

namespace shortcut {

constexpr std::uint8_t kItemSlot = 0;
constexpr std::uint8_t kSkillSlot = 1;
// Shared cool-down of every skill but the homunculus's, and that of the companions' skills.
constexpr int kSharedDelayId = 577;
constexpr int kCompanionDelayId = 9999;
constexpr std::uint32_t kGaugeColour = 0xAA000000;
// Drag sources of the two bars and of the storage.
constexpr int kFromShortCut = 7;
constexpr int kFromQuickSlot = 16;
constexpr int kFromStorage = 6;

bool IsHomunSkill(int skillId);
bool IsCompanionSkill(int skillId);

// The skill a slot names: the player's, the extra list's, the homunculus's, the
// mercenary's; an invalid record when none has it.
SSkillRecord FindSlotSkill(int skillId);

// The slot as the bar shows it: items only while an identified one is carried, skills
// only while known, with the chosen level or the skill's own. `clamp` keeps a chosen
// level at most the skill's level; `clamped` tells whether it had to.
SShortCutSlot RebuildSlot(const SShortCutSlot& entry, bool clamp, bool* clamped);

// Uses the slot: a skill is picked for casting, an item used or worn by its type.
void UseSlot(const SShortCutSlot& slot);

// Whether an inventory item may go onto a bar.
bool AcceptsItem(const SItemRecord& item);

// The icon of a known skill, or null; `fallbackIcon` gives the stand-in icon for a skill
// whose bitmap is missing.
const CBitmapRes* SkillIcon(int skillId, bool fallbackIcon);
// Draws the slot at (x, y): an item with its count, a skill's icon with its level centred
// on (levelX, levelY). True for a skill slot, which the bar lists for its gauges.
bool DrawSlot(UIFrameWnd& window, const SShortCutSlot& slot, const CBitmapRes* skillIcon, int x, int y, int levelX,
              int levelY);

// Whether the cool-down entry `delayId` covers the skill.
bool DelayCovers(int delayId, int skillId);
// The running entry of a skill's own cool-down (9999 for companions' skills), or null.
SSkillDelayInfo* FindDelay(int skillId);

// The gauges of one bar in an entry.
std::vector<CCooltimeGauge>& GaugesOf(SSkillDelayInfo& entry, bool quickSlots);
// Removes the gauges standing on `slot` from every entry but `keep` (null: from all).
void RemoveGaugesAt(bool quickSlots, int slot, const SSkillDelayInfo* keep);
// Moves the skill's gauge from `fromSlot` to `toSlot` at (x, y), or makes one there.
void MoveGauge(bool quickSlots, int skillId, int fromSlot, int toSlot, int x, int y);

// Drops ended entries, gives every running entry a gauge over each covered icon and draws
// the bar's gauges through the cool-time manager.
void DrawGauges(const std::vector<SSkillSlotPlacement>& icons, bool quickSlots, int visibleHeight, int windowX,
                int windowY);

} // namespace shortcut
