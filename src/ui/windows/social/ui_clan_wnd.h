// The clan window: the frame of the clan pages (UIClanWnd, never made itself) and the
// clan information page it shows: name, master, members online, home map, the clan's
// illustration and emblem, and two lists of other clans. It sends nothing.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"

class CBitmapRes;
class UIStaticText;
struct UIWindowRect;

class UIClanWnd : public UIFrameWnd {
public:
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

protected:
    UIClanWnd() = default;

    UIWindowRect* m_rect = nullptr;
    UIStaticText* m_tabLabel = nullptr;
};

class UIClanInfoManageWnd : public UIClanWnd {
public:
    static constexpr int kRelationRows = 3;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The home map name shown: ".gat" becomes ".rsw" in a name longer than 4 characters.
    static std::string HomeMapName(const std::string& mapName);
    // The illustration and emblem bitmaps of a clan id, with their fall-backs.
    static std::string IllustrationName(int clanId);
    static std::string EmblemName(int clanId);

    const std::string& GetEmblemName() const { return m_emblemName; }

private:
    void LoadEmblem();
    void DrawRelations(int kind, int top, int selected);

    int m_firstSelected = -1;
    int m_secondSelected = -1;
    std::string m_emblemName;
    CBitmapRes* m_emblem = nullptr;
};
