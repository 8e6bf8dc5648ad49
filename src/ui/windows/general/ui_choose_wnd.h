// The two list dialogs that answer the server with one choice: the NPC menu (answered
// with the option's number) and the warp-skill destinations (answered with a map name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIListBox;
class UIStaticText;
struct UIWindowRect;

// The list, OK and Cancel both dialogs share.
class UIChooseBaseWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_CHOOSE_ADD = 27,
    };

    void OnCreate(int width, int height) override;
    void OnDraw() override;

    UIListBox* GetList() const { return m_list; }

protected:
    // Protected, so the two dialogs can call it while outside code reaches the list through
    // GetList.
    int SelectedRow() const;

    // Null in a newly constructed window, so GetList can return null until the list exists.
    UIListBox* m_list = nullptr;
};

class UIChooseWnd : public UIChooseBaseWnd {
public:
    // Shares one SendMsg with the inherited UIM_CHOOSE_ADD (27), so the two numbers must stay
    // different.
    enum : int {
        UIM_CHOOSE_SETNPC = 28,
    };
    // These ids do not overlap those of UIChooseWarpWnd (21950 to 21953), so an id belongs to one
    // dialog only. Keep them apart when adding another.
    enum : WORD {
        kChunkBegin = 21900,
        kChunkEnd = 21901,
        kChunkRow = 21903,
    };
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;

    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // Returns the live vector, not a copy: the reference ends with the window and follows later
    // changes.
    const std::vector<int>& GetRowOptions() const { return m_rowOptions; }
    int GetOptionCounter() const { return m_optionCounter; }
    std::uint32_t GetNpcId() const { return m_npcId; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

private:
    void AddOption(const char* text);
    void OnCommand(int command);
    void Bind(UIWindowRect* rect);
    void Restore(const BYTE* bytes, std::size_t size);

    // Starts at -1, so callers of GetOptionCounter must expect a negative value.
    int m_optionCounter = -1;
    std::vector<int> m_rowOptions;
    std::uint32_t m_npcId = 0;
    // Null by default, so users of GetBoundRect must check it. The class declares no destructor
    // that would free it.
    UIWindowRect* m_rect = nullptr;
};

class UIChooseWarpWnd : public UIChooseBaseWnd {
public:
    enum : int {
        UIM_WARP_SETSKILL = 59,
    };
    enum : WORD {
        kChunkBegin = 21950,
        kChunkEnd = 21951,
        kChunkEntry = 21953,
    };

    UIChooseWarpWnd();

    // Replaces the base version for virtual calls, so the base setup runs only if this override
    // calls it.
    void OnCreate(int width, int height) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    const std::vector<std::string>& GetEntries() const { return m_entries; }
    int GetSkillId() const { return m_skillId; }
    UIStaticText* GetCaption() const { return m_caption; }

private:
    void AddEntry(const char* name);
    void Answer(const char* mapName);
    void Restore(const BYTE* bytes, std::size_t size);

    UIStaticText* m_caption = nullptr;
    int m_skillId = 0;
    // Holds its own strings, so an entry does not depend on the lifetime of the text it was made
    // from.
    std::vector<std::string> m_entries;
};
