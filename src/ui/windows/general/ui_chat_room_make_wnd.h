// The chat room set-up windows: the create window asks for the room's title, capacity,
// kind and password and hands them to the game mode; the change window edits the player's
// open room the same way.
#pragma once

#include <string>
#include <vector>

#include "modes/game/game_mode_social_ids.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIEditCtrl;
class UIRadioBtn;
class UIStaticText;
struct ChatRoomInfo;

class UIChatRoomMakeWnd : public UIFrameWnd {
public:
    enum : int {
        CMD_CAPACITYLIST = 217,
        CMD_KINDLIST = 218,
        CMD_KIND = 204,
    };
    // The player cannot set up a room while under this status.
    static constexpr int kBlockingStatus = 29;

    UIChatRoomMakeWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The room request the window would send now.
    gamemsg::SChatRoomSetup MakeRequest() const;

    const std::string& GetCaption() const { return m_caption; }
    UIEditCtrl* GetTitleInput() const { return m_titleInput; }
    UIEditCtrl* GetPasswordInput() const { return m_passwordInput; }
    UIStaticText* GetCapacityLabel() const { return m_capacityLabel; }
    UIStaticText* GetKindLabel() const { return m_kindLabel; }
    int GetPrivate() const { return m_private; }
    int GetCapacity() const { return m_capacity; }
    int GetSecondValue() const { return m_secondValue; }
    bool IsRefused() const { return m_refused; }

protected:
    virtual int WindowId() const;
    virtual int RequestMessage() const { return gamemsg::MM_MAKE_CHAT_ROOM; }

    std::string m_caption;

private:
    void CheckAndSend();
    void SelectKind(UIWindow* sender);
    void OpenList(int list);
    void TakeListChoice(int row);
    // The change window takes the open room.
    void Fill(const ChatRoomInfo& room);

    UIEditCtrl* m_titleInput = nullptr;
    UIEditCtrl* m_passwordInput = nullptr;
    UIRadioBtn* m_kindButtons[2] = {};
    UIStaticText* m_capacityLabel = nullptr;
    UIStaticText* m_kindLabel = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    int m_private = 0;
    int m_listInUse = 0;
    int m_capacity = 20;
    int m_secondValue = 0;
    std::vector<std::string> m_capacityTexts;
    std::vector<std::string> m_secondTexts;
    std::vector<int> m_capacities;
    std::vector<int> m_secondValues;
    // Under the blocking status the window builds nothing, sends nothing and closes itself
    // at its first process pass.
    bool m_refused = false;
};

class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
public:
    UIChatRoomChangeWnd();

protected:
    int WindowId() const override;
    int RequestMessage() const override { return gamemsg::MM_CHANGE_CHAT_ROOM; }
};
