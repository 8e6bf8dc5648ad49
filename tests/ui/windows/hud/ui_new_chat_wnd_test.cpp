// The chat window through the real framework: its size levels, the chat mode on Enter,
// chat lines filed by kind and filter, and the typed line going out or being refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode.h"
#include "chat_window_fixture.h"
#include "modes/game/game_mode.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_chat_room_wnd.h"

namespace {

using chattest::ChatWindowTest;
using testsupport::FakeMode;

constexpr int kEnterKey = 13;

int HeightOf(int lines) { return lines == 0 ? 24 : 82 + 14 * lines; }

TEST_F(ChatWindowTest, CreationStartsAtTheLevelTheHeightGives) {
    const struct {
        int height;
        int lines;
    } cases[] = {{10, 0}, {24, 0}, {100, 1}, {131, 1}, {132, 2}, {300, 4}, {600, 4}};
    AddTab(true, Tab("Main", {0}));
    for (const auto& c : cases) {
        auto* chat = dynamic_cast<UINewChatWnd*>(MakeWindowOfClass("UINewChatWnd", 0));
        ASSERT_NE(chat, nullptr);
        chat->Create(600, c.height);
        EXPECT_EQ(chat->GetLines(), c.lines) << c.height;
        EXPECT_EQ(chat->GetBoxes().size(), 1u);
        EXPECT_EQ(chat->GetLockIconX(), 580);
        delete chat;
    }
}

TEST_F(ChatWindowTest, TheFactoryMakesOneBoxPerTabAndOneWindowPerSeparateEntryAtTheSavedPlace) {
    AddTab(true, Tab("Main", {0}));
    AddTab(true, Tab("Party", {1}));
    AddTab(false, Tab("Trade", {2}, 40, 60, 312, 106));
    g_windowMgr.m_chatState3 = 4;
    g_windowMgr.m_chatState1 = 20;
    g_windowMgr.m_chatState2 = 200;
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetBoxes().size(), 2u);
    EXPECT_EQ(chat->GetLines(), 4);
    EXPECT_EQ(chat->GetHeight(), HeightOf(4));
    EXPECT_EQ(chat->GetX(), 20);
    EXPECT_EQ(chat->GetY(), 200);
    UISubChatHisWnd* trade = Sub(0);
    ASSERT_NE(trade, nullptr) << "the separate entry opened its window";
    EXPECT_EQ(trade->GetTitle(), "Trade");
    EXPECT_EQ(trade->GetX(), 40);
    EXPECT_EQ(trade->GetWidth(), 312);
    EXPECT_EQ(trade->GetHeight(), 106);

    g_windowMgr.DeleteWindow(WID_NEWCHATWND);
    g_windowMgr.m_chatState1 = -5;
    chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetX(), 0) << "a saved place off the screen goes to the bottom left";
    EXPECT_EQ(chat->GetY(), 480 - 98);

    // A first start has no saved place: the window starts at the bottom left, clear of the
    // basic window in the top left corner.
    g_windowMgr.DeleteWindow(WID_NEWCHATWND);
    g_windowMgr.Reset();
    chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetX(), 0);
    EXPECT_GT(chat->GetY(), 480 - 100) << "at the bottom";
    EXPECT_LE(chat->GetY() + chat->GetHeight(), 480);
}

TEST_F(ChatWindowTest, MessageTwoStepsTheSizeAndKeepsTheBottomEdge) {
    const struct {
        int from;
        int shrink;
        int to;
    } cases[] = {{13, 0, 0}, {0, 1, 15},  {1, 1, 0}, {0, 0, 1},  {1, 0, 4},
                 {4, 0, 7},  {10, 0, 13}, {4, 1, 1}, {15, 0, 0}, {15, 1, 13}};
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    for (const auto& c : cases) {
        chat->SetLines(c.from);
        const int bottom = chat->GetY() + chat->GetHeight();
        chat->SendMsg(nullptr, 2, c.shrink, 0, 0, 0);
        EXPECT_EQ(chat->GetLines(), c.to) << c.from << (c.shrink != 0 ? " shrinks" : " grows");
        EXPECT_EQ(chat->GetHeight(), HeightOf(c.to)) << c.from;
        EXPECT_EQ(chat->GetY() + chat->GetHeight(), bottom) << c.from;
    }
    chat->SetExpanded(false);
    chat->SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_EQ(chat->GetLines(), 0) << "with the history hidden the size stays";
}

TEST_F(ChatWindowTest, TheSizeGripSetsTheLinesFromTheDraggedHeight) {
    const struct {
        int height;
        int lines;
    } cases[] = {{71, 0}, {72, 1}, {85, 1}, {86, 2}, {400, 15}};
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    for (const auto& c : cases) {
        chat->SetLines(7);
        chat->SendMsg(chat->GetSizeGrip(), UIM_RESIZE_DRAG, 2, 600, c.height, 0);
        EXPECT_EQ(chat->GetLines(), c.lines) << c.height;
    }
}

// Enter reaches the chat window the way the keyboard does: the manager's hot key 131.
class ChatEnterTest : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        UseScript("function GetBehaviorOfHotKey(key, modifier) if key == 13 then return 131 end return -1 end");
        AddTab(true, Tab("Main", {0}));
    }
    // Presses Enter once with the text typed; what the game mode heard.
    std::vector<FakeMode::Message> Enter(UINewChatWnd* chat, const char* typed) {
        return testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
            if (typed != nullptr) {
                chat->GetChatEdit()->SetText(typed);
            }
            g_windowMgr.OnKeyDown(kEnterKey, 0, 1);
        });
    }
};

TEST_F(ChatEnterTest, WithChangeChatModeOnEnterOnAnEmptyLineHidesTheInputAndShowsItAgain) {
    g_windowMgr.m_bCanSetChatMode = 1;
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(g_windowMgr.IsChatInputActive()) << "the option starts with the input hidden";
    EXPECT_LT(chat->GetChatEdit()->GetX(), 0);

    Enter(chat, nullptr);
    EXPECT_TRUE(g_windowMgr.IsChatInputActive());
    EXPECT_EQ(chat->GetChatEdit()->GetX(), 110);
    EXPECT_EQ(g_windowMgr.GetFocus(), chat->GetChatEdit());

    const auto sent = Enter(chat, "hello");
    EXPECT_TRUE(g_windowMgr.IsChatInputActive()) << "a line keeps the input open";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE);
    EXPECT_EQ(g_windowMgr.GetChatText(), "hello");

    Enter(chat, nullptr);
    EXPECT_FALSE(g_windowMgr.IsChatInputActive()) << "Enter on the empty line hides it";
    EXPECT_LT(chat->GetChatEdit()->GetX(), 0);
    Enter(chat, nullptr);
    EXPECT_TRUE(g_windowMgr.IsChatInputActive());
    EXPECT_EQ(chat->GetChatEdit()->GetText(), "");
}

TEST_F(ChatEnterTest, WithChangeChatModeOffEnterNeverHidesTheInput) {
    g_windowMgr.m_bCanSetChatMode = 0;
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(g_windowMgr.IsChatInputActive()) << "without the option the input is always there";
    for (const char* typed : {"", "one", "", ""}) {
        Enter(chat, typed);
        EXPECT_TRUE(g_windowMgr.IsChatInputActive()) << "after \"" << typed << "\"";
        EXPECT_EQ(chat->GetChatEdit()->GetX(), 110);
    }
}

TEST_F(ChatWindowTest, TheTitleStripClicksToggleTheDragLockAndTheChatModeOnly) {
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    chat->SetLines(4);
    chat->InvalidateAll();
    chat->UpdateSurface(1); // drawing places the chat-mode icon
    g_gameState.m_canDragWnd = 0;
    chat->OnLBtnDown(chat->GetLockIconX() + 4, 8);
    EXPECT_EQ(g_gameState.m_canDragWnd, 1);
    chat->OnLBtnDown(chat->GetLockIconX() + 4, 8);
    EXPECT_EQ(g_gameState.m_canDragWnd, 0);

    const bool before = g_windowMgr.IsChatInputActive();
    chat->OnLBtnDown(chat->GetChatModeIconX() + 5, 8);
    EXPECT_NE(g_windowMgr.IsChatInputActive(), before);
    chat->OnLBtnDown(chat->GetChatModeIconX() + 5, 8);
    EXPECT_EQ(g_windowMgr.IsChatInputActive(), before);

    chat->OnLBtnDown(200, 8);
    EXPECT_EQ(g_gameState.m_canDragWnd, 0);
    EXPECT_EQ(g_windowMgr.IsChatInputActive(), before);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "a click in the strip starts no drag";
}

// ---- chat lines ----

class ChatLinesTest : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        AddTab(true, Tab("Main", {0, 1, 3, 4, 20}));
        AddTab(true, Tab("Party", {2}));
        AddTab(false, Tab("Trade", {1, 5}, 50, 50, 300, 95));
        m_chat = MakeChat();
        ASSERT_NE(m_chat, nullptr);
        ASSERT_NE(Sub(0), nullptr);
    }
    // Which of the two tabs and the separate window got the line.
    std::vector<bool> Reached(const char* text, COLORREF colour, int kind, const char* speaker) {
        const std::size_t before[3] = {m_chat->GetBoxes()[0]->GetMessages().size(),
                                       m_chat->GetBoxes()[1]->GetMessages().size(),
                                       Sub(0)->GetHistoryBox()->GetMessages().size()};
        m_chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), colour, kind,
                        reinterpret_cast<std::intptr_t>(speaker));
        return {m_chat->GetBoxes()[0]->GetMessages().size() > before[0],
                m_chat->GetBoxes()[1]->GetMessages().size() > before[1],
                Sub(0)->GetHistoryBox()->GetMessages().size() > before[2]};
    }
    std::string LastSpeaker(int box) const {
        const auto& extras = m_chat->GetBoxes()[static_cast<std::size_t>(box)]->GetRowExtras();
        return extras.empty() ? "<none>" : extras.back();
    }

    UINewChatWnd* m_chat = nullptr;
};

TEST_F(ChatLinesTest, EachLineReachesTheTabsAndWindowsWhoseFilterTakesItsKind) {
    const struct {
        int kind;
        COLORREF colour;
        std::vector<bool> reached;
    } cases[] = {
        {0, 0xFFFFFF, {true, false, false}},   {1, 0xFFFFFF, {true, false, true}},
        {2, 0xFFFFFF, {false, true, false}},   {5, 0xFFFFFF, {false, false, true}},
        {9, 0xFFFFFF, {false, false, false}},  {22, 0xFFFFFF, {true, true, true}},
        {0, 255, {true, true, true}},          {9, 255, {false, false, false}},
        {23, 0xFFFFFF, {false, false, false}}, {-1, 0xFFFFFF, {false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reached("a line", c.colour, c.kind, nullptr), c.reached)
            << "kind " << c.kind << " colour " << c.colour;
    }
    EXPECT_EQ(Sub(0)->GetHistoryBox()->GetRows().back(), "a line");
}

TEST_F(ChatLinesTest, TheSpeakerComesFromTheTextForFourKindsAndTheOwnNameIsDropped) {
    const std::string thirty(30, 'n');
    const struct {
        int kind;
        std::string text;
        std::string speaker;
        std::string expected;
    } cases[] = {
        {1, "Alice : hello", "ignored", "Alice"},
        {3, "Bob : hi", "", "Bob"},
        {4, "Carl : hi", "", "Carl"},
        {20, "Dana : hi", "", "Dana"},
        {1, " : no name before", "", ""},
        {1, "no marker at all", "Eve", ""},
        {1, std::string(24, 'x') + " : too far", "", ""},
        {0, "Fred said", "Fred", "Fred"},
        {0, "mine", "Me", ""},
        {1, "Me : mine", "", ""},
        {0, "long", thirty, std::string(24, 'n')},
    };
    for (const auto& c : cases) {
        m_chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(c.text.c_str()), 0xFFFFFF, c.kind,
                        reinterpret_cast<std::intptr_t>(c.speaker.c_str()));
        EXPECT_EQ(LastSpeaker(0), c.expected) << c.text;
    }
}

TEST_F(ChatLinesTest, UnderServiceTypeTenALongSpeakerNameDropsTheLine) {
    g_clientInfo.ServiceType = 10;
    const std::string thirty(30, 'n');
    EXPECT_EQ(Reached("long", 0xFFFFFF, 0, thirty.c_str()), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Reached("short", 0xFFFFFF, 0, "Sam"), (std::vector<bool>{true, false, false}));
}

TEST_F(ChatLinesTest, ALongLineIsCutIntoRowsAndALinkLineStaysWhole) {
    const std::string longLine(200, 'w');
    m_chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(longLine.c_str()), 0xFFFFFF, 0, 0);
    const auto& messages = m_chat->GetBoxes()[0]->GetMessages();
    EXPECT_EQ(messages.back(), longLine) << "the box keeps the raw line for later layouts";
    std::string joined;
    for (const std::string& row : m_chat->GetBoxes()[0]->GetRows()) {
        EXPECT_LE(row.size(), 94u);
        joined += row;
    }
    EXPECT_EQ(joined, longLine);
}

TEST_F(ChatWindowTest, LinesThatArrivedBeforeTheWindowAreShownWhenItIsMade) {
    AddTab(true, Tab("Main", {0}));
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>("early one"), 0xFFFFFF, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>("early two"), 0xFF00, 0, 0);
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(ChatLines(chat), (std::vector<std::string>{"early one", "early two"}));
    EXPECT_EQ(chat->GetBoxes()[0]->GetRowColors().back(), 0xFF00u);
}

// ---- sending ----

class ChatSendTest : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        g_windowMgr.m_bCanSetChatMode = 0;
        AddTab(true, Tab("Main", {0}));
        m_chat = MakeChat();
        ASSERT_NE(m_chat, nullptr);
    }
    std::vector<FakeMode::Message> Send(const std::string& text, const std::string& whisperName = "") {
        return testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
            m_chat->GetWhisperEdit()->SetText(whisperName.c_str());
            m_chat->GetChatEdit()->SetText(text.c_str());
            m_chat->SendMsg(m_chat->GetChatEdit(), UIM_DEFAULT, 0, 0, 0, 0);
        });
    }
    UINewChatWnd* m_chat = nullptr;
};

TEST_F(ChatSendTest, RefusedLinesSendNothingAndSayWhy) {
    const struct {
        std::string typed;
        DWORD serviceType;
        std::string said;
        COLORREF colour;
    } cases[] = {
        {"look <ITEML>000001</ITEML>", 0, "No hand-made links", 0xFF},
        {"half </ITEML> tag", 0, "No hand-made links", 0xFF},
        {"go <NAVIL>prt 1 1</NAVIL>", 0, "No hand-made links", 0xFF},
        {"caf\xE9", 1, "English only", 0xFF},
        {"/ex <URL>x</URL>", 0, "No tags in that command", 0x64FFFF},
        {"/guild <URL>x</URL>", 0, "No tags in that command", 0x64FFFF},
        {"/organize <URL>x</URL>", 0, "No tags in that command", 0x64FFFF},
    };
    for (const auto& c : cases) {
        g_clientInfo.ServiceType = c.serviceType;
        const auto sent = Send(c.typed);
        EXPECT_TRUE(sent.empty()) << c.typed;
        ASSERT_FALSE(ChatLines(m_chat).empty()) << c.typed;
        EXPECT_EQ(ChatLines(m_chat).back(), c.said) << c.typed;
        EXPECT_EQ(m_chat->GetBoxes()[0]->GetRowColors().back(), c.colour) << c.typed;
        EXPECT_EQ(m_chat->GetChatEdit()->GetText(), "") << c.typed;
    }
}

TEST_F(ChatSendTest, NonAsciiGoesOutUnderOtherServiceTypes) {
    g_clientInfo.ServiceType = 0;
    const auto sent = Send("caf\xE9");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_CHAT_LINE);
    EXPECT_EQ(g_windowMgr.GetChatText(), "caf\xE9");
}

TEST_F(ChatSendTest, AWhisperNameSendsAWhisperUnlessTheLineIsACommand) {
    const auto whisper = Send("see you", "Bob");
    ASSERT_EQ(whisper.size(), 1u);
    EXPECT_EQ(whisper[0].message, MM_SEND_WHISPER);
    EXPECT_EQ(g_windowMgr.GetChatText(), "see you");
    EXPECT_EQ(m_chat->GetChatEdit()->GetHistory().back(), "see you") << "the line joins the input history";

    g_windowMgr.ClearChatText();
    const auto command = Send("/b hello all", "Bob");
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(command[0].message, MM_CHAT_LINE);
    EXPECT_EQ(command[0].a, 1) << "the broadcast command";
    EXPECT_EQ(g_windowMgr.GetChatText(), "hello all") << "the rest of the line after the command word";
}

TEST_F(ChatSendTest, AnEmptyLineGoesNowhere) {
    EXPECT_TRUE(Send("").empty());
    EXPECT_TRUE(ChatLines(m_chat).empty());
}

TEST_F(ChatSendTest, EscapeInTheChatEditSendsNothing) {
    const auto sent = testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
        m_chat->GetChatEdit()->SetText("not yet");
        m_chat->SendMsg(m_chat->GetChatEdit(), UIM_DEFAULT, 1, 0, 0, 0);
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(m_chat->GetChatEdit()->GetText(), "not yet");
}

TEST_F(ChatSendTest, TheChatTargetMenuSetsTheTargetTheGameModeReadsAndTheInputColour) {
    const struct {
        int row;
        int target;
        COLORREF colour;
    } cases[] = {{1, 1, 128 | 128 << 16}, {2, 2, 128 << 8 | 128 << 16}, {3, 3, 128 << 8 | 128 << 16}, {0, 0, 0}};
    for (const auto& c : cases) {
        m_chat->SendMsg(nullptr, UIM_COMMAND, 227, 0, 0, 0);
        ASSERT_NE(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr) << "the menu drops down";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND)->GetWidth(), 112);
        m_chat->SendMsg(nullptr, UIM_COMBO_SELCHANGE, c.row, 0, 0, 0);
        EXPECT_EQ(g_gameState.m_chatMode, c.target);
        EXPECT_EQ(m_chat->GetChatSendTarget(), c.target);
        EXPECT_EQ(m_chat->GetChatEdit()->GetTextColor(), c.colour) << c.row;
    }
}

TEST_F(ChatSendTest, TheWhisperNameMenuFillsTheNameFieldOrSaysThereAreNone) {
    m_chat->SendMsg(nullptr, UIM_COMMAND, 214, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr);
    EXPECT_EQ(ChatLines(m_chat).back(), "No whisper names");

    m_chat->AddWhisperName("Ann");
    m_chat->AddWhisperName("Ben");
    m_chat->AddWhisperName("Ann");
    EXPECT_EQ(*m_chat->GetChatTargetNames(), (std::vector<std::string>{"Ann", "Ben"}));
    m_chat->SendMsg(nullptr, UIM_COMMAND, 214, 0, 0, 0);
    UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHeight(), 48) << "two names and the empty row";
    m_chat->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 1, 0, 0, 0);
    EXPECT_EQ(m_chat->GetWhisperEdit()->GetText(), "Ben");
    m_chat->SendMsg(nullptr, UIM_COMMAND, 214, 0, 0, 0);
    m_chat->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 2, 0, 0, 0);
    EXPECT_EQ(m_chat->GetWhisperEdit()->GetText(), "") << "the empty row clears the name";

    m_chat->SetChatTargetSelection(1);
    m_chat->SendMsg(nullptr, 70, reinterpret_cast<std::intptr_t>("Ann"), 0, 0, 0);
    EXPECT_EQ(*m_chat->GetChatTargetNames(), (std::vector<std::string>{"Ben"}));
    EXPECT_EQ(m_chat->GetChatTargetSelection(), 0) << "the selection moves back with the names";
}

TEST_F(ChatSendTest, TheManagersNamePickFillsTheWhisperField) {
    m_chat->SendMsg(nullptr, UIM_COMMAND, CMD_CHATNAMEPICK, reinterpret_cast<std::intptr_t>("Cora"), 0, 0);
    EXPECT_EQ(m_chat->GetWhisperEdit()->GetText(), "Cora");
    EXPECT_EQ(m_chat->GetChatTargetNames()->back(), "Cora");
}

} // namespace
