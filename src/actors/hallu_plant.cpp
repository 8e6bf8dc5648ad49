/*
 * Makes and runs a short-lived plant actor for an effect id. MakeHalluPlant looks the id up in a
 * table, builds the actor with the constructor's default look, puts the table's look over it and
 * adds it to the world. From then on the frame count in OnProcess decides how long it stays, while
 * messages can tint, fade or freeze it.
 */
#include "actors/hallu_plant.h"

#include "actors/blur_pc.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"

namespace {

// "sprite\몬스터\" and the plants by effect id.
#define MONSTER_FOLDER "sprite\\\xB8\xF3\xBD\xBA\xC5\xCD\\"
struct SPlant {
    int effectId;
    int job;
    const char* act;
};
constexpr SPlant kPlants[] = {
    {1602, 1080, MONSTER_FOLDER "green_plant.act"},  {1603, 1079, MONSTER_FOLDER "blue_plant.act"},
    {1604, 1081, MONSTER_FOLDER "yellow_plant.act"}, {1605, 1082, MONSTER_FOLDER "white_plant.act"},
    {1606, 1078, MONSTER_FOLDER "red_plant.act"},
};
constexpr int kDefaultJob = 1079;
constexpr const char* kDefaultAct = MONSTER_FOLDER "blue_plant.act";
#undef MONSTER_FOLDER

} // namespace

CHalluPlant::CHalluPlant() {
    m_isVisible = 1;
    m_hasShadow = 0;
    m_motionStartTime = timeGetTime();
    SetSex(0);
    SetJob(kDefaultJob);
    SetCostumeFlag(0);
    SetForcedBody(-1);
    m_curAction = 4;
    SetAction(kDefaultAct);
    SetNpcJob(GetDisplayJob(), m_sex, 0);
    m_guildId = 0;
    m_id = 0;
    m_notPickable = 1;
}

// The count goes up before the test, so calls 1 to 60 return true and call 61 returns false.
bool CHalluPlant::OnProcess() { return ++m_frameCount <= kLifeFrames; }

int CHalluPlant::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                         std::int64_t a4) {
    if ((message >> 32) == 0) {
        switch (message) {
        case AM_AFTERIMAGE_TINT:
            SetColor(180, static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(a3));
            return 0;
        // The low 24 bits of the mask are ones, so the colour stays and only top-byte bits can be
        // cleared: a1 = 128 gives the mask 0x80FFFFFF.
        case AM_AFTERIMAGE_ALPHA: m_color &= static_cast<DWORD>(a1) * 0x1000000u + 0xFFFFFFu; return 0;
        case AM_AFTERIMAGE_END: m_isMotionFrozen = 1; return 0;
        default: break;
        }
    }
    return CNpc::SendMsg(sender, message, a1, a2, a3, a4);
}

void CHalluPlant::Render(const C3dMatrix& view) { DrawBody(view, true); }

CHalluPlant* MakeHalluPlant(int effectId, const C3dVector& position) {
    CGameMode* mode = GetCurGameMode();
    for (const SPlant& plant : kPlants) {
        if (plant.effectId != effectId) {
            continue;
        }
        if (mode == nullptr || mode->GetWorld() == nullptr) {
            return nullptr;
        }
        auto* made = new CHalluPlant;
        made->m_pos = position;
        // The default look is replaced before the actor joins the world.
        made->SetAction(plant.act);
        made->SetJob(plant.job);
        made->SetNpcJob(plant.job, made->m_sex, 0);
        mode->AddToWorld(made);
        return made;
    }
    return nullptr;
}
