// The route guide's window: a search field with its category, the result groups and
// their members, directions, the route on the map picture, a map view on which a click
// shares a cell as a chat link, saved places from the "Navigationdata" files, and a small
// minimised strip. Everything it shows lives in the route guide (g_naviMgr).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/hud/navi_result_view.h"

class CBitmapRes;
class UIBitmapButton;
class UIBitmapEditCtrl;
class UICheckBox;
class UIComboBox_BmpWnd;
class UIListBox_NaviSearch;
class UIStaticText;
struct UIWindowRect;
struct SNaviSearchResult;
struct SPaperDollView;

class UINavigationV4Wnd : public UIFrameWnd, public UIWindowHooks, public UINaviResultView {
public:
    static constexpr int kFullWidth = 272;
    static constexpr int kFullHeight = 338;
    static constexpr int kSmallWidth = 134;
    static constexpr int kSmallHeight = 61;
    // Control ids.
    static constexpr int kSearchEditId = 505;
    static constexpr int kGroupListId = 325;
    static constexpr int kMemberListId = 430;
    static constexpr int kMinimizeBoxId = 559;
    // Commands.
    static constexpr int kCmdRoadIcon = 178;
    static constexpr int kCmdFileLoaded = 179;
    static constexpr int kCmdDataFiles = 180;
    static constexpr int kCmdMaximize = 189;
    static constexpr int kCmdBack = 273;
    static constexpr int kCmdSearch = 310;
    static constexpr int kCmdHelp = 332;
    static constexpr int kCmdShare = 343;
    static constexpr int kCmdDirections = 419;
    static constexpr int kCmdRouteList = 431;
    // The map square of the route and map views.
    static constexpr int kSquareX = 3;
    static constexpr int kSquareY = 46;
    static constexpr int kSquareSide = 266;
    // How long the map view shows its hint.
    static constexpr unsigned kHintMs = 5000;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Layout for the current state and contents rebuilt.
    void Refresh();
    void LayoutSearchView();
    void LayoutGuideView();
    // The group list rebuilt from the guide's result groups.
    void RefreshSearchList();
    // The member list filled with the rows of a group (-1 none).
    void ShowGroup(int group);
    void ShowResultGroup(int group) override { ShowGroup(group); }
    // A member of the selected group made the target.
    void SelectMember(int row);
    void SelectResult(int index) override { SelectMember(index); }
    void SetRoadIcon(int style);
    bool IsMinimizeChecked() override;
    bool IsNaviMinimized() override;
    void SetNaviEmbedded(bool embedded) override;
    void RefreshNavi() override { Refresh(); }
    void RefreshNaviPreview() override { Refresh(); }
    void RestartNaviFadeIn() override;

    // Row texts.
    static std::string MakeGroupText(int kind, const SNaviSearchResult& result);
    static std::string MakeMemberText(int kind, const SNaviSearchResult& result);
    static std::string MakeMonsterText(const SNaviSearchResult& result);
    static const char* CountClassText(int count);

    // The "<NAVIL>" link text of a map cell; a negative coordinate is written as 1000.
    static std::string MakeNaviLink(const std::string& mapName, int x, int y);
    // Puts the link into the chat input line, or into the edit that has the focus.
    void InsertNaviLink(const std::string& mapName, int x, int y);
    // The cell of a map-view click on a map of w x h cells; false outside the square.
    static bool MapViewCell(int x, int y, int width, int height, int& cellX, int& cellY);

    // Data files.
    bool ClearFileList();
    void ListDataFiles();
    bool LoadNaviDataFile(int row);
    // A line's tokens: split at tab, blank, comma and line feed.
    static std::vector<std::string> SplitDataLine(const char* line);

    // Drawing steps.
    void DrawMapImage(int x, int y, int size);
    void DrawRoute(int x, int y, float size);
    bool DrawPlayerMark(int x, int y, float size);
    void DrawTargetLook(int x, int y, int width, int height, const CBitmapRes* background);
    // The layered figure of a navigation record's nine look values.
    static SPaperDollView MakeTargetLookView(const int* look);

    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    DWORD GetHintTime() const { return m_hintTime; }
    UIWindowRect* GetBoundRect() const { return m_rect; }
    UIBitmapButton* GetCloseButton() const { return m_closeButton; }
    UIBitmapButton* GetMaximizeButton() const { return m_maxButton; }
    UIBitmapButton* GetRoadIconButton() const { return m_roadIconButton; }
    UIBitmapButton* GetBackButton() const { return m_backButton; }
    UIBitmapButton* GetShareButton() const { return m_shareButton; }
    UIBitmapButton* GetDirectionsButton() const { return m_directionsButton; }
    UICheckBox* GetMinimizeBox() const { return m_minimizeBox; }
    UICheckBox* GetServiceBox() const { return m_serviceBox; }
    UIComboBox_BmpWnd* GetCategory() const { return m_category; }
    UIBitmapEditCtrl* GetSearchEdit() const { return m_searchEdit; }
    UIStaticText* GetCountText() const { return m_countText; }
    UIListBox_NaviSearch* GetGroupList() const { return m_groupList; }
    UIListBox_NaviSearch* GetMemberList() const { return m_memberList; }

private:
    void HandleCommand(int id, std::intptr_t value);
    void OnCategoryChosen(int row);
    void Search();
    void ChooseGroup(int row);
    void Back();
    void Directions();
    void Share();
    void Close();
    void Minimize();
    void Maximize();
    void ToggleWindow(int id);
    void OpenRouteList();
    void BindRect(UIWindowRect* rect);
    void PlaceFull();
    void DrawMinimized();
    void DrawRouteView();
    void DrawMapView();
    void DrawSearchView();
    void DrawHint();
    void DrawCrossHair();

    UIBitmapButton* m_frameClose = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_frameMinimize = nullptr;
    UIBitmapButton* m_helpButton = nullptr;
    UIBitmapButton* m_maxButton = nullptr;
    UIBitmapButton* m_roadIconButton = nullptr;
    UIBitmapButton* m_fileButton = nullptr;
    UIBitmapButton* m_backButton = nullptr;
    UICheckBox* m_minimizeBox = nullptr;
    UIBitmapButton* m_routeListButton = nullptr;
    UIComboBox_BmpWnd* m_category = nullptr;
    UIBitmapEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_searchButton = nullptr;
    UIStaticText* m_countText = nullptr;
    UIListBox_NaviSearch* m_groupList = nullptr;
    UIListBox_NaviSearch* m_memberList = nullptr;
    UICheckBox* m_serviceBox = nullptr;
    UIBitmapButton* m_shareButton = nullptr;
    UIBitmapButton* m_directionsButton = nullptr;
    std::vector<std::string> m_fileNames;
    UIWindowRect* m_rect = nullptr;
    DWORD m_hintTime = 0;
};
