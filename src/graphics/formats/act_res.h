// Sprite action files (".act"): actions of motions of clips, each clip placing one
// image of the sibling sprite file; with per-action delays, events and anchors.
#pragma once

#include <string>
#include <vector>

#include "foundation/res.h"

class CByteReader;

struct CActClip {
    int x = 0; // offset of the image's centre from the motion's origin
    int y = 0;
    int spriteIndex = -1; // -1 draws nothing
    DWORD mirror = 0;
    BYTE r = 255;
    BYTE g = 255;
    BYTE b = 255;
    BYTE a = 255;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    int angle = 0;
    int spriteType = 0; // 0 palette image, 1 32-bit image

    // The colour as an ARGB word.
    DWORD GetColor() const {
        return static_cast<DWORD>(a) << 24 | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | b;
    }
};

struct CActAnchor {
    int x = 0;
    int y = 0;
    int attribute = 0;
};

struct CActMotion {
    // Most clips a motion keeps; the file's further clips are read past.
    static constexpr int kMaxClips = 1000;

    // Clip i, or a shared default clip for an index out of range.
    const CActClip& GetClip(int index) const;
    // Sets the declared count, clears the event, sizes the clip list (at most
    // kMaxClips) and empties the anchors.
    void SetClipCount(int count);

    int range1[4] = {0, 0, 0, 0};
    int range2[4] = {0, 0, 0, 0};
    std::vector<CActClip> clips;
    int clipCount = 0; // as declared in the file; drawing runs to this count
    int eventId = -1;
    std::vector<CActAnchor> anchors;
    int anchorCount = 0;
};

class CActRes : public CRes {
  public:
    // Newest version the reader knows.
    static constexpr WORD kLatestVersion = 0x205;

    CActRes();
    ~CActRes() override;

    CRes* Clone() const override { return new CActRes(); }
    bool Load(const char* path) override;
    // Empties the actions and the events; the delays and the largest clip count stay.
    void Reset() override;

    // The motions of an action; a shared empty list for an action out of range.
    const std::vector<CActMotion>& GetAction(int action) const;
    // The motion; the action's first motion for a motion index out of range, a shared
    // empty motion for an action without motions. Never null.
    const CActMotion* GetMotion(int action, int motion) const;
    // The number of motions of an action, at least 1.
    int GetMotionCount(int action) const;
    // The frame delay of an action; 4.0 out of range.
    float GetDelay(int action) const;
    // An event text; "" out of range.
    const char* GetEventName(int index) const;
    int GetActionCount() const { return static_cast<int>(m_actions.size()); }
    // Resets and sizes the action and delay lists (new delays 4.0).
    void SetActionCount(int count);

    std::vector<std::vector<CActMotion>> m_actions;
    int m_largestClipCount = 0;
    std::vector<std::string> m_events;
    std::vector<float> m_delays;
    std::string m_name;

  private:
    bool ReadMotion(CByteReader& reader, int version, CActMotion& motion);
    void CentreClips(const char* path);
};
