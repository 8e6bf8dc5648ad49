// The character-making dialog of the login mode: the new character's name, hair style
// and hair colour, with a preview of its body and head turned by two arrows. It checks the
// name, fills the global character record and asks the login mode to make the character.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIBitmapEditCtrl;
class UIScrollBar;

// One previewed character's appearance: layer files and palettes.
struct UIMakeCharRecord {
    static constexpr int kLayers = 5;

    int x = 0;
    int y = 0;
    std::string actionPaths[kLayers];
    std::string spritePaths[kLayers];
    std::string imfPath;
    int hairColor = 0;   // 0: the head sprite's own palette
    int bodyPalette = 0; // 0: the body sprite's own palette
    std::string headPalettePath;
    std::string bodyPalettePath;
};

class UIMakeCharWnd : public UIFrameWnd {
public:
    static constexpr std::size_t kRecordSize = 152;
    static constexpr int kNameField = 24;
    static constexpr int kMaxHairStyleBar = 22;
    static constexpr int kMaxHairColourBar = 7;
    static constexpr int kDirections = 8;

    UIMakeCharWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const BYTE* GetRecord() const { return m_record; }
    const UIMakeCharRecord& GetPreview() const { return m_preview; }
    int GetHairStyle() const { return m_hairStyle; }
    int GetCurrentAction() const { return m_curAction; }
    int GetSex() const { return m_sex; }
    UIBitmapEditCtrl* GetNameEdit() const { return m_nameEdit; }
    UIScrollBar* GetStyleBar() const { return m_styleBar; }
    UIScrollBar* GetColourBar() const { return m_colourBar; }

private:
    void SetWord(std::size_t offset, int value);
    void SetName(const std::string& name);
    void BuildHeadPaths();
    void CheckName();
    // Step 7 of the name check: the name and the parameters to the login mode.
    void SendNameAndParams();
    void MoveStyleBar(int position);
    void MoveColourBar(int position);
    void DrawPreviewLayer(int layer);

    UIBitmapEditCtrl* m_nameEdit = nullptr;
    BYTE m_record[kRecordSize] = {};
    std::int16_t m_field = 0;
    BYTE m_sex = 0;
    UIMakeCharRecord m_preview;
    int m_baseAction = 0;
    int m_curAction = 0;
    int m_curFrame = 0;
    UIBitmapButton* m_leftArrow = nullptr;
    UIBitmapButton* m_rightArrow = nullptr;
    UIScrollBar* m_styleBar = nullptr;
    UIScrollBar* m_colourBar = nullptr;
    int m_stylePos = 0;
    int m_colourPos = 0;
    int m_stats[6] = {};
    int m_hairStyle = 0;
};

// The names the window refuses without a word: the maker's name in any case, and "[gm"
// starting at one of the first three bytes.
bool IsSilentlyRefusedName(const std::string& name);
