#include "effects/skill/tes_effect.h"

#include <algorithm>

#include "actors/able_to_make_effect.h"

CTesEffect::CTesEffect() = default;

CTesEffect::~CTesEffect() {
    CAbleToMakeEffect* owner = m_owner;
    m_owner = nullptr;
    if (owner != nullptr) {
        owner->SendMsg(this, AM_EFFECT_ENDED, 0, 0, 0, 0);
    }
}

void CTesEffect::Init(CAbleToMakeEffect* owner, int effectId, float dx, float dy, float dz) {
    m_owner = owner;
    m_effectId = effectId;
    m_offset = C3dVector{dx, dy, dz};
    if (owner != nullptr) {
        m_pos = C3dVector{owner->m_pos.x + dx, owner->m_pos.y + dy, owner->m_pos.z + dz};
        m_angle = owner->m_angle;
    }
}

void CTesEffect::SetParams3(int a, int b, int c) {
    m_params[0] = a;
    m_params[1] = b;
    m_params[2] = c;
}

int CTesEffect::HandleMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t) {
    switch (message) {
    case EM_SET_OFFSET:
        // What the address points to depends on the effect; it is kept for the effect's routine.
        m_offsetSource = a1;
        break;
    case EM_OWNER_GONE:
        m_owner = nullptr;
        m_ended = 1;
        break;
    case EM_COLOR_LEVEL:
        if (a1 == 65535) {
            m_colorSet = static_cast<int>(a2);
        } else {
            m_level = static_cast<int>(std::min<std::int64_t>(a1, kMaxLevel));
        }
        break;
    case EM_DURATION: SetDuration(static_cast<int>(a1)); break;
    case EM_PARAMS: SetParams3(static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(a3)); break;
    case EM_TO_EFFECT:
        m_lastToEffect[0] = a1;
        m_lastToEffect[1] = a2;
        break;
    default: break;
    }
    return 0;
}

bool CTesEffect::OnProcess() {
    if (m_ended != 0) {
        return false;
    }
    if (m_owner != nullptr) {
        m_pos = C3dVector{m_owner->m_pos.x + m_offset.x, m_owner->m_pos.y + m_offset.y, m_owner->m_pos.z + m_offset.z};
    }
    ++m_stateCnt;
    return m_duration <= 0 || m_stateCnt < m_duration;
}

void CTesEffect::Render(const C3dMatrix&) {}
