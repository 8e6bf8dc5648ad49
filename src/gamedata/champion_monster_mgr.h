// The champion monster table: monster jobs drawn at another scale and given a list of
// effects, filled once at start-up from "System\monster_size_effect_new.lub".
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CGameActor;

class CChampionMonsterMgr {
public:
    class lcData {
    public:
        explicit lcData(float scale) : m_scale(scale) {}
        virtual ~lcData() = default;

        float m_scale;
        std::vector<std::int32_t> m_effectIds;
    };

    CChampionMonsterMgr();
    virtual ~CChampionMonsterMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CChampionMonsterMgr* GetInstance();

    // Runs the data file; true only when its "main" reports success.
    bool LoadTable();
    // The first call for a job fixes its scale; later calls change nothing.
    void AddMonster(std::int32_t job, float scale);
    // Appends to the job's list; nothing when the job is not listed.
    void AddEffect(std::int32_t job, std::int32_t effectId);
    bool HasMonster(std::int32_t job) const;
    // 0.0 when the job is not listed.
    float GetScale(std::int32_t job) const;
    const lcData* Find(std::int32_t job) const;
    // Starts every listed effect of the job on the actor: as a particle effect of the
    // owner, else as the actor's skill effect.
    void AttachEffects(std::int32_t job, CGameActor* actor, std::int32_t ownerId) const;

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
    std::map<std::int32_t, lcData> m_table;
};
