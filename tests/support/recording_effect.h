// A particle effect for tests of the effect manager's callers: it records its launches
// (in launch order, while it lives) and the slots the manager calls on it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"

namespace testsupport {

class RecordingEffect : public CEffect {
public:
    RecordingEffect() : CEffect(-1) {}
    ~RecordingEffect() override {
        std::erase(Launched(), this);
        // Deleted after its particles went back, as the manager promises.
        ++(calls.empty() || calls.back() != "ReleaseParticles" ? Stats().unreleasedDeletions : Stats().deletions);
    }

    struct SStats {
        int deletions = 0;
        int unreleasedDeletions = 0;
    };
    static SStats& Stats() {
        static SStats stats;
        return stats;
    }

    // The effects launched and not yet deleted, oldest first.
    static std::vector<RecordingEffect*>& Launched() {
        static std::vector<RecordingEffect*> launched;
        return launched;
    }

    void Init() override {
        calls.push_back("Init");
        Launched().push_back(this);
    }
    void Process() override { calls.push_back("Process"); }
    void Render() override { calls.push_back("Render"); }
    void ReleaseParticles() override { calls.push_back("ReleaseParticles"); }
    bool IsAlive() override { return alive && IsOwnerAlive(); }
    void ScheduleSounds() override { calls.push_back("ScheduleSounds"); }

    std::vector<std::string> calls;
    bool alive = true;
};

// Makes the type id launch a RecordingEffect on the manager's instance.
inline bool RegisterRecordingType(int type) {
    CEffectMgr* manager = CEffectMgr::GetInstance();
    return manager != nullptr && manager->AddAllocator(type, new CEffectAllocator<RecordingEffect>);
}

} // namespace testsupport

namespace testsupport {

// While it lives the effect manager is made with no built-in types and the given ids
// launch RecordingEffects.
class ScopedRecordingEffects {
public:
    explicit ScopedRecordingEffects(std::initializer_list<int> types) {
        CEffectMgr::DestroyInstance();
        CEffectMgr::SetTypeTable(std::span<const SEffectTypeRow>());
        CEffectMgr::CreateInstance();
        for (const int type : types) {
            RegisterRecordingType(type);
        }
    }
    ~ScopedRecordingEffects() {
        CEffectMgr::DestroyInstance();
        CEffectMgr::SetTypeTable(std::nullopt);
    }
    ScopedRecordingEffects(const ScopedRecordingEffects&) = delete;
    ScopedRecordingEffects& operator=(const ScopedRecordingEffects&) = delete;

    // Live recording effects of the owner and type.
    static int Count(int ownerId, int type) {
        const auto& launched = RecordingEffect::Launched();
        return static_cast<int>(std::count_if(launched.begin(), launched.end(), [&](const RecordingEffect* e) {
            return e->m_ownerId == ownerId && e->m_type == type;
        }));
    }
};

} // namespace testsupport
