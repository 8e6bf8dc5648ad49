// The window of a player-run chat room: the conversation on the left, the members on the
// right, one input line at the bottom. The packet handlers feed it the room, the members
// and the spoken lines; it turns typing and the member menu into game-mode requests,
// saves the conversation to a text file and describes itself for replay snapshots.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modes/game/game_mode.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/general/ui_menu_wnd.h"

class UIChatEditCtrl;
class UIChatHisBox2;
class UIMemberListBox;
class UIResizer;
class UIStaticText;
struct UIWindowRect;

// A chat room as the room packets describe it.
struct ChatRoomInfo {
    std::string title;
    std::string password;
    // 0 selects the title prefix of message 89, any other value that of message 90.
    int type = 0;
    int count = 0;
    int limit = 0;
    int roomId = 0;
};

// The game mode's record of the room the player is in (kept here until the game mode
// keeps its own).
ChatRoomInfo& GetCurrentChatRoom();

// Game-mode requests of the chat room window (MM_CHAT_LINE is the game mode's own).
enum {
    MM_SEND_WHISPER = 11,
    MM_CHATROOM_SETROLE = 46,
    MM_CHATROOM_KICK = 47,
    MM_CHATROOM_LEAVE = 48,
};

class UIChatRoomWnd : public UIFrameWnd, public UIWindowHooks {
public:
    // Snapshot chunk tags.
    enum : WORD {
        kChunkBegin = 20500,
        kChunkEnd = 20501,
        kChunkRect = 20502,
        kChunkTitle = 20503,
        kChunkPassword = 20504,
        kChunkType = 20505,
        kChunkCount = 20506,
        kChunkLimit = 20507,
        kChunkRoomId = 20508,
        kChunkOwner = 20510,
        kChunkMember = 20511,
    };
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxHeight = 384;
    // The speaker name field's size, terminator included.
    static constexpr std::size_t kNameField = 24;

    UIChatRoomWnd();
    ~UIChatRoomWnd() override;

    void Move(int x, int y) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;
    void WriteChatLog() override { SaveChatLog(); }

    // Writes the conversation to "<folder>\Chat\<title>.txt" (numbered when taken); the
    // path written, or empty when nothing was written.
    std::string SaveChatLog();
    // The speaker of a spoken line, empty when it has none or it is the player.
    static std::string SpeakerOf(const std::string& text);

    const ChatRoomInfo& GetRoom() const { return m_room; }
    const std::map<std::string, int>& GetMembers() const { return m_members; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    UIChatEditCtrl* GetInput() const { return m_input; }
    UIChatHisBox2* GetConversation() const { return m_conversation; }
    UIMemberListBox* GetMemberList() const { return m_memberList; }
    UIStaticText* GetTitleLabel() const { return m_titleLabel; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

private:
    int MemberListWidth() const { return m_w * 56 / 280; }
    void SendLine();
    void SetRoom(const ChatRoomInfo& room);
    void AddSpokenLine(const char* text, COLORREF colour);
    void AddMember(const std::string& name, int role, bool sound);
    void RebuildMemberList();
    void ResizeTo(int width, int height);
    void OpenMenu();
    void RunMenuCommand(int index);
    std::string SelectedMember() const;
    void Bind(UIWindowRect* rect);
    void Restore(const BYTE* bytes, std::size_t size);

    ChatRoomInfo m_room;
    UIResizer* m_grip = nullptr;
    UIChatEditCtrl* m_input = nullptr;
    UIChatHisBox2* m_conversation = nullptr;
    UIMemberListBox* m_memberList = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIStaticText* m_titleLabel = nullptr;
    std::map<std::string, int> m_members;
    std::vector<SMenuItem> m_menuItems;
    UIWindowRect* m_rect = nullptr;
};
