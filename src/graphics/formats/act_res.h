// Sprite actions: actions of motions of clips, each clip placing one sprite image.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct CActClip {
    int x = 0;
    int y = 0;
    int spriteIndex = -1;
    DWORD mirror = 0;
    BYTE r = 255;
    BYTE g = 255;
    BYTE b = 255;
    BYTE a = 255;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    int angle = 0;
    int spriteType = 0;
};

struct CActAnchor {
    int x = 0;
    int y = 0;
    int attribute = 0;
};

struct CActMotion {
    int range1[4] = {0, 0, 0, 0};
    int range2[4] = {0, 0, 0, 0};
    std::vector<CActClip> clips;
    int clipCount = 0;
    int eventId = -1;
    std::vector<CActAnchor> anchors;
    int anchorCount = 0;
};

class CActRes {
  public:
    CActRes();
    virtual ~CActRes();

    // Motions of an action; 0 for an action that does not exist.
    int GetMotionCount(int action) const;
    // The motion, or null when the action or motion does not exist.
    const CActMotion* GetMotion(int action, int motion) const;

    std::vector<std::vector<CActMotion>> m_actions;
    int m_largestClipCount = 0;
    std::vector<std::string> m_events;
    std::vector<float> m_delays;
    std::string m_name;
};
