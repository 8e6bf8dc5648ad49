// The administrators' prohibition list: the prohibition records the server sent about
// one character, and a command drop-down whose rows hand a prohibition value for that
// character to the game mode.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"

struct SProhibitionLogEntry;

class UIProhibitListWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 400;
    static constexpr int CMD_COMMAND_LIST = 257;
    // Sent by the game mode right after it made the window: a = the character's id.
    static constexpr int UIM_SET_CHARACTER = 34;
    static constexpr int kTimeLineY = 65;
    static constexpr int kTimeLineStep = 18;

    UIProhibitListWnd() = default;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetCharacterId() const { return m_characterId; }
    int GetShownCount() const { return m_shownCount; }

    // A 32-byte name field up to its first zero, never past its end.
    static std::string FieldText(const char* field);
    // The lines the window draws for a record.
    static std::string NameLine(const SProhibitionLogEntry& record);
    static std::string ServerLine(const SProhibitionLogEntry& record);
    static std::string TimeLine(const SProhibitionLogEntry& record);

private:
    bool Matches(const SProhibitionLogEntry& record) const;
    void OpenCommandList();
    void RunRow(int row);

    int m_shownCount = 0;
    int m_characterId = 0;
};
