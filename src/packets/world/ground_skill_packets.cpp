// Ground skill objects (traps, areas, portals, graffiti) and the trap reveal.
#include <cstdint>
#include <string>

#include "actors/graffi_skill.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "packets/world/world_packets.h"
#include "world/world.h"

namespace {

constexpr int kGraffitiKind = 176;
constexpr int kFirstTrapJob = 139;
constexpr int kLastTrapJob = 153;
constexpr std::size_t kOldGraffitiField = 80;

// Where one version of the appear packet keeps its fields; 0 offsets mean "not carried".
struct SAppearLayout {
    WORD id;
    std::size_t objectId, creator, x, y, kind;
    bool wideKind;
    std::size_t range, visible, level, text; // 0: the packet lacks the field
    bool storesCreator;
};
constexpr SAppearLayout kLayouts[] = {
    {0x11F, 2, 6, 10, 12, 14, false, 0, 0, 0, 0, true},    {0x1C9, 2, 6, 10, 12, 14, false, 0, 0, 0, 17, false},
    {0x8C7, 4, 8, 12, 14, 16, false, 17, 18, 0, 19, true}, {0x99F, 4, 8, 12, 14, 16, true, 20, 21, 0, 22, true},
    {0x9CA, 4, 8, 12, 14, 16, true, 20, 21, 22, 23, true},
};

const SAppearLayout* FindLayout(WORD id) {
    for (const SAppearLayout& layout : kLayouts) {
        if (layout.id == id) {
            return &layout;
        }
    }
    return nullptr;
}

std::int64_t AsArg(const void* pointer) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)); }

// Puts a new object into the object list and then the ground-skill list.
bool AddGroundSkill(CGameMode& mode, CSkill* skill) {
    if (!mode.AddToWorld(skill)) {
        return false;
    }
    mode.GetWorld()->groundSkills.push_back(skill);
    return true;
}

// Each graffiti packet makes a new object, even for an id already on the ground: the
// lists then hold both, and each vanish of the id removes the oldest.
void MakeGraffiti(CGameMode& mode, int id, const std::string& text, int x, int y) {
    auto* graffiti = new CGraffiSkill(0);
    if (!AddGroundSkill(mode, graffiti)) {
        return;
    }
    graffiti->SendMsg(nullptr, AM_SET_OWNER, id, 0, 0, 0);
    // The object copies the text during the call; `text` is our own terminated copy.
    graffiti->SendMsg(nullptr, AM_SET_CONTENT, AsArg(text.c_str()), 0, x, y);
}

} // namespace

bool IsGroundSkillKindAccepted(int kind) {
    return (kind >= 45 && kind <= 999) || (kind >= 1001 && kind <= 3998) || (kind >= 20021 && kind <= 31999);
}

void OnSkillObjectAppear(CGameMode& mode, CPacketReader& packet, int) {
    const SAppearLayout* at = FindLayout(packet.Id());
    CWorld* world = mode.GetWorld();
    if (at == nullptr || world == nullptr) {
        return;
    }
    const int id = static_cast<int>(packet.U32(at->objectId));
    const int kind = at->wideKind ? static_cast<int>(packet.U32(at->kind)) : packet.U8(at->kind);
    const int x = packet.I16(at->x);
    const int y = packet.I16(at->y);
    const bool variable = at->objectId == 4;
    if (at->id == 0x1C9) {
        if (packet.U8(16) == 1) {
            MakeGraffiti(mode, id, std::string(packet.Text(at->text, kOldGraffitiField)), x, y);
            return;
        }
    } else if (variable && kind == kGraffitiKind) {
        if (packet.Length() > at->text) {
            MakeGraffiti(mode, id, std::string(packet.RestText(at->text)), x, y);
        }
        return;
    }
    SSkillUnitSetupRecord record{};
    record.unitId = id;
    record.creatorId = static_cast<std::int32_t>(packet.U32(at->creator));
    record.kind = kind;
    record.cellX = x;
    record.cellY = y;
    record.visible = at->visible != 0 ? packet.U8(at->visible) : 1;
    record.range = at->range != 0 ? packet.I8(at->range) : 0;
    record.level = at->level != 0 ? packet.U8(at->level) : 0;
    CSkill* skill = world->FindGroundSkill(id);
    if (skill == nullptr) {
        if (!IsGroundSkillKindAccepted(kind)) {
            return;
        }
        skill = new CSkill(id);
        if (!AddGroundSkill(mode, skill)) {
            return;
        }
    }
    if (at->storesCreator) {
        skill->m_creatorId = record.creatorId;
    }
    skill->SendMsg(nullptr, AM_SKILL_UNIT_SETUP, AsArg(&record), 0, 0, 0);
}

void OnTrapReveal(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    CSkill* skill = world != nullptr ? world->FindGroundSkill(static_cast<int>(packet.U32(2))) : nullptr;
    if (skill == nullptr) {
        return;
    }
    const int job = skill->GetDisplayJob();
    if (job >= kFirstTrapJob && job <= kLastTrapJob) {
        skill->SendMsg(nullptr, AM_SKILL_UNIT_REVEAL, 0, 0, 0, 0);
    }
}
