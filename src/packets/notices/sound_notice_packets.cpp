// Music and sound effects the server chooses. Names from the server are used only when they
// are plain file names: anything with a folder in it plays nothing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/player.h"
#include "foundation/text_utils.h"
#include "modes/game/game_mode.h"
#include "packets/notices/notice_packets.h"
#include "packets/services/effect_notice_services.h"
#include "packets/services/npc_notice_services.h"
#include "platform/win32/win_time.h"
#include "world/world.h"

namespace {

constexpr std::size_t kNameBytes = 24;

enum : BYTE { kPlayOnce = 0, kRepeat = 1, kStop = 2 };

// The sound at the actor as the player hears it: the player's x and z less the actor's; at
// the listener when the world lacks either.
void PlayAtActor(CGameMode& mode, const std::string& file, std::uint32_t actorId) {
    float dx = 0.0f;
    float dz = 0.0f;
    const CWorld* world = mode.GetWorld();
    const CGameActor* actor = world != nullptr ? world->FindActor(static_cast<int>(actorId)) : nullptr;
    const CPlayer* player = mode.GetPlayer();
    if (actor != nullptr && player != nullptr) {
        dx = player->m_pos.x - actor->m_pos.x;
        dz = player->m_pos.z - actor->m_pos.z;
    }
    PlayNoticeSound(file.c_str(), dx, 0.0f, dz);
}

// A repeat of the same file at the same actor takes the place of the earlier entry.
void RepeatSound(CGameMode& mode, const std::string& file, std::uint32_t actorId, DWORD interval) {
    const SLoopSound sound{file, actorId, interval, timeGetTime() + interval};
    const auto same = std::find_if(mode.m_loopSounds.begin(), mode.m_loopSounds.end(),
                                   [&](const SLoopSound& s) { return s.waveName == file && s.actorId == actorId; });
    if (same != mode.m_loopSounds.end()) {
        *same = sound;
    } else {
        mode.m_loopSounds.push_back(sound);
    }
    PlayNoticeSound(file.c_str(), 0.0f, 0.0f, 0.0f);
}

void StopSound(CGameMode& mode, const std::string& file) {
    const auto first = std::find_if(mode.m_loopSounds.begin(), mode.m_loopSounds.end(),
                                    [&](const SLoopSound& s) { return s.waveName == file; });
    if (first != mode.m_loopSounds.end()) {
        mode.m_loopSounds.erase(first);
    }
}

} // namespace

void OnPlayMusic(CGameMode&, CPacketReader& packet, int) {
    if (!IsServerMusicAllowed()) {
        return;
    }
    const std::string name(packet.Text(2, kNameBytes));
    if (!IsPlainFileName(name)) {
        return;
    }
    PlayServerMusic(("bgm\\" + name + ".mp3").c_str());
}

void OnSoundEffect(CGameMode& mode, CPacketReader& packet, int) {
    const std::string file(packet.Text(2, kNameBytes));
    if (!IsPlainFileName(file)) {
        return;
    }
    const std::uint32_t actorId = packet.U32(31);
    switch (packet.U8(26)) {
    case kPlayOnce: PlayAtActor(mode, file, actorId); break;
    case kRepeat: RepeatSound(mode, file, actorId, packet.U32(27)); break;
    case kStop: StopSound(mode, file); break;
    default: break;
    }
}
