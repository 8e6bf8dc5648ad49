// Small variants of the edit control that change what Enter, the wheel or drawing do:
// UIEditCtrl2 moves the focus on with Enter; UIEditCtrlVarId reports its id on Enter and
// on leaving; UIEditCtrlWheel passes the wheel to its window; UIBitmapEditCtrl draws over
// a picture; UIEditCtrl4 shows a placeholder text while it is empty.
#pragma once

#include <string>

#include "ui/controls/ui_edit_ctrl.h"

class UIEditCtrl2 : public UIEditCtrl {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    // Anchor and caret at the position (cut to the text), in the input buffer too.
    void SetCaretPos(int position);
};

class UIEditCtrlVarId : public UIEditCtrl {
public:
    void OnKillFocus() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void SetText(const char* text) override;
};

class UIEditCtrlWheel : public UIEditCtrl {
public:
    void OnWheel(int delta) override;
};

class UIBitmapEditCtrl : public UIEditCtrl {
public:
    void OnDraw() override;
    // The picture's name; the control takes the picture's size when it loads.
    void SetBitmap(const std::string& name);
    const std::string& GetBitmapName() const { return m_bitmapName; }

private:
    std::string m_bitmapName;
};

class UIEditCtrl4 : public UIEditCtrl {
public:
    void OnSetFocus() override;
    void DrawText() override;
    void AppendPlaceholderText(const std::string& text);

    int m_placeholderColor = -1;
    std::string m_placeholderText;
    BYTE m_placeholderFlag = 0;
};
