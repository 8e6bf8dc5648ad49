// The character rename dialog of the character list: a name edit, OK and Cancel. OK checks
// the new name, asks for confirmation and sends the rename request.
#pragma once

#include <cstdint>
#include <string>

#include "modes/login/login_records.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIBitmapEditCtrl;

class UIChangeNameWnd : public UIFrameWnd {
public:
    static constexpr int kMaxNameLength = 24;
    static constexpr int kMinNameBytes = 4;
    // Message 34 hands over the character to rename.
    static constexpr int kSetRecordMsg = 34;

    UIChangeNameWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Opens the window afresh for a character of the selection list: an open one goes, a new
    // one is made and handed a copy of the record. Null when the factory makes none.
    static UIChangeNameWnd* OpenFor(const CHARACTER_INFO& record);

    // Display width of the name in code page 949 (a double-byte character counts 2) below
    // the limit. Classifies the bytes without touching any process-wide setting.
    static bool IsNameLengthBelow(const char* name, int limit);
    // The 0x8FC request: the character id and the 24-byte name.
    static std::string BuildRenameRequest(std::int32_t charId, const std::string& name);

    UIBitmapEditCtrl* GetNameEdit() const { return m_nameEdit; }
    const CHARACTER_INFO& GetRecord() const { return m_record; }

private:
    // The checks that refuse a name with a message; true when the name may be asked for.
    bool CheckName(const std::string& name);
    void Rename();
    void Refuse(int message, bool clearEdit);

    UIBitmapButton* m_ok = nullptr;
    UIBitmapButton* m_cancel = nullptr;
    UIBitmapEditCtrl* m_nameEdit = nullptr;
    // A copy of the character handed over: the selection window's list may change under it.
    CHARACTER_INFO m_record;
    bool m_hasRecord = false;
};
