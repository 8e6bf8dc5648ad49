/*
 * Gives effect elements their common life: pooled memory, a link to an owner effect, a step, a
 * draw test and a texture list. A step ends the primitive when there is no owner; otherwise it may
 * copy the owner's place, runs the routine found for the id and counts the age. Drawing uses the
 * same lookup after the visibility test. The owner pointer ties this together: Attach sets it, the
 * owner-gone message clears it and the destructor uses it to be forgotten, so Attach has to come
 * before the first step.
 */
#include "effects/primitives/effect_prim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/error_msg.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Each id has to lie in 0 to 172, because GluedIdTable uses it as an index while compiling.
constexpr int kGluedPrimIds[] = {23,  28,  29,  30,  32,  35,  60,  68,  99,  104, 105, 106, 108, 109, 111,
                                 130, 131, 132, 138, 139, 144, 145, 146, 147, 149, 151, 158, 161, 171};

// Id 20 has no routine of its own: it only sinks.
constexpr int kSinkingPrimId = 20;
constexpr float kSinkPerTick = 5.0f;

// The variant letters that step on frames without a tick (the letter is read only for
// the two ids that have one).
bool StepsWithoutTick(const CEffectPrim& prim) {
    if (prim.m_primId == 0) {
        return static_cast<signed char>(prim.m_scratch[0].kind) >= 'b';
    }
    if (prim.m_primId == 16) {
        return static_cast<signed char>(prim.m_scratch[0].kind) == 'c';
    }
    return false;
}

// kGluedPrimIds as a lookup by id.
struct GluedIdTable {
    bool glued[CEffectPrim::kPrimIdCount] = {};
    constexpr GluedIdTable() {
        for (int id : kGluedPrimIds) {
            glued[id] = true;
        }
    }
};
constexpr GluedIdTable kGluedIdTable;

// Blocks of ended primitives kept for the next ones.
constexpr std::size_t kMaxPooledBlocks = 256;

} // namespace

// Never destroyed: a primitive may end during the program's own end, and the blocks
// stay reachable until ReleasePool hands them back.
std::vector<void*>& CEffectPrim::BlockPool() {
    static auto* pool = [] {
        auto* blocks = new std::vector<void*>;
        // operator delete is noexcept and pushes while fewer than 256 blocks wait, so with this
        // room reserved, which clear keeps, the push needs no allocation that could throw.
        blocks->reserve(kMaxPooledBlocks);
        return blocks;
    }();
    return *pool;
}

void* CEffectPrim::operator new(std::size_t size) {
    void* block = operator new(size, std::nothrow);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* CEffectPrim::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    std::vector<void*>& pool = BlockPool();
    // Pooled blocks have exactly this class's size, so an object of another size goes to the heap.
    // The block is raw memory that the constructor sets up again.
    if (size == sizeof(CEffectPrim) && !pool.empty()) {
        void* block = pool.back();
        pool.pop_back();
        return block;
    }
    return ::operator new(size, std::nothrow);
}

void CEffectPrim::operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    std::vector<void*>& pool = BlockPool();
    if (size == sizeof(CEffectPrim) && pool.size() < kMaxPooledBlocks) {
        pool.push_back(block);
        return;
    }
    ::operator delete(block);
}

void CEffectPrim::ReleasePool() {
    for (void* block : BlockPool()) {
        ::operator delete(block);
    }
    BlockPool().clear();
}

bool IsGluedPrimId(int primId) {
    return primId >= 0 && primId < CEffectPrim::kPrimIdCount && kGluedIdTable.glued[primId];
}

CEffectPrim::CEffectPrim() {
    m_matrix.MakeIdentity();
    m_matrix2.MakeIdentity();
    // With kind 0 no element passes InUse until its kind is set to 1.
    std::memset(static_cast<void*>(m_scratch), 0, sizeof(m_scratch));
    // Every part zero but its identity matrix, written once.
    static const PrimPart kBlankPart = [] {
        PrimPart part;
        std::memset(static_cast<void*>(&part), 0, sizeof(part));
        part.matrix.MakeIdentity();
        return part;
    }();
    std::fill(std::begin(m_parts), std::end(m_parts), kBlankPart);
}

CEffectPrim::~CEffectPrim() {
    CTesEffect* master = m_master;
    // Cleared before the message, so a handler that looks back at this object finds no owner. The
    // delete[] below frees the array of pointers, not the textures it points to.
    m_master = nullptr;
    if (master != nullptr) {
        master->HandleMsg(this, EM_DROP_PRIMS, 0, 0, 0, 0);
    }
    delete[] m_texList;
}

// The offset is added while place and id are replaced, so a second call would sum both offsets.
// The age is not reset.
void CEffectPrim::Attach(CTesEffect* master, int primId, const C3dVector& offset) {
    m_master = master;
    m_offset = C3dVector{m_offset.x + offset.x, m_offset.y + offset.y, m_offset.z + offset.z};
    m_primId = primId;
    m_basePos = master != nullptr ? master->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
    m_pos = m_basePos;
    m_subMode = 0;
}

// Needs a non-null m_master, which OnProcess checks first. Glued ids take the owner's place even
// on a frame without a tick, so they do not lag behind while their routine waits.
bool CEffectPrim::PassesNoTickRule() {
    if (StepsWithoutTick(*this)) {
        return true;
    }
    if (IsGluedPrimId(m_primId)) {
        m_pos = m_master->m_pos;
    }
    return fx::TicksThisFrame() != 0;
}

bool CEffectPrim::OnProcess() {
    if (m_master == nullptr) {
        return false;
    }
    if (!PassesNoTickRule()) {
        // Alive but not older: m_stateCnt counts steps, not frames.
        return true;
    }
    const PrimRoutineRow* row = FindPrimRoutines(m_primId);
    if (row == nullptr || !row->hasEntry) {
        // Once per primitive: a box per step would stop the game for its whole lifetime.
        if (m_illegalIdShown == 0) {
            m_illegalIdShown = 1;
            char text[128];
            std::snprintf(text, sizeof(text), "Illegal Effect PrimitiveId %d", m_primId);
            ErrorMsg(text);
        }
    } else if (m_primId == kSinkingPrimId) {
        m_pos.y += kSinkPerTick;
    } else if (row->process != nullptr && !row->process(*this)) {
        return false;
    }
    // With a lifetime of 100, steps 1 to 100 return true and the 101st ends the primitive. An
    // illegal id ages too, so it goes away by itself.
    ++m_stateCnt;
    return m_stateCnt <= m_duration;
}

void CEffectPrim::Render(const C3dMatrix& view) {
    if (m_isVisible == 0 || !ShouldRender()) {
        return;
    }
    const PrimRoutineRow* row = FindPrimRoutines(m_primId);
    if (row != nullptr && row->render != nullptr) {
        row->render(*this, view);
    }
}

int CEffectPrim::HandleMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                           std::int64_t) {
    if (message == EM_OWNER_GONE && a1 == 0) {
        // The next step now ends the primitive, and the destructor sends nothing to the lost
        // owner.
        m_master = nullptr;
    }
    return 0;
}

// With the switch off, a missing owner or any non-zero force flag is enough. With it on, just the
// value 1 forces drawing; a 2 goes on to the owner tests. There the player's own id, an actor not
// found, a marked one and, under the map flag, a party member pass; others must be visible and
// shown with bit 0x4 clear.
bool CEffectPrim::ShouldRender() const {
    const CTesEffect* master = m_master;
    if (fx::ShowEffects() != 1) {
        return master == nullptr || master->m_forceRender != 0;
    }
    if (master == nullptr || master->m_forceRender == 1) {
        return true;
    }
    const CAbleToMakeEffect* owner = master->m_owner;
    if (owner == nullptr) {
        return true;
    }
    const int ownerId = owner->m_id;
    if (ownerId == 0 || ownerId == g_gameState.m_accountId) {
        return true;
    }
    const CWorld* world = fx::World();
    const CGameActor* actor = world != nullptr ? world->GetGameActor(ownerId) : nullptr;
    if (actor == nullptr || actor->m_shownMarker != 0) {
        return true;
    }
    if (fx::MapKindFlagSet() && g_gameState.IsPartyMember(ownerId, 1)) {
        return true;
    }
    return actor->m_isVisible != 0 && actor->m_isShown != 0 && (actor->m_effectState & 0x4) == 0;
}

CTexture* CEffectPrim::GetTexSlot(int slot) const {
    if (m_texList == nullptr || slot < 0 || slot >= m_texCount) {
        return nullptr;
    }
    return m_texList[slot];
}

// m_frameCount has to be set before this call; 0 or less still gives one slot. With 8 frames,
// slots 1 to 7 start null.
void CEffectPrim::SetTexList(CTexture* first) {
    delete[] m_texList;
    m_texCount = std::max(1, m_frameCount);
    m_texList = new CTexture* [static_cast<std::size_t>(m_texCount)] {};
    m_texList[0] = first;
}
