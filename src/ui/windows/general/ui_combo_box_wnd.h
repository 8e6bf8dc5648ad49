// The pop-up windows that hold the open list of a combo control above every other
// window: 26 with a list of texts, 260 with a list of texts with ids. Each shows only its
// list (the rest is colour-keyed away) and passes every message to it.
#pragma once

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIComboBox;
class UIComboBoxID;
class UIListBox;

template <class List> class UIComboPopupWnd : public UIFrameWnd, public UIWindowHooks {
public:
    void OnCreate(int width, int height) override;
    void Resize(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    // A control without a window id of its own gets the choice that the list reports here.
    void SetChoiceTarget(UIWindow* target) override;

    List* GetList() const { return m_list; }

protected:
    List* m_list = nullptr;
    int m_choiceTargetSerial = 0;
};

class UIComboBoxWnd : public UIComboPopupWnd<UIComboBox> {};

class UIComboBoxIDWnd : public UIComboPopupWnd<UIComboBoxID> {};
