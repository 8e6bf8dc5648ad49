/*
 * Steps and draws a copy of an actor. The constructor takes over the source's look, helpers do the
 * frame step and the afterimage messages, and other messages go on to CNpc.
 */
#include "actors/hallu_npc.h"

CHalluNPC::CHalluNPC(CGameActor& source) {
    TakeSourceLook(*this, source);
    m_useCustomPalette = 0;
    CNpc::SetNpcJob(source.GetDisplayJob(), source.m_sex, 0);
    m_guildId = source.GetGuildId();
    m_id = 0;
    m_notPickable = 1;
}

bool CHalluNPC::OnProcess() { return StepHallucination(*this, m_frameCount, m_fade.step); }

int CHalluNPC::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                       std::int64_t a4) {
    if (HandleAfterimageMsg(*this, m_fade, message, a1, a2, a3)) {
        return 0;
    }
    return CNpc::SendMsg(sender, message, a1, a2, a3, a4);
}

void CHalluNPC::Render(const C3dMatrix& view) {
    if (IsHiddenCopy(*this)) {
        return;
    }
    if (m_isVisible == 0) {
        UpdateScreenPos(view);
        return;
    }
    const int job = GetDisplayJob();
    const bool human = IsHumanBodyJob(job);
    // A human body has a shadow only at alpha 255, so any fading drops it; other bodies keep
    // theirs until state 6 or death.
    if (human ? (m_color >> 24) == 0xFF : m_state != 6 && m_state != ACTOR_DEAD) {
        DrawShadow(view, m_scale);
    }
    if (m_isShown == 0) {
        UpdateScreenPos(view);
    } else if (human) {
        DrawMercenary(view, job);
    } else {
        DrawBody(view, IsMonsterJob(job));
    }
}
