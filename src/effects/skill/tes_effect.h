// A skill or state effect: a world object that follows the object that launched it. So
// far it keeps what its owner tells it (id, offset, duration, level, colour set, three
// parameters, force-render flag), follows the owner and ends when its duration has run
// out or its owner lets it go; its routines and drawing join it with the effect object.
#pragma once

#include <cstdint>
#include <string>

#include "actors/render_object.h"

class CAbleToMakeEffect;

// Messages an owner sends its effects.
enum {
    EM_SET_OFFSET = 14,  // a1: the address of the effect's offset (or level value)
    EM_OWNER_GONE = 24,  // the owner lets the effect go
    EM_COLOR_LEVEL = 44, // a1 65535: a2 names a colour set; otherwise a1 is the level (at most 50)
    EM_DURATION = 80,    // a1: duration in frames
    EM_PARAMS = 127,     // a1, a2, a3
    EM_TO_EFFECT = 143,  // a1, a2 from the owner
};

class CTesEffect : public CRenderObject {
public:
    static constexpr int kMaxLevel = 50;

    CTesEffect();
    // An effect that still has an owner tells it that it ended, so that the owner never
    // keeps a deleted effect.
    ~CTesEffect() override;

    // Takes the owner's place and facing, the id and the offset.
    void Init(CAbleToMakeEffect* owner, int effectId, float dx, float dy, float dz);
    int HandleMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                  std::int64_t a4);
    // Follows the owner; false once the duration has run out or the owner let it go.
    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;

    // Lifetime in frames (0: until the owner lets it go).
    virtual int GetDuration() const { return m_duration; }
    virtual void SetDuration(int frames) { m_duration = frames; }
    // Steps processed so far.
    int GetStateCnt() const { return m_stateCnt; }
    void SetParams3(int a, int b, int c);
    void SetForceRender(int flag) { m_forceRender = flag; }
    CAbleToMakeEffect* GetOwner() const { return m_owner; }

    int m_effectId = 0;
    int m_stateCnt = 0;
    int m_duration = 0;
    C3dVector m_offset{0.0f, 0.0f, 0.0f};
    int m_params[3] = {};
    int m_level = 0;
    int m_colorSet = 0;
    int m_forceRender = 0;
    int m_ended = 0;
    std::int64_t m_lastToEffect[2] = {};
    std::int64_t m_offsetSource = 0;
    // A point whose address a launcher hands over with EM_SET_OFFSET: kept here so that it
    // lives as long as the effect.
    C3dVector m_targetPoint{0.0f, 0.0f, 0.0f};
    // The text an effect that floats a word shows.
    std::string m_text;

private:
    CAbleToMakeEffect* m_owner = nullptr;
};
