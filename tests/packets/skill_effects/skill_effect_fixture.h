// What the skill effect and effect notice tests share: the notice fixture with actors that
// record their states, acts and messages, every handler sound kept, and the particle
// effects of chosen types recorded.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/lua_host.h"
#include "packets/services/effect_notice_services.h"
#include "support/packet_builder.h"
#include "support/recording_effect.h"

namespace skilleffecttest {

struct Sound {
    std::string name;
    float x, y, z;
    bool operator==(const Sound&) const = default;
};
inline void PrintTo(const Sound& s, std::ostream* out) {
    *out << '"' << s.name << "\" at (" << s.x << ", " << s.y << ", " << s.z << ")";
}

inline std::vector<Sound>& Sounds() {
    static std::vector<Sound> sounds;
    return sounds;
}
inline void RecordSound(const char* name, float x, float y, float z) { Sounds().push_back(Sound{name, x, y, z}); }

// An actor that keeps its messages (without acting on them), its states and its acts.
class SkillActor : public worldpackets::RecordingActor {
public:
    void SetState(int state, int flag) override {
        states.push_back(state);
        m_inSetState = true;
        CGameActor::SetState(state, flag);
        m_inSetState = false;
    }
    // Only the acts set from outside a state change.
    void SetActIndex(int act, int ignored, int mode) override {
        if (!m_inSetState) {
            acts.push_back({act, mode});
        }
        CGameActor::SetActIndex(act, ignored, mode);
    }
    std::vector<int> states;
    std::vector<std::pair<int, int>> acts;

private:
    bool m_inSetState = false;
};

class SkillEffectTest : public noticetest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        Sounds().clear();
        SetNoticeSoundObserver(RecordSound);
    }
    void TearDown() override {
        SetNoticeSoundObserver(nullptr);
        if (g_gameState.m_luaState != nullptr) {
            g_gameState.m_luaState->Close();
            delete g_gameState.m_luaState;
            g_gameState.m_luaState = nullptr;
        }
        NoticeTest::TearDown();
    }

    void UseScript(const char* script) {
        auto* host = new CLuaHost();
        host->Open();
        ASSERT_EQ(luaL_dostring(host->GetState(), script), 0);
        g_gameState.m_luaState = host;
    }

    SkillActor* AddActor(CGameMode& mode, int id, int job, float x, float z) {
        auto* actor = new SkillActor;
        actor->messages = &m_msgs[id];
        actor->m_id = id;
        actor->SetJob(job);
        actor->m_pos = C3dVector{x, 0.0f, z};
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        return actor;
    }

    // The attached skill effects' ids, in launch order.
    static std::vector<int> EffectIds(const CGameActor& actor) {
        std::vector<int> ids;
        for (const CTesEffect* effect : actor.GetEffects()) {
            ids.push_back(effect->m_effectId);
        }
        return ids;
    }
    static const CTesEffect* LastEffect(const CGameActor& actor) {
        return actor.GetEffects().empty() ? nullptr : actor.GetEffects().back();
    }
    // The messages of one number an actor was sent, their first arguments in order.
    std::vector<std::int64_t> FirstArgs(int id, std::int64_t message) {
        std::vector<std::int64_t> args;
        for (const worldpackets::ActorMsg& msg : m_msgs[id]) {
            if (msg.message == message) {
                args.push_back(msg.a1);
            }
        }
        return args;
    }

    static std::vector<BYTE> SkillEffect(int skill, int value, std::uint32_t target, std::uint32_t source,
                                         int result = 1) {
        return testsupport::PacketBuilder(0x11A)
            .U16(static_cast<std::uint16_t>(skill))
            .I16(static_cast<std::int16_t>(value))
            .U32(target)
            .U32(source)
            .U8(static_cast<BYTE>(result))
            .Build();
    }

    std::map<int, std::vector<worldpackets::ActorMsg>> m_msgs;
};

} // namespace skilleffecttest
