/*
 * Narrows five positional arguments to the types PlaySkillEffect is given. A skill id argument of
 * 65537 would arrive as 1.
 */
#include "packets/skill_effects/skill_effect_packets.h"

#include <cstdint>

#include "modes/game/game_mode.h"

void OnSkillEffectNotice(CGameMode& mode, const SPacketArgs& args) {
    mode.PlaySkillEffect(static_cast<std::uint16_t>(args[0].value), static_cast<std::int32_t>(args[1].value),
                         static_cast<std::uint32_t>(args[2].value), static_cast<std::uint32_t>(args[3].value),
                         static_cast<std::uint8_t>(args[4].value));
}
