/*
 * Rebuilds, uses and draws slots that hold an item or a skill, and keeps the cooldown gauges shown
 * over them. A slot stores just a kind, an id and a count, so the item or skill is looked up again
 * in g_gameState when needed. Gauges live inside the entries of g_gameState.m_skillDelays, in one
 * list for quick slots and one for shortcuts, keyed by slot. DrawGauges drops expired delays and
 * adds missing gauges before drawing; MoveGauge and RemoveGaugesAt keep the lists in step when
 * slots change.
 */
#include "ui/windows/hud/short_cut_slots.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/cooltimer_mgr.h"

namespace shortcut {

namespace {

constexpr int kHomunFirst = 8000;
constexpr int kHomunLast = 8060;
constexpr int kMercFirst = 8200;
constexpr int kMercLast = 8241;
constexpr int kMercSecondFirst = 8400;
constexpr int kMercSecondLast = 8457;
constexpr int kCashItemType = 18;
constexpr int kUseCashItemMsg = 1226;
constexpr std::uint32_t kAmmoLocation = 0x8000;
constexpr int kAmmoSlot = 15;
constexpr int kLevelFontSize = 11;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kGaugeHalf = 12;

bool IsAmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

bool IsWearableType(int type) { return (type >= 3 && type <= 9) || (type >= 11 && type <= 15); }

// The signed difference stays right when the 32-bit clock wraps: with now 0xFFFFFFF0 and an end of
// 0x10 it is 32, so the delay still runs, where a plain comparison would call it over. At the end
// time itself the delay is over.
bool IsRunning(const SSkillDelayInfo& entry, std::uint32_t now) {
    return static_cast<std::int32_t>(entry.endTime - now) > 0;
}

SSkillRecord FindExtraSkill(int skillId) {
    for (const SSkillRecord& record : g_gameState.m_extraSkills) {
        if (record.skillId == skillId) {
            return record;
        }
    }
    return SSkillRecord();
}

void UseItemSlot(std::uint32_t itemId) {
    const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(itemId), true);
    if (item.index == 0) {
        return;
    }
    const int type = item.type;
    if (type == 0 || type == 1 || type == 2) {
        SendGameModeRequest(MM_USE_ITEM, item.index);
    } else if (IsAmmunitionType(type)) {
        if ((item.wearLocation & kAmmoLocation) != 0) {
            SendGameModeRequest(MM_TAKE_OFF_ITEM, kAmmoSlot);
            SendGameModeRequest(MM_EQUIP_PLAIN, item.index, item.location);
        }
    } else if (type == kCashItemType) {
        // Checked before the question, so a player who may not use the item sees no box. The
        // request goes out only when the box returns CMD_YES.
        if (!g_gameState.MayUseCashItems()) {
            return;
        }
        const std::string text = FormatMsgText(MsgStr(kUseCashItemMsg), {item.GetDisplayName()});
        if (g_windowMgr.ShowMessageBox(text.c_str(), 2, 0, 0, 0, "message", 280, 120, 0) == CMD_YES) {
            SendGameModeRequest(MM_USE_ITEM, item.index);
        }
    } else if (IsWearableType(type)) {
        // Needs an identified item that has a place to be worn and is not worn yet; otherwise the
        // use does nothing.
        if (item.location != 0 && item.wearLocation == 0 && item.identified != 0) {
            SendGameModeRequest(MM_EQUIP_ITEM, item.index, item.location);
        }
    }
}

} // namespace

bool IsHomunSkill(int skillId) { return skillId >= kHomunFirst && skillId <= kHomunLast; }

// The three ranges include both ends and leave gaps: 8060 and 8200 are companion skills, 8100 is
// not.
bool IsCompanionSkill(int skillId) {
    return IsHomunSkill(skillId) || (skillId >= kMercFirst && skillId <= kMercLast) ||
           (skillId >= kMercSecondFirst && skillId <= kMercSecondLast);
}

// The sources are tried in a fixed order and the first valid record wins. The last lookup is
// returned even when it failed, so callers must test valid.
SSkillRecord FindSlotSkill(int skillId) {
    SSkillRecord record = g_gameState.GetPlayerSkillRecord(skillId);
    if (record.valid == 0) {
        record = FindExtraSkill(skillId);
    }
    if (record.valid == 0) {
        record = g_gameState.GetHomunSkillRecord(skillId);
    }
    if (record.valid == 0) {
        record = g_gameState.GetMercSkillRecord(skillId);
    }
    return record;
}

// Gives an empty slot when the item is no longer held or the skill is unknown or at level 0. An
// item slot gets count 0, as its amount is read from the inventory when drawn.
SShortCutSlot RebuildSlot(const SShortCutSlot& entry, bool clamp, bool* clamped) {
    if (clamped != nullptr) {
        *clamped = false;
    }
    if (entry.id == 0) {
        return SShortCutSlot();
    }
    if (entry.kind == kItemSlot) {
        const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(entry.id), true);
        return item.index != 0 ? SShortCutSlot{kItemSlot, entry.id, 0} : SShortCutSlot();
    }
    const SSkillRecord record = FindSlotSkill(static_cast<int>(entry.id));
    if (record.valid == 0 || record.level <= 0) {
        return SShortCutSlot();
    }
    // The slot's own level counts only if the skill has a stored use level. With a known level of
    // 5 and a slot level of 7, clamp gives 5 and reports it, and without clamp 7 stays; with no
    // stored use level the result is 5 and nothing is reported.
    int level = record.level;
    if (g_gameState.GetStoredSkillUseLevel(record.skillId) != 0) {
        level = entry.count;
        if (clamp && level > record.level) {
            level = record.level;
            if (clamped != nullptr) {
                *clamped = true;
            }
        }
    }
    return SShortCutSlot{kSkillSlot, static_cast<std::uint32_t>(record.skillId), static_cast<std::uint16_t>(level)};
}

void UseSlot(const SShortCutSlot& slot) {
    if (slot.id == 0) {
        return;
    }
    if (slot.kind == kSkillSlot) {
        const SSkillRecord record = g_gameState.GetSkillRecord(static_cast<int>(slot.id));
        if (record.skillId != 0 && record.level > 0) {
            // The request carries the address of a local record, which is valid only until this
            // call returns, so the receiver must copy what it wants to keep.
            SendModeRequest(MM_SKILL_PICK, reinterpret_cast<std::intptr_t>(&record), slot.count);
        }
        return;
    }
    UseItemSlot(slot.id);
}

// Narrower than the types UseItemSlot handles: 3, 6, 7 and 18 fall to the default and are refused.
bool AcceptsItem(const SItemRecord& item) {
    if (item.index == 0 || item.identified == 0) {
        return false;
    }
    switch (item.type) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 16:
    case 17:
    case 19: return true;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return item.location != 0;
    default: return false;
    }
}

// An unknown skill gives null even with fallbackIcon set; the fallback covers only a known skill
// whose own icon cannot be loaded.
const CBitmapRes* SkillIcon(int skillId, bool fallbackIcon) {
    const SSkillRecord record = g_gameState.GetSkillRecord(skillId);
    if (record.valid == 0) {
        return nullptr;
    }
    CResMgr& resources = CResMgr::GetInstance();
    const std::string path = CGameState::FormatItemBmpPath(record.GetIdName());
    if (const CBitmapRes* icon = resources.GetAs<CBitmapRes>(ResolveUIPath(path.c_str()))) {
        return icon;
    }
    if (!fallbackIcon) {
        return nullptr;
    }
    const std::string stand = CGameState::FormatItemBmpPath("am_ragetoss");
    return resources.GetAs<CBitmapRes>(ResolveUIPath(stand.c_str()));
}

// The result tells the caller whether the slot needs a gauge, not whether something was drawn: an
// item slot returns false even after its icon is drawn.
bool DrawSlot(UIFrameWnd& window, const SShortCutSlot& slot, const CBitmapRes* skillIcon, int x, int y, int levelX,
              int levelY) {
    if (slot.id == 0) {
        return false;
    }
    if (slot.kind == kItemSlot) {
        const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(slot.id), true);
        if (item.index != 0) {
            window.DrawItemIconWithCount(x, y, item, false, false);
        }
        return false;
    }
    // A known skill is listed for its gauge even when no icon can be drawn.
    if (skillIcon != nullptr) {
        window.DrawBitmap(x, y, skillIcon, true);
    }
    if (slot.count != 0) {
        char text[8];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(slot.count));
        // Centres the number on (levelX, levelY): a text 12 wide at levelX 100 starts at 94.
        const int left = levelX - UIWindow::GetTextWidth(text, 0, 0, kLevelFontSize) / 2;
        const int top = levelY - UIWindow::GetTextHeight(text, 0, 0, kLevelFontSize) / 2;
        // Four white copies, each shifted by one pixel, form an outline. The black text must come
        // last or they would cover it.
        const POINT around[] = {{left + 1, top}, {left - 1, top}, {left, top + 1}, {left, top - 1}};
        for (const POINT& at : around) {
            window.TextOut(at.x, at.y, text, 0, 0, kLevelFontSize, kWhite);
        }
        window.TextOut(left, top, text, 0, 0, kLevelFontSize, kBlack);
    }
    return true;
}

// One delay can cover many skills, and one skill can fall under several: 8200 is covered by both
// the shared and the companion delay, while 8000 is left out of the shared one.
bool DelayCovers(int delayId, int skillId) {
    if (delayId == kSharedDelayId) {
        return !IsHomunSkill(skillId);
    }
    if (delayId == kCompanionDelayId) {
        return IsCompanionSkill(skillId);
    }
    return delayId == skillId;
}

// Looks for the companion delay or the skill's own, not for the shared one. The pointer leads into
// m_skillDelays, so use it before entries are erased there, as DrawGauges does.
SSkillDelayInfo* FindDelay(int skillId) {
    const int delayId = IsCompanionSkill(skillId) ? kCompanionDelayId : skillId;
    const std::uint32_t now = CCooltimerMgr::Now();
    for (SSkillDelayInfo& entry : g_gameState.m_skillDelays) {
        if (entry.skillId == delayId && IsRunning(entry, now)) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<CCooltimeGauge>& GaugesOf(SSkillDelayInfo& entry, bool quickSlots) {
    return quickSlots ? entry.quickSlotGauges : entry.shortCutGauges;
}

// The entry to keep is told by its address; with null the slot's gauges go from every delay.
void RemoveGaugesAt(bool quickSlots, int slot, const SSkillDelayInfo* keep) {
    for (SSkillDelayInfo& entry : g_gameState.m_skillDelays) {
        if (&entry == keep) {
            continue;
        }
        std::vector<CCooltimeGauge>& gauges = GaugesOf(entry, quickSlots);
        gauges.erase(std::remove_if(gauges.begin(), gauges.end(),
                                    [slot](const CCooltimeGauge& gauge) { return gauge.m_key == slot; }),
                     gauges.end());
    }
}

void MoveGauge(bool quickSlots, int skillId, int fromSlot, int toSlot, int x, int y) {
    SSkillDelayInfo* entry = FindDelay(skillId);
    // Done before the null check, so the target slot loses its old gauges even when the moved
    // skill has no running delay.
    RemoveGaugesAt(quickSlots, toSlot, entry);
    if (entry == nullptr) {
        return;
    }
    std::vector<CCooltimeGauge>& gauges = GaugesOf(*entry, quickSlots);
    // The kept entry is cleared at the target too, or changing a key below could leave two gauges
    // for one slot. Moving from 2 to 5 drops the gauges at 5, then gives the one at 2 the key 5.
    gauges.erase(std::remove_if(gauges.begin(), gauges.end(),
                                [toSlot](const CCooltimeGauge& gauge) { return gauge.m_key == toSlot; }),
                 gauges.end());
    for (CCooltimeGauge& gauge : gauges) {
        if (fromSlot >= 0 && gauge.m_key == fromSlot) {
            gauge.m_key = toSlot;
            gauge.m_xOffset = x;
            gauge.m_yOffset = y;
            return;
        }
    }
    // The start is reckoned back from the end, so a new gauge joins a delay midway: an end of 5000
    // and a duration of 2000 give 3000.
    gauges.emplace_back(toSlot, x, y, entry->duration, static_cast<int>(entry->endTime - entry->duration), 0, 0);
}

void DrawGauges(const std::vector<SSkillSlotPlacement>& icons, bool quickSlots, int visibleHeight, int windowX,
                int windowY) {
    const std::uint32_t now = CCooltimerMgr::Now();
    auto& delays = g_gameState.m_skillDelays;
    // Erasing an entry drops its gauges for quick slots and shortcuts alike, whichever of the two
    // is being drawn.
    delays.erase(std::remove_if(delays.begin(), delays.end(),
                                [now](const SSkillDelayInfo& entry) { return !IsRunning(entry, now); }),
                 delays.end());
    CCooltimerMgr* manager = CCooltimerMgr::GetInstance();
    for (SSkillDelayInfo& entry : delays) {
        std::vector<CCooltimeGauge>& gauges = GaugesOf(entry, quickSlots);
        for (const SSkillSlotPlacement& icon : icons) {
            if (!DelayCovers(entry.skillId, icon.skillId)) {
                continue;
            }
            // One gauge per slot and delay: a slot that already has one keeps it with its old
            // offsets, so a changed place has to go through MoveGauge.
            const bool placed = std::any_of(gauges.begin(), gauges.end(),
                                            [&icon](const CCooltimeGauge& gauge) { return gauge.m_key == icon.key; });
            if (!placed) {
                gauges.emplace_back(icon.key, icon.x, icon.y, entry.duration,
                                    static_cast<int>(entry.endTime - entry.duration), 0, 0);
            }
        }
        // Only the drawing depends on the manager; the missing gauges have been added by now.
        if (manager == nullptr) {
            continue;
        }
        // Draws the whole list, including gauges whose slot is not among icons, so a cleared slot
        // needs RemoveGaugesAt to lose its gauge early.
        for (CCooltimeGauge& gauge : gauges) {
            manager->DrawGauge(0, 0, kGaugeHalf, kGaugeHalf, kGaugeColour, &gauge, visibleHeight, windowX, windowY);
        }
    }
}

} // namespace shortcut
