// The sprite actor of everything on the map that is not a player character: non-player
// characters, monsters, homunculi, mercenaries, pets, elementals, warp portals and a few
// invisible service objects. It picks its sprite folder by job, has its own table of
// states and acts, hit-point gauges, the quest mark above non-player characters and the
// periodic effect of invisible effect sources.
#pragma once

#include <memory>

#include "actors/game_actor.h"
#include "actors/mercenary_ai.h"

class CMsgEffect;
class UIPcGage;
class UIPlayerGage;

// Jobs drawn as a figure of player-character parts (the mercenaries).
bool IsHumanBodyJob(int job);

class CNpc : public CGameActor {
public:
    // Jobs with roles of their own.
    static constexpr int kWarpPortal = 45;
    static constexpr int kEffectSource = 104;
    static constexpr int kClickArea = 111;
    static constexpr int kInvisible = 139;
    static constexpr int kNoQuestMark = 9999;

    CNpc();
    // Hands both gauges to the window manager.
    ~CNpc() override;

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;
    void SetState(int state, int flag) override;
    void RegisterCell() override;
    void UnregisterCell() override;
    void SetNpcJob(int job, int sex, int extra) override;
    void SetJobSprite(int job) override;

    // Non-player jobs: 45..999 and 10001..19998.
    static bool IsNpcRange(int job);
    // The sprite file (".spr", or ".act" for kind 0) of a job's folder and name.
    static std::string SpritePath(int job, const std::string& name, int kind);

    UIPlayerGage* GetCompanionGauge() const { return m_companionGauge; }
    UIPcGage* GetNpcGauge() const { return m_npcGauge; }
    CMsgEffect* GetQuestMark() const { return m_questMark; }
    // The AI hosts of the player's own homunculus and mercenary (made on their first frame).
    CMercenaryAI* GetHomunAi() const { return m_homunAi.get(); }
    CMercenaryAI* GetMercAi() const { return m_mercAi.get(); }
    bool HasActiveUserAI() const override;

    DWORD m_lastPeriodicFx;
    BYTE m_portalFxShown = 0;
    short m_questMarkKind = kNoQuestMark;
    unsigned short m_questMarkValue = 0;

private:
    void ShowHpGauge(std::int64_t hp, std::int64_t maxHp);
    void UpdateQuestMark();
    void PlaceGauges();
    void SetStateFromTable(int state);
    // Creates the host, loads its script, or runs it, one of these a frame.
    void StepAiHost(std::unique_ptr<CMercenaryAI>& host, int kind);

    UIPlayerGage* m_companionGauge = nullptr;
    UIPcGage* m_npcGauge = nullptr;
    CMsgEffect* m_questMark = nullptr;
    std::unique_ptr<CMercenaryAI> m_homunAi;
    std::unique_ptr<CMercenaryAI> m_mercAi;
};
