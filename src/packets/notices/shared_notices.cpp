// Hit-point bars of non-player actors, monster talk, player-name answers and the ranking
// styles.
#include <iterator>

#include "actors/game_actor.h"
#include "actors/player_name_dictionary.h"
#include "modes/game/game_mode.h"
#include "packets/notices/notice_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Passes server news about actors to the actors themselves, the chat and the game state, and
// supplies the styles of ranking lists. A player-name answer feeds the name dictionary first, then
// a login notice waiting for that id, then whatever else waits for the name.
constexpr DWORD kMonsterTalkColour = 0x00FAFAFA;

// The row number is the ranking kind, so the order matters; GetRankingStyle takes its upper bound
// from the table's size.
constexpr SRankingStyle kRankingStyles[] = {
    {"========== BLACKSMITH RANK ============", 0x009B9B9B, 0x00CDCDCD},
    {"=========== ALCHEMIST RANK =============", 0x009BCD9B, 0x00CDFFCD},
    {"============ QUANFA RANK =============", 0x00CD9B9B, 0x00FFCDCD},
    {"=========== KILLER RANK ==============", 0x009B9B9B, 0x00CDCDCD},
};
constexpr SRankingStyle kPlainRankingStyle{"===========================================", 0, 0};

} // namespace

void OnNpcHpBar(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // The player's own companion gets no gauge from this packet.
    if (g_gameState.IsMyCompanion(static_cast<std::int32_t>(id)) || mode.GetWorld() == nullptr) {
        return;
    }
    if (CGameActor* actor = mode.GetWorld()->FindActor(static_cast<int>(id))) {
        actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, packet.I32(6), packet.I32(10), 0, 0);
    }
}

void ShowMonsterTalk(CGameActor* actor, int jobIndex, int eventKind, int value, std::uint32_t extra) {
    const std::string line = g_gameState.GetMonsterTalk(jobIndex, eventKind, value, extra);
    if (line.empty()) {
        return;
    }
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(line.c_str()), 0, 0, 0);
    }
    // Either option set to 1 silences only the chat line; the actor has already been told to
    // speak.
    if (g_gameState.m_optNoTalkMsg != 1 && g_gameState.m_optNoTalkMsg2 != 1) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kMonsterTalkColour, 0, 0);
    }
}

void OnPlayerNameAnswer(CGameMode& mode, std::uint32_t id, const std::string& name) {
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
        names->Insert(id, name);
    }
    const auto pending = mode.m_pendingLoginNotices.find(id);
    if (pending != mode.m_pendingLoginNotices.end()) {
        // The state is copied because erasing invalidates the iterator. Erasing before the message
        // goes out means a waiting notice is shown once.
        const int state = pending->second;
        mode.m_pendingLoginNotices.erase(pending);
        mode.SendMsg(MM_SHOW_NOTICE_TEXT, reinterpret_cast<std::intptr_t>(name.c_str()), state, 0, 0);
    }
    g_gameState.DeliverPendingName(static_cast<int>(id), name);
}

const SRankingStyle& GetRankingStyle(int kind) {
    // A negative or too large kind gets the plain style, so callers need no range check of their
    // own.
    if (kind < 0 || kind >= static_cast<int>(std::size(kRankingStyles))) {
        return kPlainRankingStyle;
    }
    return kRankingStyles[kind];
}
