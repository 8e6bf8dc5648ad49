// The map window of the player's map: the map picture scaled into a 512 x 512 area, the
// player's head, party, guild, warp, quest and boss marks, the map's facility buttons,
// three check boxes that show or hide groups of marks, and up to 20 memos the user
// places, kept in one text file per map. A facility button or a quest mark starts the
// route guide. The game mode feeds the marks through the messages 470 to 475.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIHeadsprButton;
struct UIWindowRect;

// Where the click that opened the memo editor lay (window pixels); the editor reads it.
extern int g_memoPosX;
extern int g_memoPosY;

class UIMiniMapWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_MINIMAP_SETPLAYER = 470,
        UIM_MINIMAP_SETBOSS = 471,
        UIM_MINIMAP_SETMARK = 472,
        UIM_MINIMAP_SETMARKCOUNT = 473,
        UIM_MINIMAP_ADDQUEST = 474,
        UIM_MINIMAP_CLEARQUESTS = 475,
    };
    // Control ids.
    static constexpr int kQuestBox = 350;
    static constexpr int kFacilityBox = 183;
    static constexpr int kMemberBox = 362;
    static constexpr int kMemoCommand = 345;
    static constexpr int kHeadId = 189;
    static constexpr int kBossId = 194;
    static constexpr int kFirstMemoId = 560;
    static constexpr int kMemoCount = 20;
    static constexpr int kFacilityIdBase = 1000;
    static constexpr int kFirstQuestId = 2001;
    // Mark lists.
    static constexpr int kPartyList = 0;
    static constexpr int kGuildList = 1;
    static constexpr int kWarpList = 2;
    static constexpr int kOffScreen = -100;

    struct MarkPos {
        std::int32_t x;
        std::int32_t y;
    };

    UIMiniMapWnd();
    ~UIMiniMapWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void StoreInfo() override;

    // Reads the current map's memo file into the memo buttons; the number placed.
    int LoadMemos();
    // Rewrites the memo file from the memo buttons; the number written.
    int SaveMemos();
    // The memo file of the current map; empty when the map's name is no plain file name.
    static std::string MemoPath();

    // The scale and where cell (0, 0) lies, from the map's size in cells.
    void ComputeGeometry(int widthCells, int heightCells);
    int CellToPixelX(int cellX, int offset) const;
    int CellToPixelY(int cellY, int offset) const;

    float GetScale() const { return m_scale; }
    float GetXOffset() const { return m_xOffset; }
    float GetYBase() const { return m_yBase; }
    bool IsPlacing() const { return m_placing; }
    UICheckBox* GetCheckBox(int id) const;
    UIHeadsprButton* GetHeadButton() const { return m_headButton; }
    UIBitmapButton* GetBossButton() const { return m_bossButton; }
    const std::map<int, UIBitmapButton*>& GetFacilityButtons() const { return m_facilityButtons; }
    const std::map<int, UIBitmapButton*>& GetQuestButtons() const { return m_questButtons; }
    const std::map<int, MarkPos>& GetQuestPositions() const { return m_questPositions; }
    const std::array<std::vector<MarkPos>, 3>& GetMarks() const { return m_marks; }

private:
    void AddCheckBoxes(int width, int height);
    void AddFacilityButtons();
    void AddMemoButtons();
    void AddHeadButton();
    void HandleCommand(int id);
    void DeleteMemo(int index);
    void SetMark(int list, int index, int cellX, int cellY);
    void SetMarkCount(int list, int count);
    void AddQuestMark(int type, int variant, int cellX, int cellY);
    void ClearQuestMarks();
    void BindRect(UIWindowRect* rect);
    void ShowButtons(const std::map<int, UIBitmapButton*>& buttons, int boxId);
    void DrawMarks(const std::vector<MarkPos>& marks, const char* bitmap);

    UIWindowRect* m_rect = nullptr;
    float m_scale = 0.0f;
    float m_xOffset = 2.0f;
    float m_yBase = 531.0f;
    std::array<UIBitmapButton*, kMemoCount> m_memoButtons{};
    bool m_placing = false;
    UICheckBox* m_questBox = nullptr;
    UICheckBox* m_facilityBox = nullptr;
    UICheckBox* m_memberBox = nullptr;
    UIHeadsprButton* m_headButton = nullptr;
    UIBitmapButton* m_bossButton = nullptr;
    std::map<int, UIBitmapButton*> m_facilityButtons;
    std::map<int, UIBitmapButton*> m_questButtons;
    std::map<int, MarkPos> m_questPositions;
    std::array<std::vector<MarkPos>, 3> m_marks;
};
