/*
 * Runs one effect from start to end: Init copies the owner's place and looks up the lifetime and
 * animation by effect id, then each OnProcess call runs that id's routine and advances m_stateCnt
 * until it reaches m_duration. Routines create primitives through LaunchPrim, which lists each one
 * both here and in the world. HandleMsg is the way in for changes from outside, such as target,
 * level, parameters or lifetime. Links to the owner and the primitives are cut by message, so
 * neither side keeps a pointer to something that has gone.
 */
#include "effects/skill/tes_effect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/str_file_table.h"
#include "foundation/error_msg.h"
#include "foundation/res.h"
#include "graphics/formats/ezeffect_res.h"
#include "world/world.h"

namespace {

// Values of a1 in EM_SET_LEVEL that select a triple instead of giving a level; they are tested
// before the clamp to kMaxLevel, which would otherwise turn both into 50.
constexpr std::int64_t kColorChoice = 0xFFFF;
constexpr std::int64_t kMarkChoice = 0xFFFE;

C3dVector Triple(float r, float g, float b) { return C3dVector{r, g, b}; }

} // namespace

CTesEffect::CTesEffect() = default;

CTesEffect::~CTesEffect() {
    std::list<CEffectPrim*> prims;
    // The list is emptied before any primitive is told, so an EM_DROP_PRIMS sent back during the
    // loop cannot erase the element being visited.
    prims.swap(m_primList);
    m_curPrim = nullptr;
    for (CEffectPrim* prim : prims) {
        prim->HandleMsg(nullptr, EM_OWNER_GONE, 0, 0, 0, 0);
    }
    CAbleToMakeEffect* owner = m_owner;
    // Cleared before the message goes out, so code reached from the owner's handler already sees
    // an effect without an owner.
    m_owner = nullptr;
    if (owner != nullptr) {
        owner->SendMsg(this, AM_EFFECT_ENDED, 0, 0, 0, 0);
    }
    if (m_strRes != nullptr) {
        m_strRes->Unlock();
        m_strRes = nullptr;
    }
}

// With a null owner the position and heading stay as they were, and the first OnProcess ends the
// effect.
void CTesEffect::Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z) {
    m_effectId = effectId;
    m_owner = owner;
    if (owner != nullptr) {
        m_pos = owner->m_pos;
        m_heading = owner->m_angle;
    }
    SetDuration(fx::DurationOf(effectId));
    m_targetPos = C3dVector{x, y, z};
    int maxRepeat = 0;
    const std::string strFile = fx::StrFileOf(effectId, &maxRepeat);
    m_strMaxRepeat = maxRepeat;
    LoadStrFile(strFile.c_str());
}

bool CTesEffect::OnProcess() {
    if (m_owner == nullptr) {
        return false;
    }
    const int ticks = fx::TicksThisFrame();
    if (ticks == 0 && !fx::IsNoTickEffect(m_effectId)) {
        // No tick has passed: the effect stays alive, but neither its routine nor its counter
        // moves.
        return true;
    }
    // The owner's effect flags last until it has been drawn with them.
    if (ticks > 0 && m_owner->m_wasRendered == 1) {
        m_owner->m_effectFlags = 0;
        m_owner->m_wasRendered = 0;
    }
    if (!RunRoutine()) {
        return false;
    }
    // Counted after the routine, which therefore sees 0 on its first step. With a duration of 3 it
    // runs at 0, 1 and 2, then 3 < 3 fails and the effect ends.
    ++m_stateCnt;
    return m_stateCnt < m_duration;
}

bool CTesEffect::RunRoutine() {
    switch (fx::TableOf(m_effectId)) {
    case EffectTable::kMiddle: return ProcessMidIds();
    case EffectTable::kHigh: return ProcessHighIds();
    case EffectTable::kMain: break;
    }
    // Only ids of the main table are checked for an entry here; middle and high ids go straight to
    // their virtual handlers.
    if (!fx::HasEntry(m_effectId)) {
        char text[128];
        std::snprintf(text, sizeof(text), "Invalid Effect Id %d", m_effectId);
        ErrorMsg(text);
        return false;
    }
    return fx::RunEntry(*this, m_effectId);
}

bool CTesEffect::ProcessMidIds() { return fx::RunEntry(*this, m_effectId); }

bool CTesEffect::ProcessHighIds() { return fx::RunEntry(*this, m_effectId); }

CEffectPrim* CTesEffect::LaunchPrim(int primId, C3dVector offset) {
    CWorld* world = fx::World();
    if (world == nullptr) {
        return nullptr;
    }
    auto* prim = new (std::nothrow) CEffectPrim;
    if (prim == nullptr) {
        return nullptr;
    }
    // Attached before it is listed, so the world never holds a primitive that lacks its effect and
    // id.
    prim->Attach(this, primId, offset);
    m_primList.push_back(prim);
    world->objects.push_back(prim);
    return prim;
}

void CTesEffect::SetColorOverride(int red, int green, int blue) {
    m_colorOverride[0] = red;
    m_colorOverride[1] = green;
    m_colorOverride[2] = blue;
}

void CTesEffect::SetLevel(std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    // In both special cases m_pos carries a colour or a negative mark rather than a place, and
    // m_level stays unchanged. Ids 243 and 1058 also take a3 as the new duration.
    if (a1 == kColorChoice) {
        switch (a2) {
        case 130:
        case 250: m_pos = Triple(200, 200, 0); break;
        case 128: m_pos = Triple(250, 150, 150); break;
        case 169: m_pos = Triple(180, 180, 250); break;
        case 243:
            m_pos = Triple(250, 250, 250);
            m_duration = static_cast<std::int32_t>(a3);
            break;
        case 792:
        case 824:
        case 925: m_pos = Triple(250, 250, 250); break;
        case 1058:
            m_pos = Triple(250, 150, 150);
            m_duration = static_cast<std::int32_t>(a3);
            break;
        default: break;
        }
        return;
    }
    if (a1 == kMarkChoice) {
        if (a2 == 128) {
            m_pos = Triple(-1, -1, -1);
        } else if (a2 == 130) {
            m_pos = Triple(-2, -2, -2);
        }
        return;
    }
    // Only the upper end is limited: 70 becomes 50, while a negative level passes through.
    m_level = static_cast<std::int32_t>(std::min<std::int64_t>(a1, kMaxLevel));
}

// A nonzero a1 lets every primitive go and ignores the sender; zero removes just the sender, which
// is compared by address and never dereferenced.
void CTesEffect::DropPrims(CGameObject* sender, std::int64_t a1) {
    if (a1 != 0) {
        std::list<CEffectPrim*> prims;
        prims.swap(m_primList);
        m_curPrim = nullptr;
        for (CEffectPrim* prim : prims) {
            prim->HandleMsg(nullptr, EM_OWNER_GONE, 0, 0, 0, 0);
        }
        return;
    }
    if (sender == nullptr) {
        return;
    }
    auto found = std::find(m_primList.begin(), m_primList.end(), sender);
    if (found != m_primList.end()) {
        m_primList.erase(found);
    }
    // The primitive being set up is going: nothing may write into it any more.
    if (m_curPrim == sender) {
        m_curPrim = nullptr;
    }
}

// Messages without a case are ignored, and the result is 0 for every message.
int CTesEffect::HandleMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t) {
    switch (message) {
    case EM_SET_VECTORS:
        if (a1 != 0) {
            // The vector is copied during the call, so the sender's storage need not outlive it.
            m_targetPos = *reinterpret_cast<const C3dVector*>(static_cast<std::intptr_t>(a1));
        }
        if (a2 != 0) {
            m_stepVec = *reinterpret_cast<const C3dVector*>(static_cast<std::intptr_t>(a2));
        }
        break;
    case EM_OWNER_GONE: m_owner = nullptr; break;
    case EM_DROP_PRIMS: DropPrims(sender, a1); break;
    case EM_SET_LEVEL: SetLevel(a1, a2, a3); break;
    case EM_SET_PARAMS:
        // A null record changes nothing.
        if (a1 != 0) {
            // Four words copied as they are: launchers hand over integers or floats.
            const auto* words = reinterpret_cast<const unsigned char*>(static_cast<std::intptr_t>(a1));
            std::memcpy(&m_param1, words, sizeof(float));
            std::memcpy(&m_param2, words + 4, sizeof(float));
            std::memcpy(&m_param3, words + 8, sizeof(float));
            std::memcpy(&m_param4, words + 12, sizeof(float));
        }
        break;
    case EM_SET_DURATION: SetDuration(static_cast<int>(a1)); break;
    case EM_SET_COLOR_OVERRIDE:
        SetColorOverride(static_cast<std::int32_t>(a1), static_cast<std::int32_t>(a2), static_cast<std::int32_t>(a3));
        break;
    case EM_SET_PRIM_MODE:
        // Takes effect only while m_curPrim is set; otherwise the mode is dropped, not kept for a
        // later primitive.
        if (a1 >= 735 && a1 <= 738 && m_curPrim != nullptr) {
            m_curPrim->m_subMode = static_cast<std::int32_t>(a2);
        }
        break;
    default: break;
    }
    return 0;
}
