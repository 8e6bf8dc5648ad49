// The guild window's information page: the guild's figures, its emblem and graph, its
// allies and antagonists. The master picks a new emblem from the bitmaps of the local
// emblem folder (compressed and uploaded) and removes relations from a right-click menu.
#pragma once

#include <string>
#include <vector>

#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_guild_wnd.h"

class UIBitmapButton;

class UIGuildInfoManageWnd : public UIGuildWnd {
public:
    static constexpr int CMD_EMBLEM = 267;
    static constexpr int kRemoveRelationCode = 27;
    static constexpr int kRelationRows = 3;

    int GetTabIndex() const override { return 0; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void RequestInfo();
    void MakeEmblemFileName();
    void ListEmblemFiles();
    // Reads and compresses an emblem bitmap of the emblem folder; false when it is not a
    // readable 24 x 24 bitmap or does not compress.
    bool LoadEmblemFile(const std::string& name);

    // The folder of the player's emblem bitmaps, beside the data folder.
    static std::string EmblemFolder();

    const std::vector<std::string>& GetEmblemFiles() const { return m_emblemFiles; }
    const std::vector<unsigned char>& GetEmblemData() const { return m_emblemData; }
    const std::string& GetEmblemFileName() const { return m_emblemFileName; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    int GetAllySelection() const { return m_allySelected; }
    int GetEnemySelection() const { return m_enemySelected; }
    UIBitmapButton* GetEmblemButton() const { return m_emblemButton; }

private:
    void PlaceEmblemButton();
    void OpenEmblemList();
    void UploadEmblem(int row);
    void OpenMenu();
    void RemoveSelectedRelation();
    void DrawOnlineCount(const std::string& line);
    void DrawGraph();
    void DrawRelations(int kind, int top, int selected);

    UIBitmapButton* m_emblemButton = nullptr;
    std::vector<std::string> m_emblemFiles;
    std::vector<SMenuItem> m_menuItems;
    std::vector<unsigned char> m_emblemData;
    int m_guildId = 0;
    int m_emblemVersion = 0;
    std::string m_emblemFileName;
    int m_allySelected = -1;
    int m_enemySelected = -1;
};
