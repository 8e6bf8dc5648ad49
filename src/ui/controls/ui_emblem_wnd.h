// Two small frame windows that hang over an actor and follow it every frame: the guild
// emblem and the marker of an enemy team. They take message 34 as their set-up (a =
// actor id; the emblem window also b = guild id, c = emblem version) and answer 0 to
// everything.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

struct ActorScreenPlace;

class UIActorOverlayWnd : public UIFrameWnd {
public:
    UIActorOverlayWnd();
    ~UIActorOverlayWnd() override;

    void OnCreate(int width, int height) override;
    void OnProcess() override;

    int GetActorId() const { return m_actorId; }
    int GetLastX() const { return m_lastX; }
    int GetLastY() const { return m_lastY; }

protected:
    virtual bool FindActor(ActorScreenPlace& place) = 0;

    int m_lastX = 0;
    int m_lastY = 0;
    int m_actorId = 0;
};

class UIEmblemWnd : public UIActorOverlayWnd {
public:
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetEmblemFileName() const { return m_emblemFileName; }

protected:
    bool FindActor(ActorScreenPlace& place) override;

private:
    std::string m_emblemFileName;
};

class UIWordDisplayWnd : public UIActorOverlayWnd {
public:
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

protected:
    bool FindActor(ActorScreenPlace& place) override;

private:
    std::string m_text;
};
